#pragma once
// Finding components across every loaded scene.
#include <memory>
#include <span>
#include <vector>

#include "Engine/GameObject.hpp"

namespace Engine {

// Every scene object the engine holds, in creation order; entries may be null or
// destroyed within a frame.
std::span<const std::unique_ptr<GameObject>> AllGameObjects();

// First live component of type T on an object active in the hierarchy (or on any
// object with includeInactive), in object creation order; nullptr when none.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& object : AllGameObjects()) {
        if (object && object->IsAlive() && (includeInactive || object->activeInHierarchy())) {
            if (T* const found = object->template GetComponent<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> found;
    std::vector<T*> own;
    for (const auto& object : AllGameObjects()) {
        if (object && object->IsAlive() && (includeInactive || object->activeInHierarchy())) {
            object->GetComponents(own);
            found.insert(found.end(), own.begin(), own.end());
        }
    }
    return found;
}

}  // namespace Engine
