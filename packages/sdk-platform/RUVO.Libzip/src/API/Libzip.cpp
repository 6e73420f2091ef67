/*
 * Refuses every construction of the unzip module, naming it and its exclusion directive, without
 * reading either argument.
 */
#include "Vesk/RUVO/Libzip/API/Libzip.hpp"

namespace Vesk::RUVO::Libzip::API {

Libzip::Libzip(const ModuleApiBase::IRuvoModule*, const ModuleApiBase::IRuvoModule*) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

}  // namespace Vesk::RUVO::Libzip::API
