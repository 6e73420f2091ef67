#pragma once
// Rect: an axis-aligned rectangle; (x, y) is its minimum corner (bottom-left with y up).
//
// Two edge rules, named at the call site:
//   Contains          - half-open [min, max): rectangles that share an edge never both
//                       hold a point on it (pixel grids, viewports, tiling).
//   ContainsInclusive - closed [min, max]: a point on the border is inside (UI hit
//                       tests, so a tap on a button's edge still hits it).
#include "Engine/Math.hpp"

namespace Engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(const float px, const float py, const float w, const float h) : x(px), y(py), width(w), height(h) {}

    static constexpr Rect MinMaxRect(const float xMin, const float yMin, const float xMax, const float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Minimum edges in, maximum edges out.
    constexpr bool Contains(const Vector2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    // Every edge in.
    constexpr bool ContainsInclusive(const Vector2& p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
