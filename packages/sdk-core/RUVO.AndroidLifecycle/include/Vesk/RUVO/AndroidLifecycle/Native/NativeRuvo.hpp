/*
 * Keeps the lifecycle library's handle beside its two typed exports, as Load returns them.
 */
#pragma once
// The exports of libruvo-android-lifecycle that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_android_lifecycle.h"

namespace Vesk::RUVO::AndroidLifecycle::Native {

// 168 is 21 eight-byte words: the state pair and 19 table entries.
static_assert(sizeof(AndroidLifecycleModule) == 168);

struct NativeRuvo {
    static constexpr const char* AndroidLifecycleDllImportName = "libruvo-android-lifecycle";

    // Shared ownership: copies of this struct keep the same library object alive.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_android_lifecycle_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_android_lifecycle_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AndroidLifecycle::Native
