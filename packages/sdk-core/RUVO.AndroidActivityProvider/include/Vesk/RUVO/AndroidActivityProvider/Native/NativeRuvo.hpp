/*
 * Groups the loaded library handle with the instantiate and free exports, typed from the C header,
 * which Load returns as one value.
 */
#pragma once
// The exports of libruvo-android-activity-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_android_activity_provider.h"

namespace Vesk::RUVO::AndroidActivityProvider::Native {

// 24 bytes fit the state pair plus one eight-byte table entry; another layout stops the build.
static_assert(sizeof(AndroidActivityProviderModule) == 24);

struct NativeRuvo {
    static constexpr const char* AndroidActivityProviderDllImportName = "libruvo-android-activity-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_android_activity_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_android_activity_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AndroidActivityProvider::Native
