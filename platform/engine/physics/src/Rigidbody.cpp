/*
 * Passes each read and write of a rigid body either to its Bullet body or to values kept until
 * that body exists. While proxy_ is null, velocities and forces collect in the pending fields, and
 * ApplyPendingForces replays the forces once the body is built. The constructor registers with
 * PhysicsWorld and destruction unregisters. Kinematic bodies ignore forces and velocities and move
 * through MovePosition and MoveRotation, which teleport other bodies instead.
 */
#include "Engine/Rigidbody.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "PhysicsWorld.hpp"

namespace Engine {

using Detail::FromBt;
using Detail::PhysicsWorld;
using Detail::ToBt;

namespace {

// Bullet treats a mass of 0 as a static body, so SetMass keeps the mass just above it.
constexpr float kMinimumMass = 1.0e-7f;

// World-space inertia tensor times a vector (for torques given as angular accelerations).
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btVector3& inverse = body.getInvInertiaDiagLocal();
    // Bullet stores the inverse of the inertia, and 0 there means the axis cannot turn. Such an
    // axis gives 0 instead of a division by zero: (0.5, 0, 0.25) becomes (2, 0, 4).
    const btVector3 local(inverse.x() != 0.0f ? 1.0f / inverse.x() : 0.0f,
                          inverse.y() != 0.0f ? 1.0f / inverse.y() : 0.0f,
                          inverse.z() != 0.0f ? 1.0f / inverse.z() : 0.0f);
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // Read from right to left: into the body's axes, scaled per axis, then back to world space.
    // The transpose of a rotation is its inverse.
    return basis * (local * (basis.transpose() * v));
}

}  // namespace

Rigidbody::Rigidbody() { PhysicsWorld::Get().Register(*this); }

Rigidbody::~Rigidbody() {
    if (registered_) {
        attached_ = false;
        PhysicsWorld::Get().Unregister(*this);
    }
}

void Rigidbody::OnMarkedDestroyed() { PhysicsWorld::Get().Unregister(*this); }

// Stores the clamped mass and updates a built dynamic body at once. For a kinematic body only
// mass_ changes.
void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, kMinimumMass);
    if (proxy_ != nullptr && !isKinematic_) {
        btRigidBody& body = *proxy_->body;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // Without colliders the inertia stays zero, which Bullet takes as a body that torques
        // cannot turn.
        if (!proxy_->owner.colliders.empty()) {
            body.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        }
        body.setMassProps(mass_, inertia);
        // setMassProps changes only the local inertia, so the world-space tensor has to be
        // refreshed after it.
        body.updateInertiaTensor();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    // The rebuilt body starts at rest from the Transform, which holds the body's pose.
    pendingVelocity_ = Vector3(0.0f);
    pendingAngularVelocity_ = Vector3(0.0f);
    pending_ = PendingForces{};
    // The Bullet body is stopped before Rebuild runs, so it holds no old motion that could carry
    // over.
    if (proxy_ != nullptr) {
        proxy_->body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        proxy_->body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (registered_ && attached_) {
        PhysicsWorld::Get().Rebuild(gameObject());
    }
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) {
        return;
    }
    useGravity_ = use;
    if (proxy_ != nullptr) {
        btRigidBody& body = *proxy_->body;
        // The flag keeps the world from handing its gravity to the body, but the body also holds
        // its own copy, so both change together. Waking it matters because a sleeping body would
        // go on hanging in place.
        if (use) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(PhysicsWorld::Get().gravity()));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        body.activate(true);
    }
}

Vector3 Rigidbody::velocity() const {
    return proxy_ != nullptr ? FromBt(proxy_->body->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (isKinematic_) {
        return;
    }
    if (proxy_ == nullptr) {
        pendingVelocity_ = velocity;
        return;
    }
    proxy_->body->setLinearVelocity(ToBt(velocity));
    proxy_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return proxy_ != nullptr ? FromBt(proxy_->body->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (isKinematic_) {
        return;
    }
    if (proxy_ == nullptr) {
        pendingAngularVelocity_ = velocity;
        return;
    }
    proxy_->body->setAngularVelocity(ToBt(velocity));
    proxy_->body->activate(true);
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag would speed the body up, so it is clamped to 0.
    drag_ = std::max(drag, 0.0f);
    PhysicsWorld::Get().ApplyDamping(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    PhysicsWorld::Get().ApplyDamping(*this);
}

// Reads the Bullet body's pose once there is one and the Transform before that, so SetPosition and
// SetRotation can keep the other half of the pose in either case.
Vector3 Rigidbody::position() const {
    return proxy_ != nullptr ? FromBt(proxy_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return proxy_ != nullptr ? FromBt(proxy_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& position) { PhysicsWorld::Get().Teleport(*this, position, rotation()); }

void Rigidbody::SetRotation(const Quaternion& rotation) {
    PhysicsWorld::Get().Teleport(*this, position(), rotation);
}

// On a built body, Force and Acceleration add up until the step consumes them, while Impulse and
// VelocityChange alter the velocity at once.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (proxy_ == nullptr) {
        // Not in the world yet: velocity changes are kept as velocity, the rest until
        // the body is built (an impulse then meets the body's mass at that time).
        switch (mode) {
            case ForceMode::Force:
                pending_.force += force;
                break;
            case ForceMode::Acceleration:
                pending_.acceleration += force;
                break;
            case ForceMode::Impulse:
                pending_.impulse += force;
                break;
            case ForceMode::VelocityChange:
                pendingVelocity_ += force;
                break;
        }
        return;
    }
    btRigidBody& body = *proxy_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so it is multiplied in first: with mass 4, an
            // acceleration of 3 becomes a force of 12 and still gives 3. VelocityChange does the
            // same with an impulse.
            body.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic_) {
        return;
    }
    if (proxy_ == nullptr) {
        switch (mode) {
            case ForceMode::Force:
                pending_.torque += torque;
                break;
            case ForceMode::Acceleration:
                pending_.angularAcceleration += torque;
                break;
            case ForceMode::Impulse:
                pending_.torqueImpulse += torque;
                break;
            case ForceMode::VelocityChange:
                pendingAngularVelocity_ += torque;
                break;
        }
        return;
    }
    btRigidBody& body = *proxy_->body;
    body.activate(true);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // The angular counterpart of multiplying by the mass: Bullet applies the inverse
            // inertia to the torque, which cancels this factor.
            body.applyTorque(InertiaTimes(body, ToBt(torque)));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
            break;
    }
}

void Rigidbody::ApplyPendingForces() {
    // Taken and cleared before replaying, because AddForce and AddTorque write to pending_ again
    // while proxy_ is null, and clearing afterwards would lose that. Zero entries are skipped, so
    // they do not wake the body.
    const PendingForces pending = pending_;
    pending_ = PendingForces{};
    const Vector3 zero(0.0f);
    if (pending.force != zero) {
        AddForce(pending.force, ForceMode::Force);
    }
    if (pending.acceleration != zero) {
        AddForce(pending.acceleration, ForceMode::Acceleration);
    }
    if (pending.impulse != zero) {
        AddForce(pending.impulse, ForceMode::Impulse);
    }
    if (pending.torque != zero) {
        AddTorque(pending.torque, ForceMode::Force);
    }
    if (pending.angularAcceleration != zero) {
        AddTorque(pending.angularAcceleration, ForceMode::Acceleration);
    }
    if (pending.torqueImpulse != zero) {
        AddTorque(pending.torqueImpulse, ForceMode::Impulse);
    }
}

// A built kinematic body only records the target here, and a second call before it is used
// replaces the first. Any other body jumps there at once.
void Rigidbody::MovePosition(const Vector3& position) {
    if (!isKinematic_ || proxy_ == nullptr) {
        PhysicsWorld::Get().Teleport(*this, position, rotation());
        return;
    }
    proxy_->hasMovePosition = true;
    proxy_->movePosition = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!isKinematic_ || proxy_ == nullptr) {
        PhysicsWorld::Get().Teleport(*this, position(), rotation);
        return;
    }
    proxy_->hasMoveRotation = true;
    proxy_->moveRotation = rotation;
}

bool Rigidbody::IsSleeping() const {
    return proxy_ != nullptr && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (proxy_ != nullptr) {
        proxy_->body->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (proxy_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& body = *proxy_->body;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body.setActivationState(ISLAND_SLEEPING);
}

}  // namespace Engine
