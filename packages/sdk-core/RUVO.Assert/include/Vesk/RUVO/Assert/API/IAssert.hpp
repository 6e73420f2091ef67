/*
 * Gives assertion bindings an interface type that adds no members to IRuvoModule.
 */
#pragma once
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::Assert::API {

class IAssert : public virtual ModuleApiBase::IRuvoModule {};

}  // namespace Vesk::RUVO::Assert::API
