#pragma once
// Which sign-in client the SDK's libraries hold; the id is passed through unchecked.
#include "Vesk/RUVO/SignInClientProvider/Data/SignInClientChangedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInClientProvider::API {

class ISignInClientProvider : public ModuleApiBase::Bindings::IValueProvider {};

}  // namespace Vesk::RUVO::SignInClientProvider::API
