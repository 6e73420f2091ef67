#pragma once
// The exports of libruvo-sign-in-source-provider that the binding calls, its block type and module name.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_sign_in_source_provider.h"

namespace Vesk::RUVO::SignInSourceProvider::Native {

static_assert(sizeof(SignInSourceProviderModule) == 48);

struct NativeRuvo {
    using Module = SignInSourceProviderModule;
    static constexpr const char* ModuleName = "SignInSourceProvider";
    static constexpr const char* SignInSourceProviderDllImportName = "libruvo-sign-in-source-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_sign_in_source_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_sign_in_source_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::SignInSourceProvider::Native
