#pragma once
// The SDK's module types, in the registry's accessor order, and what each module's
// constructor takes: the module types among its parameters, in parameter order, as its
// binding's descriptor lists them. The instantiator creates them, depth first, before the
// module itself.
#include <span>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"

namespace Vesk::RUVOInitializer {

using ModuleType = ::Vesk::RUVO::ModuleApiBase::ModuleType;
using ::Vesk::RUVO::ModuleApiBase::IndexOf;
using ::Vesk::RUVO::ModuleApiBase::ModuleTypeCount;

// The module's class name ("PrivacyAgeCompliance"), as messages name it.
std::string_view ModuleTypeName(ModuleType type) noexcept;

// The module types the module's constructor takes, in parameter order.
std::span<const ModuleType> ModuleDependencies(ModuleType type) noexcept;

}  // namespace Vesk::RUVOInitializer
