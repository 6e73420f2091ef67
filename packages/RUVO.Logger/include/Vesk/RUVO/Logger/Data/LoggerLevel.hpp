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

// "TRACE" … "ERROR"; a value outside the range as its number.
const char* LoggerLevelName(LoggerLevel level) noexcept;

}  // namespace Vesk::RUVO::Logger::Data
