#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <Engine/Debug.hpp>
#include <Runtime/Guid.hpp>

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

namespace {

constexpr int kCreateTries = 3;

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::int32_t, NativeAllocationsManager::HandlerPtr> handlerMap;
    CallbackExceptionExitHandler exitHandler;
    NativeAllocationsManager::IdSource idSource;
};

Registry& State() {
    static Registry registry;
    return registry;
}

std::int32_t DrawGuidId() {
    const Runtime::Guid guid = Runtime::Guid::NewGuid();
    const auto& bytes = guid.ToByteArray();
    std::uint32_t id = 0;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + word * 4, sizeof value);
        id ^= value;
    }
    return static_cast<std::int32_t>(id);
}

std::string Describe(const std::exception_ptr& exception) {
    try {
        if (exception) {
            std::rethrow_exception(exception);
        }
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
    }
    return "unknown exception";
}

[[noreturn]] void Terminate() {
    Engine::Debug::Log("Application now terminates.");
    std::abort();
}

}  // namespace

void NativeAllocationsManager::SetCallbackExceptionExitHandler(CallbackExceptionExitHandler hook) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.exitHandler = std::move(hook);
}

void NativeAllocationsManager::ClearCallbackExceptionExitHandler() { SetCallbackExceptionExitHandler({}); }

void NativeAllocationsManager::OnCallbackException(const std::exception_ptr exception,
                                                   const std::string& debugInfo) noexcept {
    try {
        Engine::Debug::Log("An exception was thrown by an application callback into the SDK [" + debugInfo +
                           "]. The application is now supposed to terminate.\n" + Describe(exception));
        CallbackExceptionExitHandler hook;
        {
            auto& state = State();
            const std::lock_guard lock(state.mutex);
            hook = state.exitHandler;
        }
        if (!hook) {
            Engine::Debug::Log("NativeAllocationsManager has no CallbackExceptionExitHandler set.");
            Terminate();
        }
        try {
            hook(exception, debugInfo);
            return;
        } catch (...) {
            Engine::Debug::Log("Custom CallbackExceptionExitHandler has thrown an exception:\n" +
                               Describe(std::current_exception()));
        }
    } catch (...) {
        // Logging itself failed; the crash below still happens.
    }
    Terminate();
}

NativeAllocationsManager::HandlerPtr NativeAllocationsManager::CreateHandler() {
    auto& state = State();
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        IdSource source;
        {
            const std::lock_guard lock(state.mutex);
            source = state.idSource;
        }
        const std::int32_t id = source ? source() : DrawGuidId();
        if (id == NativeAllocationsHandler::InvalidId || id == 0) {
            continue;
        }
        auto handler = std::make_shared<NativeAllocationsHandler>(id);
        const std::lock_guard lock(state.mutex);
        if (state.handlerMap.emplace(id, handler).second) {
            return handler;
        }
    }
    Engine::Debug::LogError("Failed to create unique NativeAllocationsHandler id");
    return std::make_shared<NativeAllocationsHandler>(NativeAllocationsHandler::InvalidId);
}

NativeAllocationsManager::HandlerPtr NativeAllocationsManager::GetHandler(const std::intptr_t address) {
    const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uintptr_t>(address)));
    {
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        const auto found = state.handlerMap.find(id);
        if (found != state.handlerMap.end()) {
            return found->second;
        }
    }
    Engine::Debug::LogError("No handler with request Id " + std::to_string(id) + " was found.");
    return std::make_shared<NativeAllocationsHandler>(NativeAllocationsHandler::InvalidId);
}

bool NativeAllocationsManager::IsValid(const HandlerPtr& handler) {
    if (!handler || handler->Id() == NativeAllocationsHandler::InvalidId) {
        const std::int32_t id = handler ? handler->Id() : NativeAllocationsHandler::InvalidId;
        Engine::Debug::LogError("---->  Handler has Invalid Id " + std::to_string(id) +
                                " (was NativeAllocationsManager.GetHandler previously called with an invalid "
                                "address?)");
        return false;
    }
    {
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        if (state.handlerMap.count(handler->Id()) != 0) {
            return true;
        }
    }
    Engine::Debug::LogError("----> Handler with Id " + std::to_string(handler->Id()) + " not found.");
    return false;
}

void NativeAllocationsManager::RegisterCallback(const HandlerPtr& handler, const std::int32_t callbackId,
                                                ActionMultiParams callback,
                                                std::shared_ptr<Threading::IThreadDispatcher> dispatcher) {
    if (handler) {
        handler->RegisterCallback(callbackId, std::move(callback), std::move(dispatcher));
    }
}

ActionMultiParams NativeAllocationsManager::GetCallback(const HandlerPtr& handler, const std::int32_t callbackId) {
    if (!IsValid(handler)) {
        return {};
    }
    return handler->GetCallback(callbackId);
}

std::shared_ptr<Threading::IThreadDispatcher> NativeAllocationsManager::GetThreadDispatcher(
    const HandlerPtr& handler, const std::int32_t callbackId) {
    if (!IsValid(handler)) {
        return nullptr;
    }
    return handler->GetThreadDispatcher(callbackId);
}

std::intptr_t NativeAllocationsManager::GetAddress(const HandlerPtr& handler) {
    if (!handler) {
        return 0;
    }
    {
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        const auto found = state.handlerMap.find(handler->Id());
        if (found != state.handlerMap.end() && found->second == handler) {
            return handler->Address();
        }
    }
    Engine::Debug::LogError("----> Handler with Id " + std::to_string(handler->Id()) + " not found.");
    return 0;
}

void NativeAllocationsManager::RemoveHandler(const NativeAllocationsHandler& handler) {
    HandlerPtr removed;  // released outside the lock
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.handlerMap.find(handler.Id());
    if (found != state.handlerMap.end() && found->second.get() == &handler) {
        removed = std::move(found->second);
        state.handlerMap.erase(found);
    }
}

void NativeAllocationsManager::ClearAll() {
    std::unordered_map<std::int32_t, HandlerPtr> handlers;
    {
        auto& state = State();
        const std::lock_guard lock(state.mutex);
        handlers.swap(state.handlerMap);
    }
    for (auto& [id, handler] : handlers) {
        handler->ClearCallbacks();
        handler->ClearDispatchers();
    }
}

void NativeAllocationsManager::SetIdSource(IdSource source) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.idSource = std::move(source);
}

std::size_t NativeAllocationsManager::RegisteredCount() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.handlerMap.size();
}

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
