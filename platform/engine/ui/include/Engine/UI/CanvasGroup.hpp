#pragma once
// CanvasGroup: fades, disables or makes click-through a whole subtree at once.
// Groups multiply down the hierarchy until one sets ignoreParentGroups.
#include <Engine/Behaviour.hpp>

namespace Engine::UI {

class CanvasGroup : public Behaviour {
public:
    float alpha() const noexcept { return alpha_; }
    void SetAlpha(float value);
    bool interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const noexcept { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const noexcept { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // The effect of every enabled group on `object` and its parents.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Engine::UI
