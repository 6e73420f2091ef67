#pragma once
// Which sign-in source the SDK's libraries hold; the id is passed through unchecked.
#include "Vesk/RUVO/SignInSourceProvider/Data/SignInSourceChangedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInSourceProvider::API {

class ISignInSourceProvider : public ModuleApiBase::Bindings::IValueProvider {};

}  // namespace Vesk::RUVO::SignInSourceProvider::API
