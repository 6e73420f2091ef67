/*
 * Turns a JSON number into the stored light shadow mode; unusable input throws before the old
 * value changes.
 */
#include "Vesk/Tiles/ProfileManagerIntegration/ShadowsProfileComponent.hpp"

#include <Runtime/ReaderLimits.hpp>

namespace Vesk::Tiles::ProfileManagerIntegration {

void ShadowTypeProfileParameter::ReadValue(const nlohmann::json& value, const std::string_view where) {
    const std::optional<int> mode = Runtime::JsonNumberAs<int>(value);
    // The cast below checks no range, so 3 or -1 has to stop here.
    if (!mode || *mode < 0 || *mode > 2) {
        throw Runtime::FormatException(std::string(where) + ": expected 0 (none), 1 (hard) or 2 (soft)");
    }
    value_ = static_cast<Engine::LightShadows>(*mode);
}

}  // namespace Vesk::Tiles::ProfileManagerIntegration
