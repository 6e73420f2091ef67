#pragma once
// An axis-aligned rectangle: position is its minimum corner (bottom-left with y up).
#include <glm/glm.hpp>

namespace Engine::UI {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(const float px, const float py, const float w, const float h)
        : x(px), y(py), width(w), height(h) {}

    static constexpr Rect MinMaxRect(const float xMin, const float yMin, const float xMax,
                                     const float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so a click on the border of a button hits it.
    bool Contains(const glm::vec2& point) const {
        return point.x >= xMin() && point.x <= xMax() && point.y >= yMin() && point.y <= yMax();
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine::UI
