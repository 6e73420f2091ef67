#pragma once
// Component: something attached to a scene object. Engine components (Transform,
// colliders, renderers) derive from it directly; components with callbacks and
// routines derive from Behaviour. The lookup templates are defined in GameObject.hpp
// (include that, or Engine/Engine.hpp, to use them).
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Object.hpp"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const noexcept { return *gameObject_; }
    Transform& transform() const noexcept;

    // A component's name and tag are its scene object's.
    const std::string& name() const noexcept override;
    void SetName(std::string name) override;
    const std::string& tag() const noexcept;
    bool CompareTag(std::string_view tag) const noexcept;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Copies this component's settings onto a new component of `target` and returns it,
    // for Instantiate of objects not built from a template. The default makes no copy
    // (Instantiate then skips the component and logs a warning once per type).
    virtual Component* CloneTo(GameObject& target) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
