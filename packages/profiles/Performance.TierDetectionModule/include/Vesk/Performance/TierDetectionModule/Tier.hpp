#pragma once
// The device performance tier that quality profiles compare against.
#include <cstdint>

#include <Runtime/EnumTraits.hpp>

enum class Tier : std::uint8_t {
    None = 0,
    Unsupported = 1,
    UltraLow = 2,
    Low = 3,
    Medium = 4,
    High = 5,
    Ultra = 6,
};

RUNTIME_ENUM_NAMES(Tier, {Tier::None, "None"}, {Tier::Unsupported, "Unsupported"}, {Tier::UltraLow, "UltraLow"},
                   {Tier::Low, "Low"}, {Tier::Medium, "Medium"}, {Tier::High, "High"}, {Tier::Ultra, "Ultra"});
