#pragma once
// Creating UI objects: a scene object whose transform is a RectTransform.
#include <string>

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

// A new UI object under `parent` (none: a scene root).
GameObject& CreateUiObject(std::string name, RectTransform* parent = nullptr);

// The object's transform as a RectTransform (nullptr when it is a plain Transform).
RectTransform* GetRectTransform(const GameObject& object);
RectTransform* GetRectTransform(const Component& component);

// Stretches `rect` over its whole parent (anchors 0..1, no offsets).
void Stretch(RectTransform& rect);

}  // namespace Engine::UI
