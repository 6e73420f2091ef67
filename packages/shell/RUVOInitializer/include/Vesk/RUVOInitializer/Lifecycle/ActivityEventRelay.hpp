#pragma once
// Carries the activity's lifecycle to the native Android-lifecycle library on a desktop.
//
// A device's library observes the activity itself. Here the activity is the device
// bridge's stand-in (Android::ActivityLifecycle), driven by nothing until this relay feeds
// it the engine's focus, pause and quit; each activity event it then reports is raised in
// the stand-in library through its test entry "ruvo_android_lifecycle_standin_raise", under
// the event's callback id, so the module's subscribers (or its cache, until flushed) get it.
// A library without that entry gets no relay. The relay must go before the module is freed.
#include <cstdint>
#include <memory>

#include <Runtime/Delegate.hpp>

#include "Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp"
#include "ruvo_android_lifecycle.h"

namespace Vesk::RUVOInitializer {

class ActivityEventRelay {
public:
    // The relay for module's native instance, or null when its library has no raise entry.
    static std::unique_ptr<ActivityEventRelay> Connect(const ::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle& module);

    ~ActivityEventRelay();
    ActivityEventRelay(const ActivityEventRelay&) = delete;
    ActivityEventRelay& operator=(const ActivityEventRelay&) = delete;

private:
    using Raise = decltype(&::ruvo_android_lifecycle_standin_raise);

    ActivityEventRelay(std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Native::NativeLibrary> library, Raise raise,
                       const AndroidLifecycleModule* instance);

    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Native::NativeLibrary> library_;
    Raise raise_;
    const AndroidLifecycleModule* instance_;
    int listenerId_ = 0;
    Runtime::Delegate<void(bool)> onFocus_;
    Runtime::Delegate<void(bool)> onPause_;
    Runtime::Delegate<void()> onQuit_;
};

}  // namespace Vesk::RUVOInitializer
