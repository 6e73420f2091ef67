/*
 * Builds game objects through World and manages their components, active flag, layer and scene
 * membership. Component slot 0 holds the transform and transform_ points at the same object, so
 * the two must change together. The scene is read from the root of the transform chain, so a
 * child's own sceneHandle_ is not consulted. The lookups at the end scan World's object list.
 */
#include "Engine/GameObject.hpp"

#include <Runtime/Exceptions.hpp>

#include "Engine/Debug.hpp"
#include "Engine/Scene.hpp"
#include "Engine/Transform.hpp"
#include "SceneRegistry.hpp"
#include "World.hpp"

namespace Engine {

GameObject::GameObject(ConstructionKey, std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first, the transform (index 0) last, so components can still reach it.
    while (components_.size() > 1) {
        // With components {T, A, B}, B is freed, then A, and clear() below frees T.
        components_.pop_back();
    }
    components_.clear();
}

GameObject& GameObject::Create(std::string name) { return Create(std::move(name), nullptr); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject& GameObject::CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    return World::Get().NewGameObject(std::move(name), std::move(transform), parent);
}

void GameObject::SetActive(bool active) {
    // Without a change, or on a destroyed object, only the flag is written and World is not asked
    // to refresh.
    if (activeSelf_ == active || !IsAlive()) {
        activeSelf_ = active;
        return;
    }
    activeSelf_ = active;
    World::Get().RefreshActive(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw Runtime::ArgumentOutOfRangeException("A layer must be in the range [0...31].", "layer");
    }
    layer_ = layer;
}

Scene GameObject::scene() const {
    const Transform* root = transform_;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    return Scene(root->gameObject().sceneHandle_);
}

bool GameObject::isPersistent() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(scene().handle());
    return record != nullptr && record->persistentScene;
}

void GameObject::MakePersistent() {
    // A child takes its scene from its root, so it cannot be moved alone.
    if (transform_->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects or components on root objects.", this);
        return;
    }
    SceneRegistry& scenes = SceneRegistry::Get();
    const int target = scenes.PersistentSceneHandle();
    if (sceneHandle_ == target) {
        return;
    }
    // RemoveRoot needs the old handle, so it runs before sceneHandle_ is overwritten.
    scenes.RemoveRoot(sceneHandle_, *this);
    sceneHandle_ = target;
    scenes.AddRoot(target, *this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    // Checked before anything changes; on a throw the component is freed with the parameter.
    if (!IsAlive()) {
        throw Runtime::InvalidOperationException("Cannot add a component to a destroyed object.");
    }
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    // World hears of the component only once it is owned and its gameObject_ is set.
    World::Get().OnComponentAttached(*this, added);
    return added;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform& old = *transform_;
    replacement->gameObject_ = this;
    replacement->CopyLocalFrom(old);
    Transform* const parent = old.parent_;
    std::size_t siblingIndex = 0;
    if (parent != nullptr) {
        // Read before the detach, while old still has its place among the siblings.
        siblingIndex = old.GetSiblingIndex();
        parent->DetachChild(old);
    }
    // Children move over in order.
    std::vector<Transform*> children = old.children_;
    for (Transform* child : children) {
        old.DetachChild(*child);
    }
    Transform& added = *replacement;
    // Repointed before the next line frees old, so transform_ does not dangle.
    transform_ = &added;
    components_[0] = std::move(replacement);  // frees the old transform
    if (parent != nullptr) {
        parent->AttachChild(added, siblingIndex);
    }
    for (Transform* child : children) {
        // Inserting at the current count appends: children A, B, C land at 0, 1, 2.
        added.AttachChild(*child, added.childCount());
    }
}

// Returns the first match in World's order; empty entries, destroyed objects and inactive ones are
// skipped.
GameObject* GameObject::Find(std::string_view name) {
    for (const auto& object : World::Get().Objects()) {
        if (object && object->IsAlive() && object->activeInHierarchy_ && object->name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& object : World::Get().Objects()) {
        if (object && object->IsAlive() && object->activeInHierarchy_ && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& object : World::Get().Objects()) {
        if (object && object->IsAlive() && object->activeInHierarchy_ && object->tag_ == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

}  // namespace Engine
