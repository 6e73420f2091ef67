/*
 * Keeps the loaded library together with typed pointers to its two exports; the pointers can be
 * called only while the library stays loaded, which is why the shared library pointer travels with
 * them.
 */
#pragma once
// The exports of libruvo-app-version-notifier that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_app_version_notifier.h"

namespace Vesk::RUVO::AppVersionNotifier::Native {

struct NativeRuvo {
    static constexpr const char* AppVersionNotifierDllImportName = "libruvo-app-version-notifier";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_app_version_notifier_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_app_version_notifier_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::AppVersionNotifier::Native
