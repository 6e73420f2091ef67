/*
 * Builds, once on first use, the table of formats that Log indexes by number of parts.
 */
#include "Vesk/Logging/Log.hpp"

namespace Vesk::Logging {

const std::array<std::string, 14>& Log<void>::JoinFormats() {
    static const std::array<std::string, 14> formats = [] {
        std::array<std::string, 14> built;
        for (std::size_t n = 1; n < built.size(); ++n) {
            // Entry 2 is entry 1, a space and "{1}": "{0} {1}". Entry 0 stays empty.
            built[n] = built[n - 1] + (n > 1 ? " " : "") + "{" + std::to_string(n - 1) + "}";
        }
        return built;
    }();
    return formats;
}

}  // namespace Vesk::Logging
