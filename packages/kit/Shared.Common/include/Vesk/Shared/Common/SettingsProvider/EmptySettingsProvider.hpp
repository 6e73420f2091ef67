#pragma once
// A settings provider with no settings: every GetSettings<T>() gives none.
#include <any>
#include <typeinfo>

#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"

namespace Vesk::Shared::Common::SettingsProviderNs {

class EmptySettingsProvider final : public ISettingsProvider {
public:
    std::any GetSettingsOfType(const std::type_info&) override { return {}; }
};

}  // namespace Vesk::Shared::Common::SettingsProviderNs
