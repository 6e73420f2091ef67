/*
 * Groups a shared handle to the library with its instantiate and free functions. Both pointer
 * types come from the C header through decltype, so a signature changed there changes them here
 * too.
 */
#pragma once
// The exports of libruvo-lifecycle-tracking that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_lifecycle_tracking.h"

namespace Vesk::RUVO::LifecycleTracking::Native {

static_assert(sizeof(LifecycleTrackingModule) == 32);

struct NativeRuvo {
    static constexpr const char* LifecycleTrackingDllImportName = "libruvo-lifecycle-tracking";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_lifecycle_tracking_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_lifecycle_tracking_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::LifecycleTracking::Native
