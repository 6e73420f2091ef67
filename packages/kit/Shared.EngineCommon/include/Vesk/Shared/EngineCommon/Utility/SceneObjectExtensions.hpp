#pragma once
// Scene-object operations: components added when missing, layers set down a hierarchy,
// the scene object of any engine object, direct children, and a guard clause that
// treats a destroyed engine object as none.
#include <Engine/Component.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Transform.hpp>
#include <Runtime/Exceptions.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"

namespace Vesk::Shared::EngineCommon {

namespace SceneObjectExtensions {

// The object's live T, else a new T added to it.
template <typename T>
T& GetOrAddComponent(Engine::GameObject& sceneObject) {
    if (T* const existing = sceneObject.GetComponent<T>(); existing != nullptr && existing->IsAlive()) {
        return *existing;
    }
    return sceneObject.AddComponent<T>();
}
template <typename T>
T& GetOrAddComponent(const Engine::Component& component) {
    return GetOrAddComponent<T>(component.gameObject());
}

// The object first, then each child in child order, depth first.
void SetLayerRecursively(Engine::GameObject& sceneObject, int layer);

// A scene object itself, or a component's object. Null is an ArgumentNullException for
// "obj"; any other engine object fails with "Object is not hierarchy object?! Type=<type>"
// (a Runtime::Exception, the type named as RunTimeTypeName gives it).
Engine::GameObject& GetSceneObject(Engine::Object* obj);

// The children present now, in order.
std::vector<Engine::Transform*> GetDirectChildren(const Engine::Transform& transform);
std::vector<Engine::GameObject*> GetDirectChildren(const Engine::GameObject& sceneObject);
// The T of each direct child that has one, in child order.
template <typename T>
std::vector<T*> GetDirectChildren(const Engine::GameObject& sceneObject) {
    std::vector<T*> found;
    for (Engine::GameObject* const child : GetDirectChildren(sceneObject)) {
        if (T* const component = child->GetComponent<T>()) {
            found.push_back(component);
        }
    }
    return found;
}

}  // namespace SceneObjectExtensions

namespace NullOrDestroyedGuards {

// The input unless it is null or a destroyed engine object, which is a
// NullReferenceException "Engine Object is null or destroyed".
template <typename T>
T* NullOrDestroyed(const Common::IGuardClause& /*guard*/, T* input) {
    if (input == nullptr || !input->IsAlive()) {
        throw Runtime::NullReferenceException("Engine Object is null or destroyed");
    }
    return input;
}
// The same test; the failure is an ArgumentNullException naming paramName, with the
// message when one is given and not empty.
template <typename T>
T* NullOrDestroyed(const Common::IGuardClause& /*guard*/, T* input, const std::string& paramName,
                   const std::optional<std::string>& message = std::nullopt) {
    if (input == nullptr || !input->IsAlive()) {
        throw Runtime::ArgumentNullException(message && !message->empty() ? *message : "Value cannot be null.",
                                             paramName);
    }
    return input;
}

}  // namespace NullOrDestroyedGuards

// The system copy buffer.
namespace ClipboardUtilities {
void CopyToClipboard(const std::string& str);
std::string GetClipboardContent();
}  // namespace ClipboardUtilities

}  // namespace Vesk::Shared::EngineCommon
