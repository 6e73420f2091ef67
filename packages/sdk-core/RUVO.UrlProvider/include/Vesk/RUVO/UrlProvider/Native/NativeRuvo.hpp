/*
 * Groups the library handle with typed pointers to the exports that create and free the module.
 */
#pragma once
// The exports of libruvo-url-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_url_provider.h"

namespace Vesk::RUVO::UrlProvider::Native {

struct NativeRuvo {
    static constexpr const char* UrlProviderDllImportName = "libruvo-url-provider";

    // Shared ownership: the pointers below are usable only while the library stays loaded.
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_url_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_url_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::UrlProvider::Native
