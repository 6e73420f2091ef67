#include "Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp"

namespace Vesk::RUVO::SignInSourceProvider {

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(SignInSourceProviderDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_sign_in_source_provider_instantiate)>("ruvo_sign_in_source_provider_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_sign_in_source_provider_free)>("ruvo_sign_in_source_provider_free");
    return native;
}

}  // namespace Vesk::RUVO::SignInSourceProvider
