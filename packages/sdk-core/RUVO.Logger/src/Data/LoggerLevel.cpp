/*
 * Maps a level to a string literal, so the pointer stays valid for the whole program and is not
 * the caller's to free.
 */
#include "Vesk/RUVO/Logger/Data/LoggerLevel.hpp"

namespace Vesk::RUVO::Logger {

const char* Data::LoggerLevelName(const LoggerLevel level) noexcept {
    switch (level) {
        case LoggerLevel::RUVO_LOGGER_TRACE:
            return "RUVO_LOGGER_TRACE";
        case LoggerLevel::RUVO_LOGGER_DEBUG:
            return "RUVO_LOGGER_DEBUG";
        case LoggerLevel::RUVO_LOGGER_INFO:
            return "RUVO_LOGGER_INFO";
        case LoggerLevel::RUVO_LOGGER_WARNING:
            return "RUVO_LOGGER_WARNING";
        case LoggerLevel::RUVO_LOGGER_ERROR:
            return "RUVO_LOGGER_ERROR";
    }
    // Reached by a number cast to the enum without a check, such as 7.
    return "UNKNOWN";
}

}  // namespace Vesk::RUVO::Logger
