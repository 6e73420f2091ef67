/*
 * Runs Rigidbody and Collider components on a Bullet dynamics world and turns trigger overlaps
 * into callbacks on scripts. Registered components wait in a pending list until Flush, which
 * builds per GameObject: a body absorbs its object's solid colliders, while triggers and bodiless
 * colliders get collision objects of their own. A step flushes, pulls in Transforms, simulates,
 * writes poses back, moves followers and dispatches triggers, in that order. The synced pose kept
 * in each proxy shows whether a Transform was moved from outside since then. Bullet objects point
 * back to a PhysicsOwner, which pair filtering and trigger collection read.
 */
#include "PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "Engine/Behaviour.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"

namespace Engine::Detail {

namespace {

// Queries read layer and trigger straight from the broadphase proxy (the pair filter
// below replaces Bullet's own use of these fields): group = the layer's bit,
// mask = kTriggerBit for a trigger.
constexpr int kTriggerBit = 1;
// The shift is unsigned because layer 31 lands in the sign bit. Layer 3 gives 8; valid layers are
// 0 to 31.
int LayerBits(int layer) { return static_cast<int>(1u << layer); }

// The user pointer is set by BuildBody and BuildColliderObject to the owner inside the proxy, so
// it is valid just as long as that proxy.
PhysicsOwner* OwnerOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsOwner*>(object->getUserPointer()) : nullptr;
}

// The world pose, read straight from the local values for a root object (the common
// case for bodies) to keep the per-step sync cheap.
void WorldPose(const Transform& transform, Vector3& position, Quaternion& rotation) {
    if (transform.parent() == nullptr) {
        position = transform.localPosition();
        rotation = transform.localRotation();
    } else {
        position = transform.position();
        rotation = transform.rotation();
    }
}

// The world scale shapes are built at, read straight from the local scale for a root.
Vector3 AbsScale(const Transform& transform) {
    // A mirrored axis counts by its size: -2 builds like 2, and flipping the sign alone does not
    // trip the scale check in SyncFromTransforms.
    return glm::abs(transform.parent() == nullptr ? transform.localScale() : transform.lossyScale());
}

// Bullet's damping keeps (1 - d)^dt of the velocity per step; drag keeps 1 - drag * dt.
float DragToDamping(float drag, float step) {
    // A zero step would also divide by zero in the exponent below.
    if (drag <= 0.0f || step <= 0.0f) {
        return 0.0f;
    }
    // Solves (1 - d)^step = kept for d. With drag 2 and step 0.02, kept is 0.96, and 0.96^50 is
    // about 0.13, so d is about 0.87; Bullet then keeps 0.13^0.02 = 0.96 of the velocity in that
    // step.
    const float kept = 1.0f - drag * step;
    // Drag strong enough to stop the body within one step, such as 60 at 0.02, becomes full
    // damping. A negative base in pow could yield NaN.
    if (kept <= 0.0f) {
        return 1.0f;
    }
    return std::clamp(1.0f - std::pow(kept, 1.0f / step), 0.0f, 1.0f);
}

// Removes the first match and keeps the order of the rest; an absent item is ignored.
template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components torn down at exit still unregister from it.
    static PhysicsWorld* const world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet holds plain pointers to these parts, so each is made before the one that takes it,
    // and all of them must outlive world_.
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBt(gravity_));
    gDeactivationTime = settings_.sleepTime;
    // Sleeping and static objects keep their boxes; moved ones are updated explicitly.
    world_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(this);
    // Bullet takes a plain function pointer here, so NearCallback finds its way back to this
    // object through Get().
    dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
    RegisterSystem(*this, 200);
}

PhysicsWorld::~PhysicsWorld() { Clear(); }

// --- Registration ---

void PhysicsWorld::Register(Rigidbody& body) {
    // Nothing is built yet. Waiting for Flush lets several components added to one object share a
    // single rebuild.
    body.registered_ = true;
    bodies_.push_back(&body);
    pending_.emplace_back(&body);
}

void PhysicsWorld::Register(Collider& collider) {
    collider.registered_ = true;
    // The running number gives colliders a stable sort key, which orders trigger pairs
    // independently of memory addresses.
    collider.order_ = nextOrder_++;
    colliders_.push_back(&collider);
    pending_.emplace_back(&collider);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    // Makes a second call, or one that comes after Clear, do nothing.
    if (!body.registered_) {
        return;
    }
    // Cleared before the rebuild so that Rebuild skips this body even if GetComponent still finds
    // it. The object's solid colliders then come back as static objects of their own.
    body.registered_ = false;
    EraseOne(bodies_, &body);
    RemoveBody(body);
    // attached_ is set by Flush; a body that was never flushed has built nothing that needs
    // replacing.
    if (body.attached_ && body.gameObject().IsAlive()) {
        Rebuild(body.gameObject());
    }
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (!collider.registered_) {
        return;
    }
    collider.registered_ = false;
    EraseOne(colliders_, &collider);
    // Read before RemoveCollider clears it. A collider that was part of a body leaves its shape
    // inside that body, so the whole object must be rebuilt; one with its own collision object,
    // such as a trigger, needs just the removal.
    Rigidbody* const body = collider.body_;
    RemoveCollider(collider);
    if (body != nullptr && collider.attached_ && collider.gameObject().IsAlive()) {
        Rebuild(collider.gameObject());
    }
}

void PhysicsWorld::Flush() {
    if (pending_.empty()) {
        // A changed layer matrix has to be applied even when no component is waiting.
        if (matrixChanged_) {
            RefilterAll();
        }
        return;
    }
    scratchObjects_.clear();
    for (const Ref<Component>& ref : pending_) {
        Component* const component = ref.Get();
        // The component was destroyed between Register and this flush.
        if (component == nullptr) {
            continue;
        }
        if (auto* const body = dynamic_cast<Rigidbody*>(component)) {
            body->attached_ = true;
        } else if (auto* const collider = dynamic_cast<Collider*>(component)) {
            collider->attached_ = true;
        }
        GameObject* const object = &component->gameObject();
        // An object with a body and two colliders has three entries here but is rebuilt once.
        if (std::find(scratchObjects_.begin(), scratchObjects_.end(), object) == scratchObjects_.end()) {
            scratchObjects_.push_back(object);
        }
    }
    pending_.clear();
    for (GameObject* object : scratchObjects_) {
        Rebuild(*object);
    }
    if (matrixChanged_) {
        RefilterAll();
    }
}

// --- Building ---

void PhysicsWorld::Rebuild(GameObject& object) {
    // Tears down whatever the object has and builds it again from the current component values.
    // Components that are no longer registered are left out, since lookups on the object may still
    // return them.
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    if (object.IsAlive()) {
        body = object.GetComponent<Rigidbody>();
        if (body != nullptr && !body->registered_) {
            body = nullptr;
        }
        colliders = object.GetComponents<Collider>();
        std::erase_if(colliders, [](const Collider* c) { return !c->registered_; });
    }
    if (body != nullptr) {
        RemoveBody(*body);
    }
    for (Collider* collider : colliders) {
        RemoveCollider(*collider);
    }
    // An inactive object stays out of the world. SyncFromTransforms notices when it becomes active
    // again and marks it for another rebuild.
    if (!object.IsAlive() || !object.activeInHierarchy()) {
        return;
    }
    // Solid colliders merge into the body, but triggers stay apart: the no-contact-response flag
    // applies to a whole Bullet object and would switch off the solid parts too.
    std::vector<Collider*> solids;
    for (Collider* collider : colliders) {
        if (collider->enabled_ && !collider->isTrigger_) {
            solids.push_back(collider);
        }
    }
    if (body != nullptr) {
        BuildBody(*body, solids);
    } else {
        for (Collider* collider : solids) {
            BuildColliderObject(*collider, nullptr);
        }
    }
    for (Collider* collider : colliders) {
        if (collider->enabled_ && collider->isTrigger_) {
            BuildColliderObject(*collider, body);
        }
    }
}

void PhysicsWorld::BuildColliderShape(const Collider& collider, ShapeBundle& bundle, const Vector3& scale,
                                      bool dynamicBody) {
    if (auto* const mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        // Bullet's concave triangle meshes are not meant for moving dynamic bodies, so the hull is
        // used there. The flag is set before BuildShape runs and drops back to false on a
        // kinematic or static rebuild, and the warning appears when it turns on, not at each
        // rebuild.
        const bool force = dynamicBody && !mesh->convex_;
        if (force && !mesh->forceConvex_) {
            Debug::LogWarning("A concave MeshCollider on a dynamic Rigidbody is used as its convex hull.", mesh);
        }
        const_cast<MeshCollider*>(mesh)->forceConvex_ = force;
    }
    collider.BuildShape(bundle, scale);
}

void PhysicsWorld::BuildBody(Rigidbody& body, const std::vector<Collider*>& solids) {
    auto proxy = std::make_unique<BodyProxy>();
    Transform& transform = body.transform();
    const Vector3 scale = AbsScale(transform);
    proxy->builtScale = scale;
    const bool dynamic = !body.isKinematic_;

    // A single collider centred on the Transform can be the body's shape directly. Any other case
    // needs a compound, because the body's origin must stay at the Transform's origin; a body
    // without solids gets an empty compound.
    if (solids.size() == 1 && solids.front()->shapeCenter() == Vector3(0.0f)) {
        BuildColliderShape(*solids.front(), proxy->shape, scale, dynamic);
        // Minus one means there is no compound child to look up, so BoundsOf uses the whole shape.
        solids.front()->childIndex_ = -1;
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (std::size_t i = 0; i < solids.size(); ++i) {
            ShapeBundle part;
            BuildColliderShape(*solids[i], part, scale, dynamic);
            btTransform local;
            local.setIdentity();
            // The centre is in unscaled local units: a centre of (0, 1, 0) at scale 2 puts the
            // child at (0, 2, 0).
            local.setOrigin(ToBt(solids[i]->shapeCenter() * scale));
            compound->addChildShape(local, part.shape.get());
            // The compound stores plain pointers to its children, so the part shapes are kept
            // alive in the same bundle.
            proxy->shape.parts.push_back(std::move(part));
            // The child index equals the position in solids, which is also the order of
            // owner.colliders below.
            solids[i]->childIndex_ = static_cast<int>(i);
        }
        proxy->shape.shape = std::move(compound);
        proxy->compound = true;
    }

    // Bullet treats zero mass as immovable by forces, which a kinematic body requires.
    const float mass = dynamic ? body.mass_ : 0.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Without solids the inertia stays zero, which Bullet reads as infinite: the body can move,
    // but torques do not turn it.
    if (dynamic && !solids.empty()) {
        proxy->shape.shape->calculateLocalInertia(mass, inertia);
    }
    const Vector3 position = transform.position();
    const Quaternion rotation = transform.rotation();
    // No motion state is given; SyncBody and WriteBackTransforms carry the poses in both
    // directions instead.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy->shape.shape.get(), inertia);
    info.m_startWorldTransform = ToBt(position, rotation);
    info.m_friction = settings_.friction;
    info.m_rollingFriction = settings_.rollingFriction;
    info.m_spinningFriction = settings_.rollingFriction;
    info.m_linearSleepingThreshold = settings_.sleepLinearVelocity;
    info.m_angularSleepingThreshold = settings_.sleepAngularVelocity;
    proxy->body = std::make_unique<btRigidBody>(info);
    btRigidBody& rigid = *proxy->body;
    if (!dynamic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved from outside, so it must not fall asleep and miss a move.
        rigid.setActivationState(DISABLE_DEACTIVATION);
    }
    if (!body.useGravity_) {
        // The flag keeps addRigidBody from handing the world's gravity to this body when it is
        // added below.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (dynamic) {
        // These hold velocities saved by RemoveBody, so a rebuild does not stop a moving body.
        rigid.setLinearVelocity(ToBt(body.pendingVelocity_));
        rigid.setAngularVelocity(ToBt(body.pendingAngularVelocity_));
    }
    // Cleared for kinematic bodies too, so that an old velocity does not surface if the body later
    // becomes dynamic.
    body.pendingVelocity_ = Vector3(0.0f);
    body.pendingAngularVelocity_ = Vector3(0.0f);

    proxy->owner.rigidbody = &body;
    proxy->owner.colliders = solids;
    proxy->owner.order = solids.empty() ? nextOrder_++ : solids.front()->order_;
    proxy->owner.layer = body.gameObject().layer();
    proxy->owner.moving = true;
    proxy->owner.dynamic = dynamic;
    rigid.setUserPointer(&proxy->owner);
    proxy->syncedPosition = position;
    proxy->syncedRotation = rotation;

    for (Collider* collider : solids) {
        collider->built_ = true;
        collider->body_ = &body;
    }
    // Ownership passes to the component as a plain pointer, and RemoveBody deletes it. The local
    // proxy is null from here on, and ApplyDamping needs body.proxy_ to be set.
    body.proxy_ = proxy.release();
    ApplyDamping(body);
    // Adding can ask needBroadphaseCollision about overlaps at once, and a pair without an owner
    // is refused, so the owner had to be complete first. The zero mask marks a non-trigger for
    // queries; it does not block pairs.
    world_->addRigidBody(&rigid, LayerBits(body.proxy_->owner.layer), 0);
    if (dynamic) {
        body.ApplyPendingForces();
    }
}

void PhysicsWorld::BuildColliderObject(Collider& collider, Rigidbody* follow) {
    auto proxy = std::make_unique<ColliderProxy>();
    const Transform& transform = collider.transform();
    const Vector3 scale = AbsScale(transform);
    BuildColliderShape(collider, proxy->shape, scale, false);
    proxy->builtScale = scale;
    // The scaled centre is kept so that later syncs need just the Transform's pose and not the
    // collider.
    proxy->offset = collider.shapeCenter() * scale;
    proxy->follow = follow;

    proxy->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *proxy->object;
    object.setCollisionShape(proxy->shape.shape.get());
    object.setFriction(settings_.friction);
    object.setRollingFriction(settings_.rollingFriction);
    object.setSpinningFriction(settings_.rollingFriction);
    int flags = object.getCollisionFlags();
    if (collider.isTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // Followers count as kinematic because FollowBodies moves them after each step; the others are
    // static and change pose when their Transform does.
    flags |= follow != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    if (collider.isTrigger_) {
        // Bullet skips a pair when neither object is active. Keeping triggers awake lets Stay go
        // on for a body that has fallen asleep inside one.
        object.setActivationState(DISABLE_DEACTIVATION);
    }

    proxy->owner.rigidbody = follow;
    proxy->owner.colliders = {&collider};
    proxy->owner.order = collider.order_;
    proxy->owner.layer = collider.gameObject().layer();
    proxy->owner.trigger = collider.isTrigger_;
    proxy->owner.moving = follow != nullptr;
    proxy->owner.dynamic = follow != nullptr && !follow->isKinematic_;
    object.setUserPointer(&proxy->owner);

    // The reference keeps the proxy reachable after release() empties the unique_ptr;
    // RemoveCollider deletes it later.
    ColliderProxy& placed = *proxy;
    collider.proxy_ = proxy.release();
    triggerCount_ += collider.isTrigger_ ? 1 : 0;
    collider.built_ = true;
    placed.syncedPosition = transform.position();
    placed.syncedRotation = transform.rotation();
    // The offset turns with the object: at (1, 0, 0), turned 90 degrees about Y, an offset of (0,
    // 0, 2) puts the shape at (3, 0, 0).
    const btTransform pose = ToBt(placed.syncedPosition, placed.syncedRotation) *
                             btTransform(btQuaternion::getIdentity(), ToBt(placed.offset));
    object.setWorldTransform(pose);
    object.setInterpolationWorldTransform(pose);
    world_->addCollisionObject(&object, LayerBits(placed.owner.layer), collider.isTrigger_ ? kTriggerBit : 0);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyProxy* const proxy = body.proxy_;
    if (proxy == nullptr) {
        return;
    }
    if (!body.isKinematic_) {
        // What the body carries into its rebuilt self: velocities, and the forces and
        // torques given since the last step, which Bullet would apply in the next one.
        body.pendingVelocity_ = FromBt(proxy->body->getLinearVelocity());
        body.pendingAngularVelocity_ = FromBt(proxy->body->getAngularVelocity());
        body.pending_.force += FromBt(proxy->body->getTotalForce());
        body.pending_.torque += FromBt(proxy->body->getTotalTorque());
    }
    // Colliders outlive the body's proxy, so their links to it are cut before it is deleted.
    // Marking them unbuilt also lets the next sync see that they need an object again.
    for (Collider* collider : proxy->owner.colliders) {
        if (collider == nullptr) {
            continue;  // already gone
        }
        collider->built_ = false;
        collider->body_ = nullptr;
        collider->childIndex_ = -1;
    }
    // The world holds a plain pointer to the body, so it must let go before the proxy is deleted.
    world_->removeRigidBody(proxy->body.get());
    body.proxy_ = nullptr;
    delete proxy;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.body_ != nullptr) {
        // A part of a body: scrub it so queries stop reporting it until the rebuild.
        if (BodyProxy* const proxy = collider.body_->proxy_) {
            for (Collider*& part : proxy->owner.colliders) {
                if (part == &collider) {
                    part = nullptr;
                }
            }
        }
        collider.body_ = nullptr;
        collider.childIndex_ = -1;
    }
    collider.built_ = false;
    ColliderProxy* const proxy = collider.proxy_;
    if (proxy == nullptr) {
        return;
    }
    world_->removeCollisionObject(proxy->object.get());
    // Counts by what the proxy was built as, since isTrigger_ may have changed in the meantime and
    // would unbalance the total.
    triggerCount_ -= proxy->owner.trigger ? 1 : 0;
    collider.proxy_ = nullptr;
    delete proxy;
}

// --- Filtering ---

bool PhysicsWorld::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsOwner* const a = OwnerOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsOwner* const b = OwnerOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Parts of one body never meet each other.
    if (a->rigidbody != nullptr && a->rigidbody == b->rigidbody) {
        return false;
    }
    // One lookup is enough because IgnoreLayerCollision writes both rows.
    if (((ignoreMatrix_[a->layer] >> b->layer) & 1u) != 0) {
        return false;
    }
    // Something must move, and without a dynamic body only triggers have anything to report.
    if (!a->moving && !b->moving) {
        return false;
    }
    // A kinematic body against a static floor is refused here, while the same body against a
    // static trigger passes.
    return a->dynamic || b->dynamic || a->trigger || b->trigger;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Both rows are written to keep the matrix symmetric: ignoring layers 2 and 5 sets bit 5 in
    // row 2 and bit 2 in row 5. Layers must be 0 to 31.
    const std::uint32_t bitA = 1u << a;
    const std::uint32_t bitB = 1u << b;
    if (ignore) {
        ignoreMatrix_[a] |= bitB;
        ignoreMatrix_[b] |= bitA;
    } else {
        ignoreMatrix_[a] &= ~bitB;
        ignoreMatrix_[b] &= ~bitA;
    }
    // Flush applies the change later, so a run of calls costs one refilter pass.
    matrixChanged_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return ((ignoreMatrix_[a] >> b) & 1u) != 0; }

// The pair cache only asks the filter when a pair first appears: re-adding every object
// makes the new matrix apply to pairs that already overlap.
void PhysicsWorld::RefilterAll() {
    matrixChanged_ = false;
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    struct Entry {
        btCollisionObject* object;
        int group;
        int mask;
    };
    // The list is copied first because removal reorders Bullet's array and destroys the broadphase
    // proxy that holds the group and mask.
    std::vector<Entry> all;
    all.reserve(static_cast<std::size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* const proxy = objects[i]->getBroadphaseHandle();
        all.push_back(Entry{objects[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    for (const Entry& entry : all) {
        // Rigid bodies go through their own calls because the dynamics world keeps a separate list
        // of them.
        if (auto* const rigid = btRigidBody::upcast(entry.object)) {
            world_->removeRigidBody(rigid);
        } else {
            world_->removeCollisionObject(entry.object);
        }
    }
    for (const Entry& entry : all) {
        if (auto* const rigid = btRigidBody::upcast(entry.object)) {
            world_->addRigidBody(rigid, entry.group, entry.mask);
        } else {
            world_->addCollisionObject(entry.object, entry.group, entry.mask);
        }
    }
}

bool PhysicsWorld::QuerySees(const btBroadphaseProxy& proxy, std::int32_t mask, bool hitTriggers) {
    // The query mask has one bit per layer: an object on layer 3 has group 8, so a mask of 9 sees
    // it and a mask of 1 does not.
    if ((proxy.m_collisionFilterGroup & mask) == 0) {
        return false;
    }
    return hitTriggers || (proxy.m_collisionFilterMask & kTriggerBit) == 0;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    settings_ = settings;
    // Bullet keeps the time to sleep in one global; this world is the only one.
    gDeactivationTime = settings.sleepTime;
    const auto surface = [&settings](btCollisionObject& object) {
        object.setFriction(settings.friction);
        object.setRollingFriction(settings.rollingFriction);
        object.setSpinningFriction(settings.rollingFriction);
    };
    // Objects built later read settings_ themselves; these loops bring the ones already built up
    // to date.
    for (Rigidbody* body : bodies_) {
        if (body->proxy_ != nullptr) {
            btRigidBody& rigid = *body->proxy_->body;
            surface(rigid);
            rigid.setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
        }
    }
    for (Collider* collider : colliders_) {
        if (collider->proxy_ != nullptr) {
            surface(*collider->proxy_->object);
        }
    }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bodies copy the world's gravity when added; give the new one to those already in.
    for (Rigidbody* body : bodies_) {
        if (body->proxy_ != nullptr && body->useGravity_) {
            body->proxy_->body->setGravity(ToBt(gravity));
            // A sleeping body would otherwise hang where it is until something else woke it.
            body->proxy_->body->activate(true);
        }
    }
}

// --- Body state ---

void PhysicsWorld::Teleport(Rigidbody& body, const Vector3& position, const Quaternion& rotation) {
    Transform& transform = body.transform();
    // The Transform is set even when no body is built, since BuildBody takes its start pose from
    // there.
    transform.SetPositionAndRotation(position, rotation);
    BodyProxy* const proxy = body.proxy_;
    if (proxy == nullptr) {
        return;
    }
    const btTransform pose = ToBt(position, rotation);
    proxy->body->setWorldTransform(pose);
    // Setting the interpolation pose as well keeps Bullet from reading the jump of a kinematic
    // body as a very high velocity.
    proxy->body->setInterpolationWorldTransform(pose);
    proxy->body->activate(true);
    world_->updateSingleAabb(proxy->body.get());
    // Read back from the Transform instead of using the arguments: the next sync compares exactly,
    // and a parent's transform can change the last digits.
    proxy->syncedPosition = transform.position();
    proxy->syncedRotation = transform.rotation();
    // A move requested earlier would pull the body away from its new place in the next step.
    proxy->hasMovePosition = false;
    proxy->hasMoveRotation = false;
}

void PhysicsWorld::ApplyDamping(Rigidbody& body) {
    if (body.proxy_ == nullptr) {
        return;
    }
    // Before the first step there is no recorded length yet, so the engine's fixed step stands in.
    const float step = dampingStep_ > 0.0f ? dampingStep_ : Time::fixedDeltaTime();
    body.proxy_->body->setDamping(DragToDamping(body.drag_, step), DragToDamping(body.angularDrag_, step));
}

namespace {

// A shape's box around its collision surface. Bullet's hull shapes cache a local box that
// already holds the margin and add the margin again when they answer: use the cached box.
void SurfaceAabb(const btCollisionShape& shape, const btTransform& pose, btVector3& lo, btVector3& hi) {
    if (shape.getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE) {
        static_cast<const btConvexHullShape&>(shape).getNonvirtualAabb(pose, lo, hi, 0.0f);
    } else {
        shape.getAabb(pose, lo, hi);
    }
}

}  // namespace

Bounds PhysicsWorld::BoundsOf(const Collider& collider) const {
    btVector3 lo(0.0f, 0.0f, 0.0f);
    btVector3 hi(0.0f, 0.0f, 0.0f);
    // The three cases are a collider with its own object, one built into a body, and one that is
    // not built, which gets default bounds.
    if (collider.proxy_ != nullptr) {
        SurfaceAabb(*collider.proxy_->object->getCollisionShape(), collider.proxy_->object->getWorldTransform(), lo, hi);
    } else if (collider.body_ != nullptr && collider.body_->proxy_ != nullptr) {
        const BodyProxy& proxy = *collider.body_->proxy_;
        const btTransform& pose = proxy.body->getWorldTransform();
        // A child's box needs the body's pose followed by the child's own placement. Without a
        // compound the collider is the body's entire shape.
        if (proxy.compound && collider.childIndex_ >= 0) {
            const auto& compound = static_cast<const btCompoundShape&>(*proxy.shape.shape);
            SurfaceAabb(*compound.getChildShape(collider.childIndex_), pose * compound.getChildTransform(collider.childIndex_),
                        lo, hi);
        } else {
            SurfaceAabb(*proxy.shape.shape, pose, lo, hi);
        }
    } else {
        return Bounds{};
    }
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

// --- Stepping ---

void PhysicsWorld::Mark(GameObject& object) {
    if (std::find(scratchObjects_.begin(), scratchObjects_.end(), &object) == scratchObjects_.end()) {
        scratchObjects_.push_back(&object);
    }
}

void PhysicsWorld::SyncStatic(ColliderProxy& proxy, const Transform& transform) {
    Vector3 position;
    Quaternion rotation;
    WorldPose(transform, position, rotation);
    // The comparison is exact, so an object that stays put costs no Bullet work.
    if (position == proxy.syncedPosition && rotation == proxy.syncedRotation) {
        return;
    }
    proxy.syncedPosition = position;
    proxy.syncedRotation = rotation;
    const btTransform pose = ToBt(position, rotation) * btTransform(btQuaternion::getIdentity(), ToBt(proxy.offset));
    proxy.object->setWorldTransform(pose);
    proxy.object->setInterpolationWorldTransform(pose);
    // Bullet does not refresh the boxes of inactive objects during a step, so a moved static
    // object must ask for it.
    world_->updateSingleAabb(proxy.object.get());
}

void PhysicsWorld::SyncBody(const Rigidbody& body, BodyProxy& proxy, const Transform& transform) {
    Vector3 position;
    Quaternion rotation;
    WorldPose(transform, position, rotation);
    const bool moved = position != proxy.syncedPosition || rotation != proxy.syncedRotation;
    btRigidBody& rigid = *proxy.body;
    if (body.isKinematic_) {
        // Without a new pose there is nothing to do; Bullet then derives zero velocity for the
        // body.
        if (!moved && !proxy.hasMovePosition && !proxy.hasMoveRotation) {
            return;
        }
        // The step derives the kinematic velocity from the old pose to this one.
        const Vector3 target = proxy.hasMovePosition ? proxy.movePosition : position;
        const Quaternion turn = proxy.hasMoveRotation ? proxy.moveRotation : rotation;
        rigid.setWorldTransform(ToBt(target, turn));
        // This stores the Transform's own pose and not the requested target. After the step
        // WriteBackTransforms puts the Transform on the target and records the pose again.
        proxy.syncedPosition = position;
        proxy.syncedRotation = rotation;
    } else if (moved) {
        // Moving the Transform teleports the body and wakes it, asleep or not.
        const btTransform pose = ToBt(position, rotation);
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        rigid.activate(true);
        world_->updateSingleAabb(&rigid);
        proxy.syncedPosition = position;
        proxy.syncedRotation = rotation;
    }
}

// One pass over the components: those whose object was deactivated, moved to another
// layer or scaled since the last sync are marked for a rebuild (which places them
// afresh at the new scale), the rest follow their Transforms.
void PhysicsWorld::SyncFromTransforms() {
    scratchObjects_.clear();
    for (Rigidbody* body : bodies_) {
        // Not flushed yet: Flush does the first build.
        if (!body->attached_) {
            continue;
        }
        GameObject& object = body->gameObject();
        BodyProxy* const proxy = body->proxy_;
        const bool wanted = object.activeInHierarchy();
        // Scale is ignored for a body without colliders, as it has no shape that depends on it.
        if (wanted != (proxy != nullptr) || (proxy != nullptr && proxy->owner.layer != object.layer()) ||
            (proxy != nullptr && !proxy->owner.colliders.empty() && AbsScale(object.transform()) != proxy->builtScale)) {
            Mark(object);
        } else if (proxy != nullptr) {
            SyncBody(*body, *proxy, object.transform());
        }
    }
    for (Collider* collider : colliders_) {
        if (!collider->attached_) {
            continue;
        }
        GameObject& object = collider->gameObject();
        ColliderProxy* const proxy = collider->proxy_;
        const bool wanted = collider->enabled_ && object.activeInHierarchy();
        // built_ is compared and not proxy_, because a solid collider inside a body has no proxy
        // of its own yet counts as built.
        if (wanted != collider->built_ || (collider->built_ && collider->shapeOutdated()) ||
            (proxy != nullptr && proxy->owner.layer != object.layer()) ||
            (proxy != nullptr && AbsScale(object.transform()) != proxy->builtScale)) {
            Mark(object);
        } else if (proxy != nullptr && proxy->follow == nullptr) {
            SyncStatic(*proxy, object.transform());
        }
    }
    // Rebuilding may change the lists' contents but not their membership.
    const std::vector<GameObject*> objects = scratchObjects_;
    for (GameObject* object : objects) {
        Rebuild(*object);
    }
}

void PhysicsWorld::WriteBackTransforms() {
    for (Rigidbody* body : bodies_) {
        BodyProxy* const proxy = body->proxy_;
        if (proxy == nullptr) {
            continue;
        }
        Transform& transform = body->gameObject().transform();
        if (body->isKinematic_) {
            // The Transform leads a kinematic body, so it is written only after a requested move.
            if (!proxy->hasMovePosition && !proxy->hasMoveRotation) {
                continue;
            }
            const btTransform& pose = proxy->body->getWorldTransform();
            transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            proxy->hasMovePosition = false;
            proxy->hasMoveRotation = false;
        } else {
            // A sleeping body has not moved, so its Transform and synced pose still agree.
            if (!proxy->body->isActive()) {
                continue;
            }
            const btTransform& pose = proxy->body->getWorldTransform();
            transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        }
        // Read back through the Transform because, under a parent, the round trip to local values
        // can lose a few bits. Comparing with Bullet's own pose would then look like an outside
        // move, and the body would be teleported and kept awake at each step.
        WorldPose(transform, proxy->syncedPosition, proxy->syncedRotation);
    }
}

// Bullet finds contacts before it moves the bodies, so placing followers at the end of a step
// lines them up with their body for the next one.
void PhysicsWorld::FollowBodies() {
    for (Collider* collider : colliders_) {
        ColliderProxy* const proxy = collider->proxy_;
        if (proxy == nullptr || proxy->follow == nullptr || proxy->follow->proxy_ == nullptr) {
            continue;
        }
        const btTransform pose = proxy->follow->proxy_->body->getWorldTransform() *
                                 btTransform(btQuaternion::getIdentity(), ToBt(proxy->offset));
        proxy->object->setWorldTransform(pose);
        world_->updateSingleAabb(proxy->object.get());
    }
}

void PhysicsWorld::Prepare() {
    // Flush sets attached_, without which SyncFromTransforms passes a component over.
    Flush();
    SyncFromTransforms();
}

void PhysicsWorld::Step(float step) {
    Prepare();
    // The damping values depend on the step length, so a change means converting drag again for
    // each body.
    if (step != dampingStep_) {
        dampingStep_ = step;
        for (Rigidbody* body : bodies_) {
            ApplyDamping(*body);
        }
    }
    // NearCallback appends to this list during the simulation, so the previous step's entries must
    // go first.
    triggerManifolds_.resize(0);
    const bool stepped = step > 0.0f;
    if (stepped) {
        // Zero substeps makes Bullet advance once by exactly this length, with no leftover time
        // and no interpolation.
        world_->stepSimulation(step, 0, step);
    }
    WriteBackTransforms();
    FollowBodies();
    // Callbacks come last so that scripts see the final poses and can add or destroy components
    // while no loop over the component lists is running.
    DispatchTriggers(stepped);
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    // The default callback runs first because it creates the pair's algorithm and fills the
    // contacts collected below.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    // Triggers are always active, so every pair with one passes through here each step.
    const int masks = pair.m_pProxy0->m_collisionFilterMask | pair.m_pProxy1->m_collisionFilterMask;
    if (pair.m_algorithm != nullptr && (masks & kTriggerBit) != 0) {
        pair.m_algorithm->getAllContactManifolds(Get().triggerManifolds_);
    }
}

// --- Triggers ---

namespace {

enum class TriggerKind { Enter, Stay, Exit };

// Holds Refs and not pointers, because a callback for an earlier event may destroy a collider
// named in a later one.
struct TriggerEvent {
    TriggerKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
};

void Send(TriggerKind kind, Collider& self, Collider& other) {
    GameObject& object = self.gameObject();
    if (!object.IsAlive() || !object.activeInHierarchy()) {
        return;
    }
    for (Behaviour* behaviour : object.GetComponents<Behaviour>()) {
        if (!behaviour->isActiveAndEnabled()) {
            continue;
        }
        // An exception from one behaviour is logged, and the remaining behaviours still get their
        // call.
        try {
            switch (kind) {
                case TriggerKind::Enter:
                    behaviour->OnTriggerEnter(other);
                    break;
                case TriggerKind::Stay:
                    behaviour->OnTriggerStay(other);
                    break;
                case TriggerKind::Exit:
                    behaviour->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& error) {
            Debug::LogException(error, behaviour);
        }
        // The callback may have destroyed either collider, and the next behaviour must not be
        // handed a dead one.
        if (!other.IsAlive() || !self.IsAlive()) {
            return;
        }
    }
}

}  // namespace

void PhysicsWorld::CollectTriggerPairs(bool stepped) {
    scratchPairs_.clear();
    // Leaving the list empty is enough: DispatchTriggers then treats the pairs from last time as
    // gone.
    if (triggerCount_ == 0) {
        return;
    }
    // Without a simulated step the near callback has not run, so the contacts still held by the
    // dispatcher are searched instead.
    const int manifolds = stepped ? triggerManifolds_.size() : dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* const manifold =
            stepped ? triggerManifolds_[i] : dispatcher_->getManifoldByIndexInternal(i);
        // Triggers are the objects without contact response; skip the rest cheaply.
        const int flags = manifold->getBody0()->getCollisionFlags() | manifold->getBody1()->getCollisionFlags();
        if ((flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0) {
            continue;
        }
        const PhysicsOwner* const a = OwnerOf(manifold->getBody0());
        const PhysicsOwner* const b = OwnerOf(manifold->getBody1());
        if (a == nullptr || b == nullptr || (!a->trigger && !b->trigger)) {
            continue;
        }
        // Bullet also keeps contact points for shapes that are close but apart. A distance of 0.01
        // is no touch; zero or less is.
        const btManifoldPoint* touching = nullptr;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            if (manifold->getContactPoint(j).getDistance() <= 0.0f) {
                touching = &manifold->getContactPoint(j);
                break;
            }
        }
        if (touching == nullptr) {
            continue;
        }
        // The contact's index tells which collider of a body was touched; a null result has nobody
        // to notify.
        Collider* const colliderA = a->ColliderAt(touching->m_index0);
        Collider* const colliderB = b->ColliderAt(touching->m_index1);
        if (colliderA == nullptr || colliderB == nullptr) {
            continue;
        }
        TriggerPair pair;
        // The lower number goes first, so a pair has one form whichever side Bullet names first:
        // orders 7 and 3 become keys 3 and 7.
        const bool swap = colliderB->order_ < colliderA->order_;
        pair.a = Ref<Collider>(swap ? colliderB : colliderA);
        pair.b = Ref<Collider>(swap ? colliderA : colliderB);
        // The keys are copied into the pair so that it can still be identified after one of its
        // colliders is gone.
        pair.keyA = pair.a.Unchecked()->order_;
        pair.keyB = pair.b.Unchecked()->order_;
        scratchPairs_.push_back(std::move(pair));
    }
}

void PhysicsWorld::DispatchTriggers(bool stepped) {
    CollectTriggerPairs(stepped);
    // One pair can come from several manifolds. Sorting brings the copies together for unique and
    // prepares the merge below.
    std::sort(scratchPairs_.begin(), scratchPairs_.end());
    scratchPairs_.erase(std::unique(scratchPairs_.begin(), scratchPairs_.end(),
                                    [](const TriggerPair& x, const TriggerPair& y) { return x.SameAs(y); }),
                        scratchPairs_.end());

    std::vector<TriggerEvent> events;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both sorted lists together: a pair found just in the new list enters, just in the old
    // one exits, and in both stays. With 1-4 and 2-3 last time and 1-4 and 2-5 now, 1-4 stays, 2-3
    // exits and 2-5 enters.
    while (i < scratchPairs_.size() || j < triggerPairs_.size()) {
        if (j == triggerPairs_.size() || (i < scratchPairs_.size() && scratchPairs_[i] < triggerPairs_[j])) {
            events.push_back({TriggerKind::Enter, scratchPairs_[i].a, scratchPairs_[i].b});
            ++i;
        } else if (i == scratchPairs_.size() || triggerPairs_[j] < scratchPairs_[i]) {
            // A collider that left the world (destroyed, disabled, deactivated) raises no exit.
            const TriggerPair& gone = triggerPairs_[j];
            if (gone.a && gone.b && gone.a->built_ && gone.b->built_) {
                events.push_back({TriggerKind::Exit, gone.a, gone.b});
            }
            ++j;
        } else {
            events.push_back({TriggerKind::Stay, scratchPairs_[i].a, scratchPairs_[i].b});
            ++i;
            ++j;
        }
    }
    // Stored before any callback runs, so a callback that clears the world does not have its pairs
    // put back afterwards.
    triggerPairs_.swap(scratchPairs_);

    for (const TriggerEvent& event : events) {
        Collider* const a = event.a.Get();
        Collider* const b = event.b.Get();
        if (a == nullptr || b == nullptr) {
            continue;
        }
        Send(event.kind, *a, *b);
        // The first call may have destroyed one of the two, so both are checked again before the
        // other side is told.
        if (event.a && event.b) {
            Send(event.kind, *b, *a);
        }
    }
}

// --- Engine hooks ---

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) { Step(fixedDeltaTime); }

void PhysicsWorld::OnReset() { Clear(); }

void PhysicsWorld::Clear() {
    // Bodies go first, which also unlinks their colliders. The lists are emptied after both loops,
    // and with registered_ false a component destroyed later unregisters without effect.
    for (Rigidbody* body : bodies_) {
        RemoveBody(*body);
        body->registered_ = false;
    }
    for (Collider* collider : colliders_) {
        RemoveCollider(*collider);
        collider->registered_ = false;
    }
    bodies_.clear();
    colliders_.clear();
    pending_.clear();
    triggerPairs_.clear();
    scratchPairs_.clear();
    triggerManifolds_.resize(0);
    matrixChanged_ = false;
    // Zero makes the next step of any positive length convert the drag values again.
    dampingStep_ = 0.0f;
    nextOrder_ = 1;
    hulls_.Clear();
    // With the world empty, the solver's state and the broadphase's counters start afresh, so
    // later results do not depend on what ran before.
    solver_->reset();
    broadphase_->resetPool(dispatcher_.get());
    ResetSettings();
}

void PhysicsWorld::ResetSettings() {
    // An untouched matrix is left alone to spare the next Flush a refilter pass.
    if (std::any_of(std::begin(ignoreMatrix_), std::end(ignoreMatrix_), [](std::uint32_t row) { return row != 0; })) {
        std::fill(std::begin(ignoreMatrix_), std::end(ignoreMatrix_), 0u);
        matrixChanged_ = true;
    }
    // Going through the setters passes the defaults on to Bullet and to any bodies already built,
    // beyond just the stored fields.
    SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    SetSettings(PhysicsSettings{});
    queriesHitTriggers = true;
    LayerMask::ResetNames();
}

}  // namespace Engine::Detail
