#pragma once
#include <cstdint>

namespace Vesk::RUVO::Store::Data {

struct StoreConstants {
    // The observer id that names no observer.
    static constexpr std::uint32_t RUVO_STORE_OBSERVER_ID_INVALID = 0u;
};

}  // namespace Vesk::RUVO::Store::Data
