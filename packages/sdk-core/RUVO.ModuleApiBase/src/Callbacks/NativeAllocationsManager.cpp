/*
 * Keeps the process-wide registry of callback handlers and decides what happens when an
 * application callback throws. Lookups by address go to the registry, while callback and
 * dispatcher requests first pass IsValid and then go to the handler itself. A separate,
 * mutex-guarded exit hook receives callback exceptions. Without a hook, or when the hook throws,
 * the process aborts.
 */
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"

#include <cstdlib>
#include <mutex>

#include <Engine/Debug.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/HandlerRegistry.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

namespace {

// Built on first use, so it is ready even when called during another file's static initialization.
HandlerRegistry<NativeAllocationsHandler>& Handlers() {
    static HandlerRegistry<NativeAllocationsHandler> registry("NativeAllocationsHandler");
    return registry;
}

struct ExitHook {
    std::mutex mutex;
    CallbackExceptionExitHandler handler;
};

ExitHook& Exit() {
    static ExitHook hook;
    return hook;
}

// Rethrowing is the way to reach the message inside an exception_ptr. A null pointer, or a type
// not derived from std::exception, gives "unknown exception".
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
    auto& exitHook = Exit();
    const std::lock_guard lock(exitHook.mutex);
    exitHook.handler = std::move(hook);
}

// An empty hook brings back the default, which is to log and abort.
void NativeAllocationsManager::ClearCallbackExceptionExitHandler() { SetCallbackExceptionExitHandler({}); }

// Being noexcept, it lets no exception travel back into the native caller. It returns only when a
// hook is set and finishes normally; the application then keeps running. If the first log call
// throws, the hook is skipped and the process aborts.
void NativeAllocationsManager::OnCallbackException(const std::exception_ptr exception,
                                                   const std::string& debugInfo) noexcept {
    try {
        Engine::Debug::Log("An exception was thrown by an application callback into the SDK [" + debugInfo +
                           "]. The application is now supposed to terminate.\n" + Describe(exception));
        CallbackExceptionExitHandler hook;
        {
            auto& exitHook = Exit();
            const std::lock_guard lock(exitHook.mutex);
            // Copied under the lock and called after it is released, so a hook may replace or
            // clear itself without deadlocking.
            hook = exitHook.handler;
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

NativeAllocationsManager::HandlerPtr NativeAllocationsManager::CreateHandler() { return Handlers().Create(); }

NativeAllocationsManager::HandlerPtr NativeAllocationsManager::GetHandler(const std::intptr_t address) {
    return Handlers().Find(address);
}

// Looks at the id alone, whereas GetAddress also passes the object pointer to the registry. Both
// failure paths log, so callers can simply return an empty result.
bool NativeAllocationsManager::IsValid(const HandlerPtr& handler) {
    if (!handler || handler->Id() == NativeAllocationsHandler::InvalidId) {
        LogInvalidHandler("NativeAllocationsManager", handler ? handler->Id() : NativeAllocationsHandler::InvalidId);
        return false;
    }
    if (Handlers().Contains(handler->Id())) {
        return true;
    }
    LogHandlerNotFound(handler->Id());
    return false;
}

void NativeAllocationsManager::RegisterCallback(const HandlerPtr& handler, const std::int32_t callbackId,
                                                ActionMultiParams callback,
                                                std::shared_ptr<Threading::IThreadDispatcher> dispatcher) {
    // A null handler is ignored without a log line, and the callback and dispatcher passed in are
    // dropped.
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
    // The pointer goes along with the id, so the check concerns this very object and not just its
    // number.
    if (Handlers().Holds(handler->Id(), handler.get())) {
        return handler->Address();
    }
    LogHandlerNotFound(handler->Id());
    return 0;
}

void NativeAllocationsManager::RemoveHandler(const NativeAllocationsHandler& handler) {
    // The id and the object's address are both handed over, and the handler calls this as the last
    // step of its Dispose.
    Handlers().Remove(handler.Id(), &handler);
}

void NativeAllocationsManager::ClearAll() {
    // The handlers are emptied, not disposed: running callbacks are not waited for, and Enter
    // still succeeds on a handler someone else holds.
    for (auto& [id, handler] : Handlers().TakeAll()) {
        handler->ClearCallbacks();
        handler->ClearDispatchers();
    }
}

void NativeAllocationsManager::SetIdSource(IdSource source) { Handlers().SetIdSource(std::move(source)); }

std::size_t NativeAllocationsManager::RegisteredCount() { return Handlers().Count(); }

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
