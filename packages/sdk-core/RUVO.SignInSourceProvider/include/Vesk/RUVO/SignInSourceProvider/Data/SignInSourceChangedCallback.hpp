#pragma once
#include "Vesk/RUVO/ModuleApiBase/Bindings/ValueProviderModule.hpp"

namespace Vesk::RUVO::SignInSourceProvider::Data {

// Receives the new sign-in source id.
using SignInSourceChangedCallback = ModuleApiBase::Bindings::IValueProvider::ChangedCallback;

}  // namespace Vesk::RUVO::SignInSourceProvider::Data
