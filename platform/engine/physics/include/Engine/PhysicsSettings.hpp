#pragma once
// What every body and collider of the world takes unless it says otherwise: surface
// friction and when a body goes to sleep. A sleeping body costs almost nothing until
// something touches or pushes it; bodies that touch sleep together, once every one of
// them has stayed under both speed thresholds for sleepTime seconds.
namespace Engine {

struct PhysicsSettings {
    float friction = 0.6f;         // sliding friction of every collider (0: ice)
    float rollingFriction = 0.05f;  // resistance to rolling and spinning, so round pieces come to rest
    float sleepLinearVelocity = 0.8f;   // metres per second
    float sleepAngularVelocity = 1.0f;  // radians per second
    float sleepTime = 2.0f;             // seconds
};

}  // namespace Engine
