#pragma once
// ScrollRect: moves its content rect within its viewport by dragging or the mouse
// wheel. normalizedPosition is (0, 0) at the content's bottom-left showing and (1, 1)
// at its top-right. Movement is clamped to the content's extent (Clamped and Elastic
// both stop at the edges here; Unrestricted does not).
#include "Engine/UI/EventInterfaces.hpp"
#include <Engine/Rect.hpp>
#include "Engine/UI/UIEvent.hpp"

#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

namespace Engine::UI {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    UIEvent<Vector2> onValueChanged;

    RectTransform* content() const noexcept { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The visible area; this object's rect when none is set.
    RectTransform& viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Canvas units scrolled per wheel step.
    float scrollSensitivity = 1.0f;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Stops any motion (there is no inertia here; kept for callers that reset it).
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    // Content and viewport rectangles in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    void SetNormalizedOnAxis(float value, int axis);
    // Moves the content by `delta` (viewport units), clamped unless unrestricted.
    void MoveContent(const Vector2& delta);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    Vector2 pointerStartLocal_{0.0f};
    bool dragging_ = false;
};

// Clips the drawing and the hit testing of its children to its rectangle.
class RectMask2D : public Behaviour {};

}  // namespace Engine::UI
