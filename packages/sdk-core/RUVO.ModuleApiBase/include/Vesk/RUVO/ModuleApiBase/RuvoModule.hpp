#pragma once
// The base of every SDK module binding: it owns one native module instance, which the
// derived constructor stores and ReleaseUnmanagedResources frees, once, at Dispose.
// There is no finalizer: a module never disposed keeps its instance until the process ends,
// and its library stays loaded until then too (the instance may run threads in its code).
//
// Dispose marks the module disposed before it frees anything, so a callback or task that
// reaches the module during the free finds it gone and throws instead of using the instance.
//
// Every operation of a binding makes its native call inside a CallScope (EnterCall), which
// holds the instance for the length of the call: Dispose waits for the calls in flight on
// other threads before it frees, and a call that starts once Dispose has begun throws
// ObjectDisposedException instead of reaching freed native memory. Entering never waits,
// so a callback that calls the module while Dispose waits gets that exception, not a
// deadlock. Dispose called from inside one of the module's own calls (a callback that call
// runs on the same thread) does not wait for that call, which cannot end meanwhile: it
// waits for the other threads' calls and frees, and the library defers a free made from
// inside its own call to that call's end (the task queue does, for process_tasks and for
// its background tasks). So the rule: a thread never waits for its own calls. Dispose from
// a callback on a library thread does wait for the calls elsewhere, so it must not come
// from a callback that one of those calls waits for (an unsubscribe waits for its
// subscriber's running call).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"

namespace Vesk::RUVO::ModuleApiBase {

class RuvoModule : public virtual IRuvoModule {
public:
    ~RuvoModule() override;
    RuvoModule(const RuvoModule&) = delete;
    RuvoModule& operator=(const RuvoModule&) = delete;

    std::intptr_t NativeInstancePtr() const final { return nativeInstancePtr_.load(); }
    bool IsNativeInstanceAvailable() const final { return nativeInstancePtr_.load() != 0 && !disposed_.load(); }
    void Dispose() final { Dispose(true); }

protected:
    RuvoModule() = default;

    // Frees the native instance (the library's free function); empty in the base.
    virtual void ReleaseUnmanagedResources() {}
    void Dispose(bool disposing);

    // The instance and the library it was made from, which stays loaded while it lives.
    void SetNativeInstancePtr(std::intptr_t instance,
                              std::shared_ptr<Native::NativeLibrary> library = nullptr) noexcept {
        library_ = std::move(library);
        nativeInstancePtr_ = instance;
    }

    // One operation's hold on the instance, for the length of its native call.
    class [[nodiscard]] CallScope {
    public:
        // Throws ObjectDisposedException naming the module when the instance is gone or
        // Dispose has begun.
        CallScope(const RuvoModule& module, std::string_view moduleName);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        const RuvoModule& module_;
    };
    CallScope EnterCall(const std::string_view moduleName) const { return CallScope(*this, moduleName); }

private:
    int CallsOnThisThread() const;

    std::atomic<std::intptr_t> nativeInstancePtr_{0};
    std::atomic<bool> disposed_{false};
    std::shared_ptr<Native::NativeLibrary> library_;

    mutable std::mutex callsMutex_;
    mutable std::condition_variable callsIdle_;
    mutable int callsInFlight_ = 0;
};

// "Unable to instantiate <ClassName> Module.", thrown when instantiate returns 0.
[[noreturn]] void ThrowUnableToInstantiate(std::string_view className);
// The constructor of a module compiled out of the build: "The Ads Module has been excluded
// from the build using the preprocessing directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated."
[[noreturn]] void ThrowExcludedFromBuild(std::string_view moduleName, std::string_view directive);

}  // namespace Vesk::RUVO::ModuleApiBase
