/*
 * Packs float colours into 32 bits and parses colours written as # with six or eight hex digits.
 */
#include "Engine/UI/Color.hpp"

#include <algorithm>
#include <cmath>

#include "Runtime/Text.hpp"

namespace Engine::UI {

namespace {

std::uint32_t ToByte(const float value) {
    // Clamping first keeps a channel above 1 from spilling into its neighbour's bits; 0.5 becomes
    // 128.
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::uint32_t Color::ToPackedABGR() const {
    // Red ends up in the lowest byte: opaque red is 0xFF0000FF.
    return (ToByte(a) << 24) | (ToByte(b) << 16) | (ToByte(g) << 8) | ToByte(r);
}

std::optional<Color> Color::FromHtml(const std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    // With six digits the loop leaves the fourth channel, alpha, at 1.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int high = Runtime::HexDigitValue(text[1 + i * 2]);
        const int low = Runtime::HexDigitValue(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace Engine::UI
