/*
 * Offers helpers for walking scene hierarchies and for the system clipboard. The hierarchy
 * functions reach children through the transform and map between transforms, components and their
 * game objects.
 */
#include "Vesk/Shared/EngineCommon/Utility/SceneObjectExtensions.hpp"

#include <Engine/Clipboard.hpp>

#include "Vesk/Shared/Common/Utilities/RunTimeTypeName.hpp"

namespace Vesk::Shared::EngineCommon {

namespace SceneObjectExtensions {

// Sets the object first and then descends into each child, so the whole subtree ends up on the
// same layer, whatever layers it had before.
void SetLayerRecursively(Engine::GameObject& sceneObject, const int layer) {
    sceneObject.SetLayer(layer);
    const Engine::Transform& transform = sceneObject.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        SetLayerRecursively(transform.GetChild(i).gameObject(), layer);
    }
}

Engine::GameObject& GetSceneObject(Engine::Object* obj) {
    if (obj == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "obj");
    }
    // A game object is returned as it is, and a component leads to its owner; other engine objects
    // have no place in a hierarchy and end in the exception, which names their run-time type.
    if (auto* const sceneObject = dynamic_cast<Engine::GameObject*>(obj)) {
        return *sceneObject;
    }
    if (auto* const component = dynamic_cast<Engine::Component*>(obj)) {
        return component->gameObject();
    }
    throw Runtime::Exception("Object is not hierarchy object?! Type=" + Common::RunTimeTypeName(typeid(*obj)));
}

// Lists one level only, in child order. The pointers do not own the children and are valid only as
// long as those exist.
std::vector<Engine::Transform*> GetDirectChildren(const Engine::Transform& transform) {
    std::vector<Engine::Transform*> children;
    children.reserve(transform.childCount());
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        children.push_back(&transform.GetChild(i));
    }
    return children;
}

std::vector<Engine::GameObject*> GetDirectChildren(const Engine::GameObject& sceneObject) {
    std::vector<Engine::GameObject*> children;
    for (Engine::Transform* const child : GetDirectChildren(sceneObject.transform())) {
        children.push_back(&child->gameObject());
    }
    return children;
}

}  // namespace SceneObjectExtensions

namespace ClipboardUtilities {
void CopyToClipboard(const std::string& str) { Engine::Clipboard::SetSystemCopyBuffer(str); }
std::string GetClipboardContent() { return Engine::Clipboard::systemCopyBuffer(); }
}  // namespace ClipboardUtilities

}  // namespace Vesk::Shared::EngineCommon
