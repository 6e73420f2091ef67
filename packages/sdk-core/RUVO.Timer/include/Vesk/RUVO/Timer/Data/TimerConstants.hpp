/*
 * Holds the timer's two sentinels, both -1 but different in meaning and width.
 */
#pragma once
#include <cstdint>

namespace Vesk::RUVO::Timer::Data {

struct TimerConstants {
    static constexpr std::int64_t RUVO_TIMER_ID_INVALID = -1;
    static constexpr std::int32_t RUVO_TIMER_REPEAT_FOREVER = -1;
};

}  // namespace Vesk::RUVO::Timer::Data
