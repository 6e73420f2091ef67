#pragma once
// The callbacks of one pending native request or live subscription, each under a small
// callback id with the dispatcher it runs on. The caller that started the request
// receives the handler, owns it, and disposes it when it wants no more answers; after
// Dispose no answer reaches the request's callbacks.
//
// The two maps are locked: they are filled before the native call that can answer, read
// from native threads afterwards, and may be cleared by Dispose or ClearAll meanwhile.
// Callbacks run through Invoke: once Dispose has begun none starts, and Dispose waits for
// one already running on another thread (not for the one it is called from).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::ModuleApiBase::Callbacks {

class NativeAllocationsHandler {
public:
    static constexpr std::int32_t InvalidId = -1;

    // A handler under `id`; only NativeAllocationsManager::CreateHandler registers one.
    explicit NativeAllocationsHandler(std::int32_t id = InvalidId) : id_(id) {}
    virtual ~NativeAllocationsHandler() = default;
    NativeAllocationsHandler(const NativeAllocationsHandler&) = delete;
    NativeAllocationsHandler& operator=(const NativeAllocationsHandler&) = delete;

    std::int32_t Id() const noexcept { return id_; }
    // The user data handed to native code: the id sign-extended to pointer width.
    std::intptr_t Address() const noexcept { return static_cast<std::intptr_t>(id_); }

    // Keeps the first callback of an id: a second registration is logged and ignored.
    void RegisterCallback(std::int32_t callbackId, ActionMultiParams callback,
                          std::shared_ptr<Threading::IThreadDispatcher> dispatcher);
    // The callback, or an empty function (logged) when the id has none.
    ActionMultiParams GetCallback(std::int32_t callbackId) const;
    // The dispatcher, or null (logged) when the id has none.
    std::shared_ptr<Threading::IThreadDispatcher> GetThreadDispatcher(std::int32_t callbackId) const;
    void ClearCallbacks();
    void ClearDispatchers();

    // Runs `call` unless Dispose has begun; false when it did not run.
    template <typename Call>
    bool Invoke(Call&& call) {
        if (!Enter()) {
            return false;
        }
        const Running leave{*this};
        std::forward<Call>(call)();
        return true;
    }

    // Clears both maps and removes the handler's registration, after any callback running on
    // another thread has returned; again changes nothing.
    virtual void Dispose();
    bool IsDisposed() const noexcept { return disposed_; }

private:
    struct Running {
        NativeAllocationsHandler& handler;
        ~Running() { handler.Leave(); }
    };
    bool Enter();
    void Leave();

    std::int32_t id_;
    std::atomic<bool> disposed_{false};
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::thread::id> running_;  // the thread of each callback in progress
    std::map<std::int32_t, ActionMultiParams> callbacks_;
    std::map<std::int32_t, std::shared_ptr<Threading::IThreadDispatcher>> dispatchers_;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Callbacks
