/*
 * Combines and tests the flags bit by bit through their 32-bit values, so one setting can hold
 * several log types.
 */
#pragma once
// The log types that count as a crash, as flags.
#include <cstdint>

#include "Runtime/EnumTraits.hpp"

namespace Vesk::CrashAnalytics {

enum class CrashCriteria : std::int32_t {
    NONE = 0,
    WARNINGS = 1,
    ERRORS = 2,
    EXCEPTIONS = 4,
};

constexpr CrashCriteria operator|(CrashCriteria a, CrashCriteria b) noexcept {
    return static_cast<CrashCriteria>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr CrashCriteria operator&(CrashCriteria a, CrashCriteria b) noexcept {
    return static_cast<CrashCriteria>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// Every bit of flag must be set. With criteria 5 (WARNINGS and EXCEPTIONS), ERRORS gives 5 & 2 =
// 0, so false; NONE gives true for any criteria.
constexpr bool HasFlag(CrashCriteria criteria, CrashCriteria flag) noexcept {
    return (criteria & flag) == flag;
}

}  // namespace Vesk::CrashAnalytics

// Only the single values have names here; a combination such as 5 has no entry.
RUNTIME_ENUM_NAMES(Vesk::CrashAnalytics::CrashCriteria, {Vesk::CrashAnalytics::CrashCriteria::NONE, "NONE"},
                   {Vesk::CrashAnalytics::CrashCriteria::WARNINGS, "WARNINGS"},
                   {Vesk::CrashAnalytics::CrashCriteria::ERRORS, "ERRORS"},
                   {Vesk::CrashAnalytics::CrashCriteria::EXCEPTIONS, "EXCEPTIONS"});
