#include "Vesk/RUVO/Catalog/Data/GetDataCallbackManager.hpp"

#include <cstring>
#include <string>

#include <Engine/Debug.hpp>
#include <Runtime/Guid.hpp>

namespace Vesk::RUVO::Catalog::Data {

namespace {

constexpr int kCreateTries = 3;

struct Registry {
    std::mutex mutex;
    std::map<std::int32_t, GetDataCallbackManager::HandlerPtr> handlerMap;
    GetDataCallbackManager::IdSource idSource;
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

bool IsRegistered(const GetDataCallbackManager::HandlerPtr& handler) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.handlerMap.find(handler->Id);
    return found != state.handlerMap.end() && found->second == handler;
}

}  // namespace

void GetDataCallbackHandler::RegisterCallback(const std::int32_t callbackId, GetDataCallbackDelegate callback) {
    const std::lock_guard lock(mutex_);
    if (!callbacks_.emplace(callbackId, std::move(callback)).second) {
        Engine::Debug::LogError("There is a callback for that id already registered: " + std::to_string(callbackId));
    }
}

GetDataCallbackDelegate GetDataCallbackHandler::GetCallback(const std::int32_t callbackId) const {
    {
        const std::lock_guard lock(mutex_);
        const auto found = callbacks_.find(callbackId);
        if (found != callbacks_.end()) {
            return found->second;
        }
    }
    Engine::Debug::LogError("There is not callback for the id " + std::to_string(callbackId));
    return nullptr;
}

void GetDataCallbackHandler::ClearCallbacks() {
    const std::lock_guard lock(mutex_);
    callbacks_.clear();
}

void GetDataCallbackHandler::Dispose() {
    ClearCallbacks();
    GetDataCallbackManager::RemoveHandler(*this);
}

GetDataCallbackManager::HandlerPtr GetDataCallbackManager::CreateHandler() {
    auto& state = State();
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        IdSource source;
        {
            const std::lock_guard lock(state.mutex);
            source = state.idSource;
        }
        const std::int32_t id = source ? source() : DrawGuidId();
        if (id == GetDataCallbackHandler::InvalidId || id == 0) {
            continue;
        }
        auto handler = std::make_shared<GetDataCallbackHandler>(id);
        const std::lock_guard lock(state.mutex);
        if (state.handlerMap.emplace(id, handler).second) {
            return handler;
        }
    }
    Engine::Debug::LogError("Failed to create unique GetDataCallbackHandler id");
    return std::make_shared<GetDataCallbackHandler>(GetDataCallbackHandler::InvalidId);
}

GetDataCallbackManager::HandlerPtr GetDataCallbackManager::GetHandler(const std::intptr_t address) {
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
    return std::make_shared<GetDataCallbackHandler>(GetDataCallbackHandler::InvalidId);
}

void GetDataCallbackManager::RegisterCallback(const HandlerPtr& handler, const std::int32_t callbackId,
                                              GetDataCallbackDelegate callback) {
    handler->RegisterCallback(callbackId, std::move(callback));
}

GetDataCallbackDelegate GetDataCallbackManager::GetCallback(const HandlerPtr& handler, const std::int32_t callbackId) {
    if (handler->Id == GetDataCallbackHandler::InvalidId) {
        Engine::Debug::LogError("---->  Handler has Invalid Id " + std::to_string(handler->Id) +
                                " (was GetDataCallbackManager.GetHandler previously called with an invalid address?)");
        return nullptr;
    }
    if (!IsRegistered(handler)) {
        Engine::Debug::LogError("----> Handler with Id " + std::to_string(handler->Id) + " not found.");
        return nullptr;
    }
    return handler->GetCallback(callbackId);
}

std::intptr_t GetDataCallbackManager::GetAddress(const HandlerPtr& handler) {
    if (!IsRegistered(handler)) {
        Engine::Debug::LogError("----> Handler with Id " + std::to_string(handler->Id) + " not found.");
        return 0;
    }
    return handler->Address();
}

void GetDataCallbackManager::RemoveHandler(const GetDataCallbackHandler& handler) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    const auto found = state.handlerMap.find(handler.Id);
    if (found != state.handlerMap.end() && found->second.get() == &handler) {
        state.handlerMap.erase(found);
    }
}

void GetDataCallbackManager::ClearAll() {
    auto& state = State();
    std::map<std::int32_t, HandlerPtr> handlers;
    {
        const std::lock_guard lock(state.mutex);
        handlers.swap(state.handlerMap);
    }
    for (auto& [id, handler] : handlers) {
        handler->ClearCallbacks();
    }
}

std::size_t GetDataCallbackManager::RegisteredCount() {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    return state.handlerMap.size();
}

void GetDataCallbackManager::SetIdSource(IdSource source) {
    auto& state = State();
    const std::lock_guard lock(state.mutex);
    state.idSource = std::move(source);
}

}  // namespace Vesk::RUVO::Catalog::Data
