#pragma once
// GameObject: a named scene object carrying components, placed by its Transform.
//
// Scene objects are owned by the engine; code keeps Ref<GameObject> (or raw pointers
// within a frame). Create() puts a new root object in the active scene.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/Component.hpp"
#include "Engine/Object.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active root object in the active scene, with a plain Transform.
    static GameObject& Create(std::string name = "GameObject");
    // The same, under `parent` (keeping local placement at the origin) when given.
    static GameObject& Create(std::string name, Transform* parent);
    // A new object whose transform is a TTransform (a Transform subclass, e.g. a UI rect).
    template <typename TTransform>
    static GameObject& CreateWithTransform(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() const noexcept { return *transform_; }

    bool activeSelf() const noexcept { return activeSelf_; }
    bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
    // Activating runs Awake/OnEnable of the subtree's behaviours that become active;
    // deactivating runs OnDisable and stops their routines.
    void SetActive(bool active);

    int layer() const noexcept { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const noexcept { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return tag_ == tag; }

    // The scene this object belongs to (its root's scene).
    Scene scene() const;
    // Marked with DontDestroyOnLoad (directly or through its root).
    bool isPersistent() const;

    // Name of the template this object was instantiated from, if any.
    const std::optional<std::string>& templateName() const noexcept { return templateName_; }

    // --- Components ---
    // Constructs T(args...) and attaches it. Awake and OnEnable run at once when the
    // object is active. Adding a Transform subclass replaces the object's transform.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);

    // First component that is a T (derived types match), or nullptr.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    // Every component that is a T, in attachment order.
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    // Depth first from this object; inactive objects are skipped unless asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parent, and so on up to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Components in attachment order (the Transform first). Destroyed ones are skipped
    // by the lookups above but stay listed until the end of the frame.
    std::size_t componentCount() const noexcept { return components_.size(); }
    Component& componentAt(std::size_t index) const { return *components_.at(index); }

    // --- Finding ---
    // First active live object with this name in any loaded scene, or nullptr.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Passkey: only the engine constructs scene objects.
    struct ConstructionKey {
    private:
        friend class World;
        friend class GameObject;
        ConstructionKey() = default;
    };
    GameObject(ConstructionKey, std::string name);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Object;
    friend class SceneRegistry;
    friend class SceneManager;
    friend struct TemplateAccess;

    // Moves a root object to the persistent-object scene.
    void MakePersistent();

    Component& Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> transform);
    static GameObject& CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    bool IsVisible(bool includeInactive) const noexcept { return IsAlive() && (includeInactive || activeInHierarchy_); }

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    std::optional<std::string> templateName_;
    int layer_ = 0;
    int sceneHandle_ = 0;  // scene of a root object; children follow their root
    std::size_t worldIndex_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

template <typename TTransform>
GameObject& GameObject::CreateWithTransform(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "CreateWithTransform needs a Transform subclass");
    return CreateWith(std::move(name), std::make_unique<TTransform>(), parent);
}

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto transform = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *transform;
        ReplaceTransform(std::move(transform));
        return added;
    } else {
        return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->IsAlive()) {
            if (T* const match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components_) {
        if (component->IsAlive()) {
            if (T* const match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
    }
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!IsVisible(includeInactive)) {
        return;
    }
    for (const auto& component : components_) {
        if (component->IsAlive()) {
            if (T* const match = dynamic_cast<T*>(component.get())) {
                out.push_back(match);
            }
        }
    }
    for (std::size_t i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i).gameObject().CollectInChildren(out, includeInactive);
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!IsVisible(includeInactive)) {
        return nullptr;
    }
    if (T* const own = GetComponent<T>()) {
        return own;
    }
    for (std::size_t i = 0; i < transform_->childCount(); ++i) {
        if (T* const found = transform_->GetChild(i).gameObject().template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
        const GameObject& object = at->gameObject();
        if (object.IsVisible(includeInactive)) {
            if (T* const found = object.GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<T*> own;
    for (const Transform* at = transform_; at != nullptr; at = at->parent()) {
        const GameObject& object = at->gameObject();
        if (object.IsVisible(includeInactive)) {
            object.GetComponents(own);
            out.insert(out.end(), own.begin(), own.end());
        }
    }
    return out;
}

// Component's forwarding lookups.
template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

// Alias used by code that speaks of scene objects.
using SceneObject = GameObject;

}  // namespace Engine
