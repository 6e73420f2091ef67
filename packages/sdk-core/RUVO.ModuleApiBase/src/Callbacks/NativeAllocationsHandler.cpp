/*
 * Keeps callbacks and their dispatchers in two maps under the same callback id, and tracks which
 * threads are inside a callback. One mutex guards the maps, the disposed flag and the list of
 * running threads. A caller brackets its work with Enter and Leave; Dispose refuses new entries,
 * waits for other threads to leave, then empties the maps and unregisters the handler.
 */
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"

#include <algorithm>
#include <string>

#include <Engine/Debug.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

void NativeAllocationsHandler::RegisterCallback(const std::int32_t callbackId, ActionMultiParams callback,
                                                std::shared_ptr<Threading::IThreadDispatcher> dispatcher) {
    {
        const std::lock_guard lock(mutex_);
        // The first registration wins: a second one for the same id changes neither map and is
        // logged after the lock is released.
        if (callbacks_.count(callbackId) == 0) {
            callbacks_.emplace(callbackId, std::move(callback));
            dispatchers_[callbackId] = std::move(dispatcher);
            return;
        }
    }
    Engine::Debug::LogError("There is a callback for that id already registered: " + std::to_string(callbackId));
}

ActionMultiParams NativeAllocationsHandler::GetCallback(const std::int32_t callbackId) const {
    {
        const std::lock_guard lock(mutex_);
        const auto found = callbacks_.find(callbackId);
        if (found != callbacks_.end()) {
            // Returned by value, so the caller can run it without holding the mutex.
            return found->second;
        }
    }
    Engine::Debug::LogError("There is no callback registered for the callback id " + std::to_string(callbackId));
    return {};
}

std::shared_ptr<Threading::IThreadDispatcher> NativeAllocationsHandler::GetThreadDispatcher(
    const std::int32_t callbackId) const {
    {
        const std::lock_guard lock(mutex_);
        const auto found = dispatchers_.find(callbackId);
        // A null dispatcher can be stored at registration; here it counts as missing and is
        // logged.
        if (found != dispatchers_.end() && found->second) {
            return found->second;
        }
    }
    Engine::Debug::LogError("There is no thread dispatcher registered for the callback id " +
                            std::to_string(callbackId));
    return nullptr;
}

void NativeAllocationsHandler::ClearCallbacks() {
    const std::lock_guard lock(mutex_);
    callbacks_.clear();
}

void NativeAllocationsHandler::ClearDispatchers() {
    const std::lock_guard lock(mutex_);
    dispatchers_.clear();
}

bool NativeAllocationsHandler::Enter() {
    const std::lock_guard lock(mutex_);
    if (disposed_) {
        return false;
    }
    // A thread that enters again while inside is listed once per entry.
    running_.push_back(std::this_thread::get_id());
    return true;
}

// Call once for each Enter that returned true, on the same thread; one entry is erased, so outer
// nested entries remain.
void NativeAllocationsHandler::Leave() {
    {
        const std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), std::this_thread::get_id()));
    }
    idle_.notify_all();
}

void NativeAllocationsHandler::Dispose() {
    {
        std::unique_lock lock(mutex_);
        disposed_ = true;
        const auto self = std::this_thread::get_id();
        // Entries of the disposing thread are ignored, since waiting for them from inside a
        // callback would never end. With A, A and B running, Dispose on A continues once B has
        // left.
        idle_.wait(lock, [&] {
            return std::all_of(running_.begin(), running_.end(), [&](const std::thread::id id) { return id == self; });
        });
    }
    ClearCallbacks();
    ClearDispatchers();
    // Last: the registry may hold the final reference to this handler.
    NativeAllocationsManager::RemoveHandler(*this);
}

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
