/*
 * Keeps tables of callbacks keyed by integer id, one table per handler object, plus one
 * process-wide registry of the handlers themselves. A caller creates a handler, registers
 * delegates on it and passes its address around as an integer, from which GetHandler looks the
 * handler up again. Each table is guarded by its handler's mutex, and lookups through the manager
 * first ask the registry whether the handler is still held. Dispose ends this by emptying the
 * table and then removing the handler.
 */
#include "Vesk/RUVO/Catalog/Data/GetDataCallbackManager.hpp"

#include <string>

#include <Engine/Debug.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/HandlerRegistry.hpp"

namespace Vesk::RUVO::Catalog::Data {

namespace {

using ModuleApiBase::Callbacks::HandlerRegistry;

// A function-local static is built on first use, and C++ makes that initialisation thread-safe, so
// callers don't depend on the start-up order of other globals.
HandlerRegistry<GetDataCallbackHandler>& Handlers() {
    static HandlerRegistry<GetDataCallbackHandler> registry("GetDataCallbackHandler");
    return registry;
}

bool IsRegistered(const GetDataCallbackManager::HandlerPtr& handler) {
    return Handlers().Holds(handler->Id, handler.get());
}

}  // namespace

void GetDataCallbackHandler::RegisterCallback(const std::int32_t callbackId, GetDataCallbackDelegate callback) {
    const std::lock_guard lock(mutex_);
    // emplace never overwrites: if id 7 is registered twice, the first delegate stays, the second
    // is dropped and only the log tells of it.
    if (!callbacks_.emplace(callbackId, std::move(callback)).second) {
        Engine::Debug::LogError("There is a callback for that id already registered: " + std::to_string(callbackId));
    }
}

GetDataCallbackDelegate GetDataCallbackHandler::GetCallback(const std::int32_t callbackId) const {
    {
        // The inner scope releases the mutex before the error is logged. The delegate is returned
        // as a copy, so the caller runs it without holding the lock.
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
    // The table is emptied first, so anyone still holding the handler finds no delegates. Removal
    // comes last because it may give up the last owner of this object.
    ClearCallbacks();
    GetDataCallbackManager::RemoveHandler(*this);
}

GetDataCallbackManager::HandlerPtr GetDataCallbackManager::CreateHandler() { return Handlers().Create(); }

GetDataCallbackManager::HandlerPtr GetDataCallbackManager::GetHandler(const std::intptr_t address) {
    return Handlers().Find(address);
}

void GetDataCallbackManager::RegisterCallback(const HandlerPtr& handler, const std::int32_t callbackId,
                                              GetDataCallbackDelegate callback) {
    handler->RegisterCallback(callbackId, std::move(callback));
}

// Both refusals are logged and answered with nullptr, so callers must test the result before
// calling it. The handler itself is dereferenced at once and must not be null.
GetDataCallbackDelegate GetDataCallbackManager::GetCallback(const HandlerPtr& handler, const std::int32_t callbackId) {
    if (handler->Id == GetDataCallbackHandler::InvalidId) {
        ModuleApiBase::Callbacks::LogInvalidHandler("GetDataCallbackManager", handler->Id);
        return nullptr;
    }
    if (!IsRegistered(handler)) {
        ModuleApiBase::Callbacks::LogHandlerNotFound(handler->Id);
        return nullptr;
    }
    return handler->GetCallback(callbackId);
}

// The result 0 means that no address is available.
std::intptr_t GetDataCallbackManager::GetAddress(const HandlerPtr& handler) {
    if (!IsRegistered(handler)) {
        ModuleApiBase::Callbacks::LogHandlerNotFound(handler->Id);
        return 0;
    }
    return handler->Address();
}

void GetDataCallbackManager::RemoveHandler(const GetDataCallbackHandler& handler) {
    Handlers().Remove(handler.Id, &handler);
}

void GetDataCallbackManager::ClearAll() {
    for (auto& [id, handler] : Handlers().TakeAll()) {
        handler->ClearCallbacks();
    }
}

std::size_t GetDataCallbackManager::RegisteredCount() { return Handlers().Count(); }

void GetDataCallbackManager::SetIdSource(IdSource source) { Handlers().SetIdSource(std::move(source)); }

}  // namespace Vesk::RUVO::Catalog::Data
