/*
 * Combines the settings of the groups on an object and its ancestors: alphas multiply, while
 * interaction and raycasts need the consent of each group visited. The queries share one upward
 * walk and start from 1 or true, so an object without groups is unrestricted.
 */
#include "Engine/UI/CanvasGroup.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

namespace Engine::UI {

void CanvasGroup::SetAlpha(const float value) { alpha_ = std::clamp(value, 0.0f, 1.0f); }

namespace {

// Visits the enabled groups from `object` upwards until one ignores its parents.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* const group : at->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) {
                continue;
            }
            visit(*group);
            // The walk ends only after this object's groups are all visited, so a group beside the
            // ignoring one still counts.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(object, [&alpha](const CanvasGroup& group) { alpha *= group.alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allows = true;
    ForEachGroup(object, [&allows](const CanvasGroup& group) { allows = allows && group.interactable(); });
    return allows;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allows = true;
    ForEachGroup(object, [&allows](const CanvasGroup& group) { allows = allows && group.blocksRaycasts(); });
    return allows;
}

}  // namespace Engine::UI
