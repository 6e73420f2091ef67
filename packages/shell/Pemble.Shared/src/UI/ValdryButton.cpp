/*
 * Filters pointer clicks before passing them to Button, using one last-click time shared by all
 * these buttons, so a quick tap on a second button is dropped too.
 */
#include "Pemble/Shared/UI/ValdryButton.hpp"

#include <Engine/Input.hpp>
#include <Runtime/Clock.hpp>

namespace Pemble::Shared {

namespace {

// Shared by every ValdryButton for the whole process.
std::optional<std::int64_t> sharedLastClickTime;

constexpr std::int64_t TicksPerMillisecond = 10000;

std::int64_t MonotonicNowMs() { return Runtime::CurrentClock()->MonotonicTicks() / TicksPerMillisecond; }

}  // namespace

void ValdryButton::Awake() {
    Button::Awake();
    // Zero means unset and takes the default.
    if (doubleClickThreshold == 0) {
        doubleClickThreshold = DoubleClickThresholdMs;
    }
}

bool ValdryButton::AcceptsClick(const Engine::UI::PointerEventData& eventData, const std::int64_t nowMs) const {
    if (eventData.button != Engine::UI::InputButton::Left) {
        return false;
    }
    if (!IsActive() || !IsInteractable()) {
        return false;
    }
    // The limit is inclusive: with a threshold of 500 and a click accepted at 1000, 1500 is
    // refused and 1501 passes. Refused clicks do not restart the wait.
    if (sharedLastClickTime.has_value() && nowMs - *sharedLastClickTime <= doubleClickThreshold) {
        return false;
    }
    return Engine::Input::touchCount() < 2;
}

void ValdryButton::OnPointerClick(Engine::UI::PointerEventData& eventData) {
    const std::int64_t nowMs = MonotonicNowMs();
    if (!AcceptsClick(eventData, nowMs)) {
        return;
    }
    // Stored before the handlers run, so a click they trigger already counts as too soon.
    sharedLastClickTime = nowMs;
    Button::OnPointerClick(eventData);
}

std::optional<std::int64_t> ValdryButton::lastClickTime() noexcept { return sharedLastClickTime; }

void ValdryButton::ResetForTests() noexcept { sharedLastClickTime.reset(); }

}  // namespace Pemble::Shared
