#pragma once
#include "Engine/Math.hpp"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// One hit of a ray or sphere cast. The pointers are valid for the current frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr for a static one
    Transform* transform = nullptr;  // the body's transform, else the collider's
    Vector3 point{0.0f};             // world-space contact point
    Vector3 normal{0.0f};            // surface normal at the point
    float distance = 0.0f;           // along the cast, from its origin
};

}  // namespace Engine
