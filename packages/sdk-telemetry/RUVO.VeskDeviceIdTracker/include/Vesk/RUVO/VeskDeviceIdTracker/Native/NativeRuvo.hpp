/*
 * Pairs the device-id library's handle with its instantiate and free pointers. The instantiate
 * pointer is the Android variant, the same export that the descriptor names for this module.
 */
#pragma once
// The exports of libruvo-vesk-device-id-tracker that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_vesk_device_id_tracker.h"

namespace Vesk::RUVO::VeskDeviceIdTracker::Native {

struct NativeRuvo {
    static constexpr const char* VeskDeviceIdTrackerDllImportName = "libruvo-vesk-device-id-tracker";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_vesk_device_id_tracker_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_vesk_device_id_tracker_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::Native
