/*
 * Ranks log severities as ascending integers and pairs them with text names, so levels can be both
 * compared and printed.
 */
#pragma once
#include <Runtime/EnumTraits.hpp>

#include <cstdint>

namespace Vesk::Shared::Common::Logging {

// The enumerator names are also the words the console writer prints.
enum class LoggingLevel : std::int32_t {
    Trace = 0,
    Debug = 1,
    Information = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
    // Ranks above Critical: as a minimum level it stops Critical lines, since 5 >= 6 is false.
    None = 6
};

}  // namespace Vesk::Shared::Common::Logging

// This list is separate from the enum, so a new enumerator needs its own pair here.
RUNTIME_ENUM_NAMES(Vesk::Shared::Common::Logging::LoggingLevel,
                   {Vesk::Shared::Common::Logging::LoggingLevel::Trace, "Trace"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::Debug, "Debug"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::Information, "Information"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::Warning, "Warning"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::Error, "Error"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::Critical, "Critical"},
                   {Vesk::Shared::Common::Logging::LoggingLevel::None, "None"});
