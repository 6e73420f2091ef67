#pragma once
// Object templates: named factory functions that build a tree of objects and
// components (what an editor would keep as a saved object). Instantiate makes copies.
//
// Copying an existing object: an object made from a template is copied by running its
// template's factory again, then taking the original's name, local placement, layer
// and active state. Any other object is copied member by member: the hierarchy,
// names, placement, layers, tags and active states, and each component through its
// CloneTo (components without one are left out with a warning).
// Copies are named "<name>(Clone)", like the template's own copies.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math.hpp"

namespace Engine {

class GameObject;
class Transform;

using TemplateFactory = std::function<void(GameObject& root)>;

class Templates {
public:
    // Registers (or replaces) a template. The factory fills a fresh, inactive root
    // object named `name`; the root is activated after the factory returns, so Awake
    // and OnEnable of the whole tree run once everything is built.
    static void Register(const std::string& name, TemplateFactory factory);
    static bool Contains(std::string_view name);
    static void Unregister(std::string_view name);
    static std::vector<std::string> Names();
};

// A copy of a registered template (unknown names throw ArgumentException), at the
// parent's origin or at a world position and rotation.
GameObject& Instantiate(std::string_view templateName, Transform* parent = nullptr);
GameObject& Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A copy of an existing object. With a parent and worldPositionStays false, the copy
// takes the original's local placement under the parent.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The same copy, returned as the component of type T on its root (nullptr when none).
template <typename T>
T* InstantiateAs(std::string_view templateName, Transform* parent = nullptr);

}  // namespace Engine

#include "Engine/GameObject.hpp"

template <typename T>
T* Engine::InstantiateAs(std::string_view templateName, Transform* parent) {
    return Instantiate(templateName, parent).template GetComponent<T>();
}
