#pragma once
// Rigidbody: puts its object under the physics simulation. The object's solid
// colliders form the body. Between steps the object's Transform and the body stay in
// step both ways: moving the Transform teleports the body before the next step, and
// after each step a moving body writes its pose back to the Transform.
//
// A kinematic body is moved only by code (Transform, MovePosition, MoveRotation); it
// pushes dynamic bodies but no force, gravity or contact moves it.
#include "Engine/Component.hpp"
#include "Engine/ForceMode.hpp"
#include "Engine/Math.hpp"

namespace Engine {

namespace Detail {
class PhysicsWorld;
struct BodyProxy;
}  // namespace Detail

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const noexcept { return mass_; }
    // Masses of 0 or less are raised to a small positive mass.
    void SetMass(float mass);

    bool isKinematic() const noexcept { return isKinematic_; }
    // Switching keeps the body where it is; a body made kinematic loses its velocity.
    void SetIsKinematic(bool kinematic);

    bool useGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool use);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& velocity);

    // Linear and angular drag: the fraction of velocity lost per second (0: none).
    float drag() const noexcept { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const noexcept { return angularDrag_; }
    void SetAngularDrag(float drag);

    // The body's pose; setting it teleports the body and its Transform.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);

    // Forces and torques (world space) for dynamic bodies; a kinematic body ignores them.
    // Impulse and VelocityChange change the velocity at once; Force and Acceleration act
    // over the next step. Any of them wakes the body. Given before the body is in the
    // world (the frame it was added, or while its object is inactive), every mode is kept
    // and acts from the body's first step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies move to the target during the next step, pushing what they meet;
    // a dynamic body is teleported there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

protected:
    void OnMarkedDestroyed() override;

private:
    friend class Detail::PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool registered_ = false;
    bool attached_ = false;  // the world has seen it on its object
    // Forces, impulses and torques given while the body is not in the world (velocity
    // changes go straight to the pending velocities).
    struct PendingForces {
        Vector3 force{0.0f};
        Vector3 acceleration{0.0f};
        Vector3 impulse{0.0f};
        Vector3 torque{0.0f};
        Vector3 angularAcceleration{0.0f};
        Vector3 torqueImpulse{0.0f};
    };
    // Called by the world right after it built the body.
    void ApplyPendingForces();

    // Kept while the body is not in the world (no object yet, inactive, being rebuilt).
    Vector3 pendingVelocity_{0.0f};
    Vector3 pendingAngularVelocity_{0.0f};
    PendingForces pending_;
    Detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace Engine
