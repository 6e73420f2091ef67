/*
 * Scrolls a content element behind a viewport, either by pointer and wheel or by setting a
 * normalized position. Measurements are taken in the viewport's local space, and the resulting
 * shift is converted to the content's parent space before it is added to the anchored position.
 * Drag and wheel input go through MoveContent, which honours the enabled axes and the movement
 * limits; the normalized setters go through SetNormalizedOnAxis, which applies neither. Both paths
 * raise onValueChanged after the content has moved.
 */
#include "Engine/UI/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

RectTransform& ScrollRect::viewport() const {
    if (viewport_) {
        return *viewport_;
    }
    // The cast is unchecked, so without an explicit viewport this component has to sit on an
    // element with a RectTransform.
    return static_cast<RectTransform&>(transform());
}

Rect ScrollRect::ViewBounds() const { return viewport().rect(); }

Rect ScrollRect::ContentBounds() const {
    if (!content_) {
        return Rect();
    }
    const RectTransform& view = viewport();
    // Going through world space lets the content sit at any depth and scale below the view. The
    // box is rebuilt from all four corners because rotation can change which of them is outermost.
    const auto corners = content_->GetWorldCorners();
    Vector2 low(1e30f);
    Vector2 high(-1e30f);
    for (const Vector3& corner : corners) {
        const Vector2 local(view.InverseTransformPoint(corner));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    return Rect::MinMaxRect(low.x, low.y, high.x, high.y);
}

Vector2 ScrollRect::normalizedPosition() const {
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    Vector2 position(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float slack = content.size()[axis] - view.size()[axis];
        if (std::fabs(slack) < 1e-4f) {
            // Content as large as the view: the far end reads as shown.
            position[axis] = view.min()[axis] > content.min()[axis] + 1e-4f ? 1.0f : 0.0f;
            continue;
        }
        // 0 means the low edges (left or bottom) meet, 1 the high edges. With a view from 0 to 100
        // and content from -50 to 250, slack is 200 and the position is 50 / 200 = 0.25. For
        // content smaller than the view both terms change sign together, so the scale still runs
        // from 0 to 1.
        position[axis] = (view.min()[axis] - content.min()[axis]) / slack;
    }
    return position;
}

void ScrollRect::SetNormalizedOnAxis(const float value, const int axis) {
    if (!content_) {
        return;
    }
    const Rect content = ContentBounds();
    const Rect view = ViewBounds();
    const float slack = content.size()[axis] - view.size()[axis];
    // Inverse of normalizedPosition: with the view's low edge at 0, a slack of 200 and a value of
    // 0.25, the content's low edge belongs at -50. The value is not clamped, so numbers outside 0
    // to 1 move the content past its ends.
    const float targetMin = view.min()[axis] - value * slack;
    const float delta = targetMin - content.min()[axis];
    // Already in place: no move and no event, which also ends a loop where a listener writes the
    // same position back.
    if (std::fabs(delta) < 1e-5f) {
        return;
    }
    // Move in the content's parent space; the view and that space differ by scale only
    // in the usual set-up (content directly under the viewport).
    Vector3 worldDelta(0.0f);
    worldDelta[axis] = delta;
    const Vector3 parentDelta = content_->parent() != nullptr
                                    ? content_->parent()->InverseTransformVector(viewport().TransformVector(worldDelta))
                                    : viewport().TransformVector(worldDelta);
    content_->SetAnchoredPosition(content_->anchoredPosition() + Vector2(parentDelta));
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    // Each axis that moves raises its own event, so a listener can see the new x together with the
    // old y.
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(const float value) { SetNormalizedOnAxis(value, 0); }

void ScrollRect::SetVerticalNormalizedPosition(const float value) { SetNormalizedOnAxis(value, 1); }

void ScrollRect::MoveContent(const Vector2& delta) {
    if (!content_) {
        return;
    }
    Vector2 move = delta;
    move.x = horizontal ? move.x : 0.0f;
    move.y = vertical ? move.y : 0.0f;
    if (movementType != MovementType::Unrestricted) {
        // Keep the view inside the content (or the content inside the view, when smaller).
        const Rect content = ContentBounds();
        const Rect view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            // One limit aligns the high edges, the other the low edges. A view of 0 to 100 over
            // content of -50 to 250 allows -150 to 50. Smaller content, 20 to 70, allows -20 to
            // 30. Which difference is the lower one depends on which side is larger, hence the min
            // and max.
            const float lowLimit = std::min(view.max()[axis] - content.max()[axis], view.min()[axis] - content.min()[axis]);
            const float highLimit = std::max(view.max()[axis] - content.max()[axis], view.min()[axis] - content.min()[axis]);
            move[axis] = std::clamp(move[axis], lowLimit, highLimit);
        }
    }
    if (move == Vector2(0.0f)) {
        return;
    }
    // Vectors are transformed rather than points, so scale and rotation count but the elements'
    // positions do not.
    const Vector3 world = viewport().TransformVector(Vector3(move, 0.0f));
    const Vector3 parentMove =
        content_->parent() != nullptr ? content_->parent()->InverseTransformVector(world) : world;
    content_->SetAnchoredPosition(content_->anchoredPosition() + Vector2(parentMove));
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) {
        dragging_ = false;
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled()) {
        return;
    }
    // From the press point, so the content follows the finger from where it landed.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.pressPosition, local)) {
        return;
    }
    pointerStartLocal_ = local;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled()) {
        return;
    }
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), eventData.position, local)) {
        return;
    }
    MoveContent(local - pointerStartLocal_);
    // Taking the new point each time makes the moves incremental: after dragging beyond a limit,
    // turning back moves the content at once instead of first retracing the overshoot.
    pointerStartLocal_ = local;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) {
        dragging_ = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled()) {
        return;
    }
    Vector2 delta = eventData.delta;
    // The wheel scrolls vertically; a horizontal-only view takes it sideways.
    if (!vertical && horizontal && delta.x == 0.0f) {
        delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Wheel up shows what is above: the content moves down.
    MoveContent(Vector2(delta.x, -delta.y) * scrollSensitivity);
}

}  // namespace Engine::UI
