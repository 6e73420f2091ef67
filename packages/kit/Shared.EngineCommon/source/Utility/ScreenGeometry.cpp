/*
 * Defines screen positions, rectangles and the geometry on them, in coordinates that start at the
 * top left with Y growing downwards. UiRectCalculator collects points and rectangles into a
 * bounding rectangle, and RotatedRect2D tests points with the help of MathHelper. Equality and
 * hashing work on the floats directly, through the small helpers at the top.
 */
#include "Vesk/Shared/EngineCommon/Utility/ScreenGeometry.hpp"

#include <Engine/Screen.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/Format.hpp>

#include <bit>
#include <cmath>

namespace Vesk::Shared::EngineCommon {

namespace {

// The float's own hash: its bits, with both zeros alike.
std::int32_t HashOf(const float value) noexcept {
    // Zero and negative zero compare equal but differ in their bits, and equal values must have
    // equal hashes.
    return value == 0.0f ? 0 : std::bit_cast<std::int32_t>(value);
}

// 32-bit wrap-around multiply, as the hash formulas expect.
std::int32_t Mix(const std::int32_t hash, const std::int32_t next) noexcept {
    // The product is formed in unsigned arithmetic because signed overflow is undefined in C++.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(hash) * 397U) ^ next;
}

// Two NaNs count as equal here, unlike with ==, so a position holding NaN still equals itself.
bool SameFloat(const float a, const float b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

float ScreenInfo::Width() { return static_cast<float>(Engine::Screen::width()); }
float ScreenInfo::Height() { return static_cast<float>(Engine::Screen::height()); }

ScreenPosition::ScreenPosition(const AnchorPoint anchorPoint) {
    // The size is read at construction, so the position does not follow a later change of
    // resolution. On a 1920 by 1080 screen MiddleCenter becomes (960, 540).
    const float w = ScreenInfo::Width();
    const float h = ScreenInfo::Height();
    switch (anchorPoint) {
        case AnchorPoint::TopLeft: *this = {0, 0}; return;
        case AnchorPoint::TopCenter: *this = {w / 2, 0}; return;
        case AnchorPoint::TopRight: *this = {w, 0}; return;
        case AnchorPoint::MiddleLeft: *this = {0, h / 2}; return;
        case AnchorPoint::MiddleCenter: *this = {w / 2, h / 2}; return;
        case AnchorPoint::MiddleRight: *this = {w, h / 2}; return;
        case AnchorPoint::BottomLeft: *this = {0, h}; return;
        case AnchorPoint::BottomCenter: *this = {w / 2, h}; return;
        case AnchorPoint::BottomRight: *this = {w, h}; return;
    }
    // Reached by a value outside the enum, for example one cast from an integer.
    throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.",
                                               "anchorPoint");
}

bool ScreenPosition::Equals(const ScreenPosition& other) const noexcept {
    return SameFloat(X, other.X) && SameFloat(Y, other.Y);
}

std::int32_t ScreenPosition::GetHashCode() const noexcept { return Mix(HashOf(X), HashOf(Y)); }

std::string ScreenPosition::ToString() const {
    return "(X=" + Runtime::ToString(X) + ", Y=" + Runtime::ToString(Y) + ")";
}

// The amounts are factors, not distances, and the centre stays fixed. A rectangle 100 wide and 50
// high centred on (60, 35), expanded by 2 and 1, becomes 200 by 50 with its corner at (-40, 10);
// factors below 1 shrink it.
UiRect UiRect::Expand(const float normalizedAmountX, const float normalizedAmountY) const noexcept {
    const Engine::Vector2 center = Center();
    const float width = Width * normalizedAmountX;
    const float height = Height * normalizedAmountY;
    return {center.x - width / 2, center.y - height / 2, width, height};
}

std::int32_t UiRect::GetHashCode() const noexcept {
    return Mix(Mix(Mix(HashOf(X), HashOf(Y)), HashOf(Width)), HashOf(Height));
}

std::string UiRect::ToString() const {
    return "(X=" + Runtime::ToString(X) + ", Y=" + Runtime::ToString(Y) + ", Width=" + Runtime::ToString(Width) +
           "); Height=" + Runtime::ToString(Height);
}

void UiRectCalculator::Encapsulate(const Engine::Vector2& point) noexcept {
    // The first point sets all four limits. Starting from zeros instead would pull the origin into
    // the result: a lone point (50, 50) would give a 50 by 50 rectangle, not an empty one at that
    // point.
    if (!isInitialized_) {
        minX_ = maxX_ = point.x;
        minY_ = maxY_ = point.y;
        isInitialized_ = true;
        return;
    }
    minX_ = point.x < minX_ ? point.x : minX_;
    minY_ = point.y < minY_ ? point.y : minY_;
    maxX_ = point.x > maxX_ ? point.x : maxX_;
    maxY_ = point.y > maxY_ ? point.y : maxY_;
}

void UiRectCalculator::Encapsulate(const UiRect& rect) noexcept {
    // Two opposite corners are enough for an unrotated rectangle, and because minimum and maximum
    // are taken per axis, a negative width or height works too.
    Encapsulate(Engine::Vector2(rect.X, rect.Y));
    Encapsulate(Engine::Vector2(rect.X + rect.Width, rect.Y + rect.Height));
}

UiRect UiRectCalculator::ToRect() const {
    // Before the first point the limits describe nothing, so asking for a rectangle is an error.
    if (!isInitialized_) {
        throw Runtime::InvalidOperationException("The calculator has not enclosed any point yet.");
    }
    return {minX_, minY_, maxX_ - minX_, maxY_ - minY_};
}

Engine::Vector2 MathHelper::Rotate(const Engine::Vector2& v, const float degrees) noexcept {
    // The angle is negated, so positive degrees turn from the Y axis towards the X axis: (1, 0)
    // rotated by 90 becomes about (0, -1).
    const double theta = -static_cast<double>(degrees) * DegreeToRadians;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

bool RotatedRect2D::ContainsPoint(const Engine::Vector2& position) const noexcept {
    // Turns the point back into the rectangle's own axes, where plain range checks do; edges count
    // as inside. With centre (0, 0), size (4, 2) and rotation 90, the point (0, 1.5) becomes about
    // (-1.5, 0) and is inside, though it would be outside without rotation.
    const Engine::Vector2 q = MathHelper::Rotate(position - Center, -Rotation);
    return -Size.x / 2 <= q.x && q.x <= Size.x / 2 && -Size.y / 2 <= q.y && q.y <= Size.y / 2;
}

}  // namespace Vesk::Shared::EngineCommon
