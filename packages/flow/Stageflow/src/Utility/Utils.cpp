/*
 * Turns a UI colour into eight upper-case hex digits and wraps text in a colour tag made from
 * them.
 */
#include "Vesk/Stageflow/Utility/Utils.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vesk::Stageflow {

namespace {
// For 0.5 the product 127.5 rounds to 128, written 80; values outside 0 to 1 end at 00 or FF.
unsigned Channel(const float value) {
    // Ties round to even, as the platform's colour text does.
    return static_cast<unsigned>(std::clamp(std::nearbyint(value * 255.0f), 0.0f, 255.0f));
}
}  // namespace

std::string Utils::ColorToHex(const Engine::UI::Color& color) {
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", Channel(color.r), Channel(color.g), Channel(color.b),
                       Channel(color.a));
}

std::string Utils::Colorize(const std::string_view text, const Engine::UI::Color& color) {
    return fmt::format("<color=#{}>{}</color>", ColorToHex(color), text);
}

}  // namespace Vesk::Stageflow
