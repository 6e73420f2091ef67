#pragma once
#include <cstdint>

namespace Vesk::RUVO::Logger::Data {

enum class LoggerLevel : std::int32_t {
    RUVO_LOGGER_TRACE = 0,
    RUVO_LOGGER_DEBUG = 1,
    RUVO_LOGGER_INFO = 2,
    RUVO_LOGGER_WARNING = 3,
    RUVO_LOGGER_ERROR = 4,
};

// The enumerator's name ("RUVO_LOGGER_INFO"); "UNKNOWN" outside the range.
const char* LoggerLevelName(LoggerLevel level) noexcept;

}  // namespace Vesk::RUVO::Logger::Data
