#include "Vesk/RUVO/Libzip/API/Libzip.hpp"

namespace Vesk::RUVO::Libzip::API {

Libzip::Libzip(const ModuleApiBase::IRuvoModule*, const ModuleApiBase::IRuvoModule*) {
    ModuleApiBase::ThrowExcludedFromBuild("Libzip", "EXCLUDE_RUVO_LIBZIP");
}

}  // namespace Vesk::RUVO::Libzip::API
