#pragma once
// A half-line: an origin and a unit direction.
#include "Engine/Math.hpp"

namespace Engine {

struct Ray {
    Ray() = default;
    // The direction is normalised; a zero direction stays zero.
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(glm::length(direction_) > 0.0f ? glm::normalize(direction_) : direction_) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Engine
