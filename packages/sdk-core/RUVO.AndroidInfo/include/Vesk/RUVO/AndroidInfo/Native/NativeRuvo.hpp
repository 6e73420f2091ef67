#pragma once
// The exports of libruvo-android-info that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_android_info.h"

namespace Vesk::RUVO::AndroidInfo::Native {

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(AndroidInfoModule) == 56);

struct NativeRuvo {
    static constexpr const char* AndroidInfoDllImportName = "libruvo-android-info";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_android_info_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_android_info_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AndroidInfo::Native
