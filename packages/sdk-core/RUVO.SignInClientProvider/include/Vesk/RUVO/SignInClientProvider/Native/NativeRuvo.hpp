#pragma once
// The exports of libruvo-sign-in-client-provider that the binding calls, its block type and module name.
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "ruvo_sign_in_client_provider.h"

namespace Vesk::RUVO::SignInClientProvider::Native {

static_assert(sizeof(SignInClientProviderModule) == 48);

struct NativeRuvo {
    using Module = SignInClientProviderModule;
    static constexpr const char* ModuleName = "SignInClientProvider";
    static constexpr const char* SignInClientProviderDllImportName = "libruvo-sign-in-client-provider";

    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library;
    decltype(&::ruvo_sign_in_client_provider_instantiate) Instantiate = nullptr;
    decltype(&::ruvo_sign_in_client_provider_free) Free = nullptr;

    static NativeRuvo Load();
};

}  // namespace Vesk::RUVO::SignInClientProvider::Native
