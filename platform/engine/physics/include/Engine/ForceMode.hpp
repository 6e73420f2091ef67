#pragma once
namespace Engine {

// How Rigidbody::AddForce and AddTorque use their vector.
//   Force:          a force (N) over the next step; depends on mass.
//   Acceleration:   an acceleration over the next step; ignores mass.
//   Impulse:        an impulse (N·s), applied at once: velocity changes by J / m.
//   VelocityChange: a velocity change, applied at once; ignores mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query sees trigger colliders: UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace Engine
