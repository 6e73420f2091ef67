/*
 * Keeps on/off toggles and the groups that let one of them be on at a time. A click goes through
 * the toggle's setter, which updates the graphic, has the group turn off the others, then raises
 * the toggle's own event. Toggle and group point at each other, so joining, leaving and destroying
 * must update both sides.
 */
#include "Engine/UI/Toggle.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Graphic.hpp"

namespace Engine::UI {

void Toggle::SetGraphic(Graphic* value) {
    graphic_ = value;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) {
        return;
    }
    if (group_) {
        std::erase(group_->toggles_, this);
    }
    group_ = group;
    if (group_) {
        group_->toggles_.push_back(this);
        if (isOn_) {
            // A toggle that joins while on wins: the members already on are turned off.
            group_->NotifyToggleOn(*this);
        }
    }
}

// With two toggles on, either may still go off; just the last one is held.
void Toggle::Set(const bool value, const bool notify) {
    if (isOn_ == value) {
        return;
    }
    // In a group that may not be empty, the toggle that is on stays on.
    if (!value && group_ && !group_->allowSwitchOff && group_->AnyTogglesOn() &&
        group_->ActiveToggles().size() == 1 && group_->ActiveToggles().front() == this) {
        return;
    }
    isOn_ = value;
    ShowGraphic();
    if (isOn_ && group_) {
        group_->NotifyToggleOn(*this, notify);
    }
    if (notify) {
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::ShowGraphic() {
    if (graphic_) {
        graphic_->SetEnabled(isOn_);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn_);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, const bool sendCallback) {
    // Iterates over a copy, since a listener may call SetGroup and change toggles_ during the
    // loop.
    for (Toggle* const other : std::vector<Toggle*>(toggles_)) {
        if (other != &toggle && other->isOn_) {
            other->isOn_ = false;
            other->ShowGraphic();
            if (sendCallback) {
                other->onValueChanged.Invoke(false);
            }
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    std::copy_if(toggles_.begin(), toggles_.end(), std::back_inserter(on), [](const Toggle* t) { return t->isOn(); });
    return on;
}

// Writes isOn_ directly rather than through Set, so this clears the group even when allowSwitchOff
// is false.
void ToggleGroup::SetAllTogglesOff(const bool sendCallback) {
    for (Toggle* const toggle : std::vector<Toggle*>(toggles_)) {
        if (toggle->isOn_) {
            toggle->isOn_ = false;
            toggle->ShowGraphic();
            if (sendCallback) {
                toggle->onValueChanged.Invoke(false);
            }
        }
    }
}

void ToggleGroup::OnDestroy() {
    for (Toggle* const toggle : toggles_) {
        // SetGroup(nullptr) would erase from toggles_ during this loop, so the link is cut
        // directly.
        toggle->group_ = nullptr;
    }
    toggles_.clear();
}

}  // namespace Engine::UI
