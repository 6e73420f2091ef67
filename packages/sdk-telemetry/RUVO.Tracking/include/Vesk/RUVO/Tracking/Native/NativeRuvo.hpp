/*
 * Holds the tracking library's handle with its instantiate and free pointers, typed by the C
 * header so that a call with wrong arguments fails to compile.
 */
#pragma once
// The exports of libruvo-tracking that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_tracking.h"

namespace Vesk::RUVO::Tracking::Native {

struct NativeRuvo {
    static constexpr const char* TrackingDllImportName = "libruvo-tracking";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_tracking_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_tracking_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::Tracking::Native
