/*
 * Groups the library with typed pointers to its instantiate and free entries, whose types decltype
 * takes from the C header so that they follow its signatures.
 */
#pragma once
// The exports of libruvo-device-info that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_device_info.h"

namespace Vesk::RUVO::DeviceInfo::Native {

struct NativeRuvo {
    static constexpr const char* DeviceInfoDllImportName = "libruvo-device-info";

    // Kept beside the pointers, which are valid only while the library stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_device_info_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_device_info_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::DeviceInfo::Native
