/*
 * Holds the -1 marker for a 64-bit event-bus callback id.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::VeskConstantsEventBus::Data {

struct VeskConstantsEventBusConstants {
    static constexpr std::int64_t RUVO_VESK_CONSTANTS_EVENT_BUS_CALLBACK_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::VeskConstantsEventBus::Data
