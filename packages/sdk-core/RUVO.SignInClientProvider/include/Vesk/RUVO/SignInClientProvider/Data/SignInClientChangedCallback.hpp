#pragma once
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInClientProvider::Data {

// Receives the new sign-in client id.
using SignInClientChangedCallback = ModuleApiBase::Bindings::IValueProvider::ChangedCallback;

}  // namespace Vesk::RUVO::SignInClientProvider::Data
