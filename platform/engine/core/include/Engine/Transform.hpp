#pragma once
// Transform: position, rotation and scale of a scene object, and its place in the
// hierarchy. Local values are stored; world values are derived through the parents.
// Space: left-handed, +Y up, +Z forward (see Math.hpp).
#include <cstddef>
#include <string_view>
#include <vector>

#include "Engine/Component.hpp"
#include "Engine/Math.hpp"

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // --- Local placement ---
    const Vector3& localPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const noexcept { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const noexcept { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    // --- World placement ---
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    // World scale, approximate under rotated non-uniform parents (the diagonal only).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Math::Right; }
    Vector3 up() const { return rotation() * Math::Up; }
    Vector3 forward() const { return rotation() * Math::Forward; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // --- Conversions between local and world space ---
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Directions: rotation only.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Vectors: rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    // --- Movement ---
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Math::Up);

    // --- Hierarchy ---
    Transform* parent() const noexcept { return parent_; }
    Transform& root() noexcept;
    // Re-parents (nullptr: to the scene root). With worldPositionStays the world
    // placement is kept, otherwise the local values are. Parenting to a descendant or
    // to itself throws InvalidOperationException.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Children in sibling order. Destroyed children stay listed until the end of the frame.
    std::size_t childCount() const noexcept { return children_.size(); }
    Transform& GetChild(std::size_t index) const;
    // A live child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const noexcept;
    void DetachChildren();

    std::size_t GetSiblingIndex() const noexcept;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Copies local placement (used by Instantiate and transform replacement).
    void CopyLocalFrom(const Transform& other);

protected:
    // Hooks for subclasses (UI rects): after the parent changed, after a local value changed.
    virtual void OnTransformParentChanged() {}
    virtual void OnLocalPlacementChanged() {}

private:
    friend class GameObject;
    friend class World;

    void AttachChild(Transform& child, std::size_t index);
    void DetachChild(Transform& child);

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = Math::Identity();
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace Engine

// Transform's users usually need the object too.
#include "Engine/GameObject.hpp"
