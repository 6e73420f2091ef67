#pragma once
// Screen positions measured from the top-left corner (y downward), user-interface
// rectangles in that space, a calculator that encloses points, and 2D rotation.
//
// The engine's own screen space has its origin at the bottom-left with y upward:
// converting between the two maps y to H - y (H = ScreenInfo::Height()).
#include <Engine/Math.hpp>

#include <cstdint>
#include <string>

namespace Vesk::Shared::EngineCommon {

struct ScreenInfo {
    static float Width();
    static float Height();
};

enum class AnchorPoint : std::int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

struct ScreenPosition {
    float X = 0.0f;
    float Y = 0.0f;

    constexpr ScreenPosition() noexcept = default;
    constexpr ScreenPosition(const float x, const float y) noexcept : X(x), Y(y) {}
    // The named place on the current screen; a value outside the enumeration is an
    // ArgumentOutOfRangeException for "anchorPoint".
    ScreenPosition(AnchorPoint anchorPoint);  // NOLINT: converts implicitly on purpose

    // Both coordinates equal as floats, two NaN counting as equal.
    bool Equals(const ScreenPosition& other) const noexcept;
    bool operator==(const ScreenPosition& other) const noexcept { return Equals(other); }
    std::int32_t GetHashCode() const noexcept;
    // "(X={0}, Y={1})".
    std::string ToString() const;

    // Computed from the current screen size on each read.
    static ScreenPosition Zero() { return {}; }
    static ScreenPosition TopLeftCorner() { return {}; }
    static ScreenPosition TopCenter() { return {ScreenInfo::Width() / 2, 0}; }
    static ScreenPosition TopRightCorner() { return {ScreenInfo::Width(), 0}; }
    static ScreenPosition MiddleLeft() { return {0, ScreenInfo::Height() / 2}; }
    static ScreenPosition ScreenCenter() { return {ScreenInfo::Width() / 2, ScreenInfo::Height() / 2}; }
    static ScreenPosition MiddleRight() { return {ScreenInfo::Width(), ScreenInfo::Height() / 2}; }
    static ScreenPosition BottomLeftCorner() { return {0, ScreenInfo::Height()}; }
    static ScreenPosition BottomCenter() { return {ScreenInfo::Width() / 2, ScreenInfo::Height()}; }
    static ScreenPosition BottomRightCorner() { return {ScreenInfo::Width(), ScreenInfo::Height()}; }
};

// X and Y are the top-left corner in ScreenPosition space.
struct UiRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr UiRect() noexcept = default;
    constexpr UiRect(const float x, const float y, const float width, const float height) noexcept
        : X(x), Y(y), Width(width), Height(height) {}
    UiRect(const Engine::Vector2& position, const Engine::Vector2& size) noexcept
        : UiRect(position.x, position.y, size.x, size.y) {}

    Engine::Vector2 Position() const noexcept { return {X, Y}; }
    Engine::Vector2 Size() const noexcept { return {Width, Height}; }
    Engine::Vector2 Center() const noexcept { return {X + Width / 2, Y + Height / 2}; }

    // Same centre, size scaled by the factors.
    UiRect Expand(float normalizedAmountX, float normalizedAmountY) const noexcept;
    UiRect Expand(const float normalizedAmount) const noexcept { return Expand(normalizedAmount, normalizedAmount); }

    bool operator==(const UiRect& other) const noexcept = default;
    std::int32_t GetHashCode() const noexcept;
    // "(X={0}, Y={1}, Width={2}); Height={3}".
    std::string ToString() const;
};

// Encloses points and rectangles; ToRect of a calculator that saw nothing is an
// InvalidOperationException.
class UiRectCalculator {
public:
    void Encapsulate(const Engine::Vector2& point) noexcept;
    void Encapsulate(const UiRect& rect) noexcept;
    UiRect ToRect() const;
    bool IsInitialized() const noexcept { return isInitialized_; }

private:
    bool isInitialized_ = false;
    float minX_ = 0.0f;
    float minY_ = 0.0f;
    float maxX_ = 0.0f;
    float maxY_ = 0.0f;
};

struct MathHelper {
    static constexpr double DegreeToRadians = 0.017453292519943295;
    // Turns v by the angle, clockwise for a positive angle when y points up; computed in
    // doubles.
    static Engine::Vector2 Rotate(const Engine::Vector2& v, float degrees) noexcept;
};

struct RotatedRect2D {
    Engine::Vector2 Center{0.0f};
    Engine::Vector2 Size{0.0f};
    float Rotation = 0.0f;  // degrees

    RotatedRect2D() = default;
    RotatedRect2D(const Engine::Vector2& center, const Engine::Vector2& size, const float rotation)
        : Center(center), Size(size), Rotation(rotation) {}
    // Edges count as inside.
    bool ContainsPoint(const Engine::Vector2& position) const noexcept;
};

}  // namespace Vesk::Shared::EngineCommon
