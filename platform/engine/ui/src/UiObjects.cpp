/*
 * Creates objects that carry a RectTransform, looks that transform up, and builds a full-size
 * raycast blocker from these helpers.
 */
#include "Engine/UI/UiObjects.hpp"

#include "Engine/UI/RaycastBlocker.hpp"

namespace Engine::UI {

GameObject& CreateUiObject(std::string name, RectTransform* parent) {
    GameObject& object = GameObject::CreateWithTransform<RectTransform>(std::move(name), parent);
    static_cast<RectTransform&>(object.transform()).RefreshTree();
    return object;
}

RectTransform* GetRectTransform(const GameObject& object) {
    // Gives null for an object with a plain Transform.
    return dynamic_cast<RectTransform*>(&object.transform());
}

RectTransform* GetRectTransform(const Component& component) { return GetRectTransform(component.gameObject()); }

void Stretch(RectTransform& rect) {
    // Anchors at opposite corners with zero position and size make the rect follow its parent's
    // size.
    rect.SetRectDrivenBy(Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(0.0f));
}

RaycastBlocker& RaycastBlocker::CreateFullScreen(RectTransform& parent, std::string name) {
    GameObject& object = CreateUiObject(std::move(name), &parent);
    // The dereference holds because CreateUiObject always makes a RectTransform.
    Stretch(*GetRectTransform(object));
    return object.AddComponent<RaycastBlocker>();
}

}  // namespace Engine::UI
