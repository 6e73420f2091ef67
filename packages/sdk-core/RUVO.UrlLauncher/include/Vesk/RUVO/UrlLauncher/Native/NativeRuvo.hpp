#pragma once
// The exports of libruvo-url-launcher that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_url_launcher.h"

namespace Vesk::RUVO::UrlLauncher::Native {

// The native library's layout: the state pair, then the function table.
static_assert(sizeof(UrlLauncherModule) == 24);

struct NativeRuvo {
    static constexpr const char* UrlLauncherDllImportName = "libruvo-url-launcher";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_url_launcher_instantiate_android) Instantiate = nullptr;
    decltype(&::ruvo_url_launcher_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::UrlLauncher::Native
