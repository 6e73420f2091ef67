#pragma once
// A linear RGBA colour with components in 0..1, as the widgets store it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine::UI {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(const float red, const float green, const float blue, const float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Component-wise product (tints combine this way).
    constexpr Color operator*(const Color& other) const {
        return {r * other.r, g * other.g, b * other.b, a * other.a};
    }
    constexpr bool operator==(const Color&) const = default;

    // 0xAABBGGRR, the packing ImGui's draw lists take.
    std::uint32_t ToPackedABGR() const;

    // "#RRGGBB" or "#RRGGBBAA" (leading '#' required); absent for anything else.
    static std::optional<Color> FromHtml(std::string_view text);
};

}  // namespace Engine::UI
