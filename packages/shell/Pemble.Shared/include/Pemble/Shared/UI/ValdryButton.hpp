#pragma once
// ValdryButton: the button of every panel. Clicks are throttled across all ValdryButtons
// at once: after any accepted click, no ValdryButton accepts another within its
// threshold (300 ms by default). A press while two or more fingers touch the screen is
// never a click.
//
// The throttle reads the runtime's monotonic clock, so moving the device's wall clock
// (back or forward) can neither lock every button nor open the throttle early.
#include <Engine/UI/Button.hpp>

#include <cstdint>
#include <optional>

namespace Pemble::Shared {

class ValdryButton : public Engine::UI::Button {
public:
    static constexpr std::int64_t DoubleClickThresholdMs = 300;

    // Milliseconds; 0 becomes DoubleClickThresholdMs when the component wakes.
    std::int64_t doubleClickThreshold = 0;

    void Setup(int threshold) { doubleClickThreshold = threshold; }

    void Awake() override;
    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

    // Monotonic milliseconds of the last accepted click of any ValdryButton; none
    // before the first one.
    static std::optional<std::int64_t> lastClickTime() noexcept;
    // Forgets the last click (tests).
    static void ResetForTests() noexcept;

private:
    bool AcceptsClick(const Engine::UI::PointerEventData& eventData, std::int64_t nowMs) const;
};

}  // namespace Pemble::Shared
