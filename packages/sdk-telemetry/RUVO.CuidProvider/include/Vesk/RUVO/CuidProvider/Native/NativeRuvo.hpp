/*
 * Keeps the loaded library together with its two typed entry points, which Load returns as one
 * value.
 */
#pragma once
// The exports of libruvo-cuid-provider that the binding calls.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_cuid_provider.h"

namespace Vesk::RUVO::CuidProvider::Native {

struct NativeRuvo {
    static constexpr const char* CuidProviderDllImportName = "libruvo-cuid-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    // The type is taken from the C header, so a changed signature there changes this pointer too.
    decltype(&::ruvo_cuid_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_cuid_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::CuidProvider::Native
