#include "Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp"

namespace Vesk::RUVO::SignInClientProvider {

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(SignInClientProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_sign_in_client_provider_instantiate)>("ruvo_sign_in_client_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_sign_in_client_provider_free)>("ruvo_sign_in_client_provider_free");
    return native;
}

}  // namespace Vesk::RUVO::SignInClientProvider
