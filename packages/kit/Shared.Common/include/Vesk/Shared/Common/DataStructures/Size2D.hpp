#pragma once
// A width and a height as 32-bit floats.
#include <utility>

namespace Vesk::Shared::Common {

struct Size2D {
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Size2D() noexcept = default;
    constexpr Size2D(const float width, const float height) noexcept : Width(width), Height(height) {}
    // From a (width, height) pair.
    constexpr Size2D(const std::pair<float, float>& pair) noexcept  // NOLINT: implicit on purpose
        : Width(pair.first), Height(pair.second) {}

    void Deconstruct(float& width, float& height) const noexcept {
        width = Width;
        height = Height;
    }

    constexpr Size2D ScaledBy(const float scale) const noexcept { return {Width * scale, Height * scale}; }
    friend constexpr Size2D operator*(const Size2D size, const float scale) noexcept { return size.ScaledBy(scale); }

    friend constexpr bool operator==(const Size2D&, const Size2D&) = default;
};

}  // namespace Vesk::Shared::Common
