#pragma once
// An immutable 2D vector of 32-bit floats.
#include <cmath>
#include <utility>

#include "Vesk/Shared/Common/DataStructures/Angle2D.hpp"

namespace Vesk::Shared::Common {

struct Float2 {
    float X = 0.0f;
    float Y = 0.0f;

    constexpr Float2() noexcept = default;
    constexpr Float2(const float x, const float y) noexcept : X(x), Y(y) {}
    // From a (x, y) pair.
    constexpr Float2(const std::pair<float, float>& pair) noexcept : X(pair.first), Y(pair.second) {}  // NOLINT: implicit on purpose

    static constexpr Float2 Zero() noexcept { return {0.0f, 0.0f}; }
    static constexpr Float2 One() noexcept { return {1.0f, 1.0f}; }

    constexpr Float2 WithX(const float newX) const noexcept { return {newX, Y}; }
    constexpr Float2 WithY(const float newY) const noexcept { return {X, newY}; }

    void Deconstruct(float& x, float& y) const noexcept {
        x = X;
        y = Y;
    }

    // Turned counter-clockwise by the angle; computed in double precision and narrowed
    // once at the end, so small angles lose nothing to intermediate rounding.
    Float2 Rotate(const Angle2D angle) const {
        const double a = static_cast<double>(angle.ToRadians());
        const double s = std::sin(a);
        const double c = std::cos(a);
        const double x = static_cast<double>(X);
        const double y = static_cast<double>(Y);
        return {static_cast<float>(c * x - s * y), static_cast<float>(s * x + c * y)};
    }

    friend constexpr bool operator==(const Float2&, const Float2&) = default;
};

}  // namespace Vesk::Shared::Common
