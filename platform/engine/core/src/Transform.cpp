/*
 * Keeps an object's placement as local position, rotation and scale, and works out world values by
 * walking up the parent chain on each query. World setters convert into the parent's space and
 * then use the local setters, which report the change. The hierarchy part keeps parent_ and
 * children_ in step, while objects without a parent sit in their scene's root list. SetParent
 * moves an object between those lists and then has World recompute what is active.
 */
#include "Engine/Transform.hpp"

#include <Runtime/Exceptions.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "SceneRegistry.hpp"
#include "World.hpp"

namespace Engine {

Transform::Transform() = default;

Transform::~Transform() = default;

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    OnLocalPlacementChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length because rotating vectors with a quaternion assumes it. SetRotation and
    // Rotate also end here, so repeated turns do not build up drift.
    localRotation_ = glm::normalize(rotation);
    OnLocalPlacementChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    OnLocalPlacementChanged();
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::rotation() const {
    // The parent stands on the left, so the local turn is applied first and the parent's after it.
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Solves parent * local = rotation for the local part.
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (parent_ == nullptr) {
        return localScale_;
    }
    // A rotated child under an unevenly scaled parent can leave shear, which is dropped here. With
    // a parent scale of (2,1,1) and a child turned 90 degrees about z, the result is (1,2,1),
    // since the child's y axis lies along the parent's x.
    const Matrix4x4 m = localToWorldMatrix();
    const Quaternion inverse = glm::inverse(rotation());
    // Undo the world rotation; the diagonal of what is left is the scale.
    const glm::mat3 scaleAndShear = glm::mat3_cast(inverse) * glm::mat3(m);
    return {scaleAndShear[0][0], scaleAndShear[1][1], scaleAndShear[2][2]};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Read right to left: scale, then rotate, then move, the same order as TransformPoint.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // With position (1,0,0), scale 2 and no rotation, the point (3,0,0) becomes (7,0,0) before the
    // parent applies its own placement.
    const Vector3 local = localPosition_ + localRotation_ * (localScale_ * point);
    return parent_ != nullptr ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Undoes the outermost parent first, then this transform's steps in reverse: for the
    // TransformPoint example, (7 - 1) / 2 gives back 3.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(point) : point;
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

// Only rotation is applied, so the length is kept; TransformVector also applies scale.
Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 local = localRotation_ * (localScale_ * vector);
    return parent_ != nullptr ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(vector) : vector;
    return (glm::inverse(localRotation_) * inParent) / localScale_;
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // A Self translation is turned but not scaled, so its length is in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at almost the same spot gives no usable direction, so the rotation is left alone.
    if (glm::length(direction) > 1e-6f) {
        SetRotation(Math::LookRotation(direction, worldUp));
    }
}

Transform& Transform::root() noexcept {
    Transform* at = this;
    while (at->parent_ != nullptr) {
        at = at->parent_;
    }
    return *at;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    // A cycle would make root(), IsChildOf() and the recursive world queries run forever.
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        throw Runtime::InvalidOperationException("Cannot make an object a child of itself or of its descendants.");
    }
    // Read before the links change, because these values depend on the old parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    SceneRegistry& scenes = SceneRegistry::Get();
    GameObject& object = gameObject();
    if (parent_ != nullptr) {
        parent_->DetachChild(*this);
    } else {
        scenes.RemoveRoot(object.sceneHandle_, object);
    }
    if (parent != nullptr) {
        parent->AttachChild(*this, parent->childCount());
    } else {
        // A detached object stays in the scene it was in.
        object.sceneHandle_ = scenes.Find(object.sceneHandle_) != nullptr ? object.sceneHandle_
                                                                          : scenes.TargetForNewObject();
        scenes.AddRoot(object.sceneHandle_, object);
    }

    // Runs after attaching, since the setters convert through the new parent_. Without the flag
    // the local values stay, and the object moves in the world with its new parent.
    if (worldPositionStays) {
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        if (parent_ != nullptr) {
            const Vector3 parentScale = parent_->lossyScale();
            // Per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
            localScale_ = worldScale / parentScale;
        } else {
            localScale_ = worldScale;
        }
    }
    OnTransformParentChanged();
    // Comes last because it may run enable or disable callbacks, which then see the finished
    // hierarchy.
    World::Get().RefreshActive(object);
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        throw Runtime::IndexOutOfRangeException("Transform child out of bounds");
    }
    return *children_[index];
}

// Matches one path segment per level: "Arm/Hand" looks for "Arm" among direct children, then for
// "Hand" below it. If several children share the name, the next is tried when the first lacks the
// rest of the path.
Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->IsAlive() && child->name() == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            if (Transform* const found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* at = this; at != nullptr; at = at->parent_) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren() {
    // Each SetParent call removes that child from children_, which is what ends the loop.
    while (!children_.empty()) {
        children_.back()->SetParent(nullptr, true);
    }
}

std::size_t Transform::GetSiblingIndex() const noexcept {
    const std::vector<Transform*>* siblings = nullptr;
    if (parent_ != nullptr) {
        siblings = &parent_->children_;
    } else if (const SceneRecord* const scene = SceneRegistry::Get().Find(gameObject().sceneHandle_)) {
        // A root has no sibling vector of transforms, so its place is counted in the scene's root
        // list.
        std::size_t index = 0;
        for (const GameObject* root : scene->roots) {
            if (root == &gameObject()) {
                return index;
            }
            ++index;
        }
        return 0;
    }
    if (siblings == nullptr) {
        return 0;
    }
    const auto it = std::find(siblings->begin(), siblings->end(), this);
    return static_cast<std::size_t>(it - siblings->begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // Removed before the index is clamped, so the index refers to the list without this
        // transform: in A, B, C, moving A to 1 gives B, A, C.
        std::erase(siblings, this);
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
        return;
    }
    if (SceneRecord* const scene = SceneRegistry::Get().Find(gameObject().sceneHandle_)) {
        auto& roots = scene->roots;
        std::erase(roots, &gameObject());
        roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots.size())), &gameObject());
    }
}

// The cast yields the largest size_t, which SetSiblingIndex clamps to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

// Copies local values unconverted, so the world placement differs if the parents do; one
// notification covers all three fields.
void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    OnLocalPlacementChanged();
}

// Sets only the two links. The caller must already have taken the child out of its former parent
// or root list, and handles activation itself.
void Transform::AttachChild(Transform& child, std::size_t index) {
    child.parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), &child);
}

// Leaves the child in no list; the caller must attach it, add it as a root or free it.
void Transform::DetachChild(Transform& child) {
    std::erase(children_, &child);
    child.parent_ = nullptr;
}

}  // namespace Engine
