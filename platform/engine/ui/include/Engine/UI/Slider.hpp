#pragma once
// Slider: a value between minValue and maxValue (whole numbers optionally), set by
// pressing or dragging along its rectangle. The fill rect grows to the value and the
// handle rect sits at it.
#include "Engine/UI/Selectable.hpp"
#include "Engine/UI/UIEvent.hpp"

namespace Engine::UI {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIEvent<float> onValueChanged;

    float minValue() const noexcept { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const noexcept { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const noexcept { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    Direction direction() const noexcept { return direction_; }
    void SetDirection(Direction value);

    float value() const noexcept { return value_; }
    // Clamps (and rounds, with wholeNumbers) and notifies when the value changed.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    RectTransform* fillRect() const noexcept { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const noexcept { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    // Moves the value to where the pointer is along the slider.
    void UpdateDrag(const PointerEventData& eventData);
    void UpdateVisuals();

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace Engine::UI
