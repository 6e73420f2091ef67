/*
 * Holds the -1 markers for named-event listener and handler ids, both 64-bit.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::NamedEvents::Data {

struct NamedEventsConstants {
    static constexpr std::int64_t RUVO_NAMED_EVENTS_LISTENER_ID_INVALID = -1;
    static constexpr std::int64_t RUVO_NAMED_EVENTS_HANDLER_ID_INVALID = -1;
};

}  // namespace Vesk::RUVO::NamedEvents::Data
