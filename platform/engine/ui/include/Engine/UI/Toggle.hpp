#pragma once
// Toggle: an on/off switch; a click flips it. In a ToggleGroup at most one toggle is
// on, and (unless the group allows switching off) clicking the one that is on keeps it on.
#include <vector>

#include "Engine/UI/Selectable.hpp"
#include "Engine/UI/UIEvent.hpp"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const noexcept { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    // The checkmark: shown while on.
    Graphic* graphic() const noexcept { return graphic_.Get(); }
    void SetGraphic(Graphic* value);

    ToggleGroup* group() const noexcept { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDestroy() override { SetGroup(nullptr); }

protected:
    // Leaves the group the moment it is destroyed, while the group's handle still reads.
    void OnMarkedDestroyed() override { SetGroup(nullptr); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    bool isOn_ = false;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off (with notification).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const noexcept { return toggles_; }

    void OnDestroy() override;

protected:
    // Lets go of its toggles the moment it is destroyed: their handles to the group
    // read absent from then on, so they could no longer leave it themselves.
    void OnMarkedDestroyed() override { OnDestroy(); }

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace Engine::UI
