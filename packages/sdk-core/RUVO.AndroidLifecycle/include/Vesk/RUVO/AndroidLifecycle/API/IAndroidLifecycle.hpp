/*
 * Lets a caller follow an activity's lifecycle through nine events, each with a subscribe and a
 * matching unsubscribe. Subscribing takes the callback, the thread to be called on, a handler slot
 * and an optional dispatcher, and returns the id that the matching unsubscribe expects.
 * FlushCachedEvents concerns the instance as a whole and needs no id.
 */
#pragma once
// The activity's lifecycle events from the native library, each on the thread the
// subscription names. Subscription ids are 32-bit.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/AndroidLifecycle/Data/AndroidLifecycleCallbacks.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::AndroidLifecycle::API {

// Virtual inheritance keeps a single IRuvoModule base when a class joins this interface with
// another base that also inherits it virtually.
class IAndroidLifecycle : public virtual ModuleApiBase::IRuvoModule {
public:
    // Overrides should repeat the null default for the dispatcher: a default argument is chosen by
    // the static type at the call, so a different one would make the result depend on how the
    // object is referred to.
    virtual std::int32_t SubscribeOnActivityResult(Data::AndroidLifecycleOnActivityResultCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    // The id must come from SubscribeOnActivityResult; the id of another event would go to the
    // wrong native entry.
    virtual void UnsubscribeOnActivityResult(std::int32_t id) = 0;
    // The callback receives one value, the intent handle, as OnCreate's does.
    virtual std::int32_t SubscribeOnNewIntent(Data::AndroidLifecycleOnNewIntentCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnNewIntent(std::int32_t id) = 0;
    // The callback takes no arguments, as with OnStop, OnRestart, OnResume, OnPause and OnDestroy.
    virtual std::int32_t SubscribeOnStart(Data::AndroidLifecycleOnStartCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnStart(std::int32_t id) = 0;
    virtual std::int32_t SubscribeOnCreate(Data::AndroidLifecycleOnCreateCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnCreate(std::int32_t id) = 0;
    // Android may end a process without this event, so work that must be saved belongs in an
    // earlier one such as OnPause or OnStop.
    virtual std::int32_t SubscribeOnDestroy(Data::AndroidLifecycleOnDestroyCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnDestroy(std::int32_t id) = 0;
    virtual std::int32_t SubscribeOnStop(Data::AndroidLifecycleOnStopCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnStop(std::int32_t id) = 0;
    // On Android a restart comes after a stop and is followed by a start, so OnRestart and OnStart
    // subscribers may both be called for one return to the screen.
    virtual std::int32_t SubscribeOnRestart(Data::AndroidLifecycleOnRestartCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnRestart(std::int32_t id) = 0;
    // Android can resume an activity straight after a pause, without a stop or start between.
    virtual std::int32_t SubscribeOnResume(Data::AndroidLifecycleOnResumeCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnResume(std::int32_t id) = 0;
    virtual std::int32_t SubscribeOnPause(Data::AndroidLifecycleOnPauseCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeOnPause(std::int32_t id) = 0;
    // Delivers the events the library held back.
    virtual void FlushCachedEvents() = 0;
};

}  // namespace Vesk::RUVO::AndroidLifecycle::API
