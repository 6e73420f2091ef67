#pragma once
// The engine's maths types and conventions.
//
// Space is left-handed with +Y up, +X right and +Z forward (the way a camera looks
// by default). Rotations are unit quaternions; Euler angles are in degrees and are
// applied Z first, then X, then Y (roll, pitch, yaw), so Euler(0, 90, 0) turns
// +Z forward into +X. Nothing here depends on glm's handedness switches; renderers
// use the explicit left-handed glm functions (lookAtLH, perspectiveLH).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Math {

inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};

// The identity rotation (glm's quat default constructor leaves it uninitialised).
inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of Euler.
Vector3 EulerAngles(const Quaternion& rotation);

// Rotation of `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Rotation that looks along `forward` with `up` as close to the up direction as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up);

}  // namespace Math
}  // namespace Engine
