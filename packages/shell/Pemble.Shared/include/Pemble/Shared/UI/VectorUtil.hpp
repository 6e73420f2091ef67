#pragma once
// Random positions around a centre, from the engine's global random generator.
// Angles are in degrees.
#include <Engine/Math.hpp>

namespace Pemble::Shared {

class VectorUtil {
public:
    static Engine::Vector3 GetCirclePosition(const Engine::Vector3& center, float radius);
    static Engine::Vector3 GetCircleEdgeAnglePosition(const Engine::Vector3& center, float radius, float angle,
                                                      float directionAngle = 0.0f);
    // A point uniform over the ellipse with half-axes `size`, rotated by `angle`.
    static Engine::Vector3 GetOvalPosition(const Engine::Vector3& center, const Engine::Vector2& size, float angle = 0.0f);
    // The remainder of angle / 360 with the sign of the angle (-370 gives -10).
    static float ClampAngle(float angle);
};

}  // namespace Pemble::Shared
