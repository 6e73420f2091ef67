/*
 * Holds a value within a range and shows it by moving the anchors of a fill and a handle element.
 * Pointer input takes the reverse path: UpdateDrag converts the screen point to a fraction of the
 * track, and SetNormalizedValue converts that to a value. Set is where a value is constrained,
 * stored, shown and announced, in that order. Anchors are fractions of the parent, so the visuals
 * need no pixel sizes.
 */
#include "Engine/UI/Slider.hpp"

#include <algorithm>
#include <cmath>

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {
int AxisOf(const Slider::Direction direction) {
    return direction == Slider::Direction::LeftToRight || direction == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(const Slider::Direction direction) {
    // Local y grows upwards, so top to bottom is the direction that runs against its axis.
    return direction == Slider::Direction::RightToLeft || direction == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::SetMinValue(const float value) {
    minValue_ = value;
    Set(value_, true);
    // Set returns early when the value itself is unchanged, yet the fraction may differ: value 5
    // in 0 to 10 sits at 0.5, and at 0.25 once the maximum is 20. The same holds for the maximum.
    UpdateVisuals();
}

void Slider::SetMaxValue(const float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(const bool value) {
    wholeNumbers_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(const Direction value) {
    direction_ = value;
    UpdateVisuals();
}

float Slider::ClampValue(const float value) const {
    // The limits may be given in either order, while std::clamp requires the low one first.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float clamped = std::clamp(value, low, high);
    if (wholeNumbers_) {
        // Halves go to the even neighbour, as the rest of the system rounds.
        clamped = std::nearbyint(clamped);
    }
    return clamped;
}

void Slider::Set(const float value, const bool notify) {
    const float next = ClampValue(value);
    // Compares after clamping, so pushing against an end of the range raises no further events.
    if (next == value_) {
        return;
    }
    value_ = next;
    // The visuals are updated before the event, so listeners find the fill and handle already in
    // place.
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range needs no special case: from 10 down to
    // 0, the value 2.5 gives -7.5 / -10 = 0.75.
    if (maxValue_ == minValue_) {
        return 0.0f;
    }
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(const float value) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handleRect_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction_);
    const bool reversed = Reversed(direction_);
    const float fraction = normalizedValue();
    if (fillRect_) {
        Vector2 anchorMin = fillRect_->anchorMin();
        Vector2 anchorMax = fillRect_->anchorMax();
        // The fill grows from the starting end: at 0.25 it covers 0 to 0.25, or 0.75 to 1 when
        // reversed. The anchors on the other axis keep their values.
        anchorMin[axis] = reversed ? 1.0f - fraction : 0.0f;
        anchorMax[axis] = reversed ? 1.0f : fraction;
        fillRect_->SetRectDrivenBy(anchorMin, anchorMax, fillRect_->anchoredPosition(), fillRect_->sizeDelta());
    }
    if (handleRect_) {
        Vector2 anchorMin = handleRect_->anchorMin();
        Vector2 anchorMax = handleRect_->anchorMax();
        // Both anchors meet in one point, so the handle keeps its own size along the track while
        // it travels.
        anchorMin[axis] = anchorMax[axis] = reversed ? 1.0f - fraction : fraction;
        handleRect_->SetRectDrivenBy(anchorMin, anchorMax, handleRect_->anchoredPosition(), handleRect_->sizeDelta());
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the handle's (or fill's) parent when there is one, else the slider.
    const RectTransform* track = nullptr;
    // The handle's parent is tried first. The handle itself would not do as a reference, because
    // it moves with the value.
    for (const RectTransform* part : {handleRect_.Get(), fillRect_.Get()}) {
        if (part != nullptr && part->parent() != nullptr) {
            track = dynamic_cast<const RectTransform*>(part->parent());
            if (track != nullptr) {
                break;
            }
        }
    }
    if (track == nullptr) {
        track = dynamic_cast<const RectTransform*>(&transform());
    }
    if (track == nullptr) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, local)) {
        return;
    }
    const int axis = AxisOf(direction_);
    const Rect area = track->rect();
    const float length = area.size()[axis];
    if (length <= 0.0f) {
        return;
    }
    // The local point is relative to the track's pivot, so the low edge is subtracted first. A
    // track from -100 with length 200 and a point at -50 gives 0.25. Points beyond the ends stick
    // to 0 or 1.
    float fraction = std::clamp((local[axis] - area.position()[axis]) / length, 0.0f, 1.0f);
    fraction = Reversed(direction_) ? 1.0f - fraction : fraction;
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base class handles the press state and selection; after that the value jumps to the
    // pressed point without waiting for a drag.
    Selectable::OnPointerDown(eventData);
    if (eventData.button == InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.Use(); }

void Slider::OnDrag(PointerEventData& eventData) {
    // Checked on every drag event, so a slider that is disabled in the middle of a drag stops
    // following the pointer.
    if (eventData.button == InputButton::Left && IsActive() && IsInteractable()) {
        UpdateDrag(eventData);
    }
}

}  // namespace Engine::UI
