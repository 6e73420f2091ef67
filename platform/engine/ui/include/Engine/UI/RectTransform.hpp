#pragma once
// RectTransform: the placement of a UI element as a rectangle within its parent's.
//
// The anchors (fractions of the parent's rectangle, min and max) give the reference
// area; sizeDelta is how much larger than that area the element is; pivot (fractions
// of the element's own rectangle) is the point placed at anchoredPosition, measured
// from the pivot's reference point within the anchors. The element's local position
// follows from these and from the parent's rectangle: the UI recomputes it (Refresh)
// before it lays out, draws or hit-tests a canvas, and whenever one of these values is
// written. Units are canvas units; the canvas's scale turns them into screen pixels.
#include <array>

#include <Engine/Transform.hpp>

#include <Engine/Rect.hpp>

namespace Engine::UI {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    const Vector2& anchorMin() const noexcept { return anchorMin_; }
    void SetAnchorMin(const Vector2& value);
    const Vector2& anchorMax() const noexcept { return anchorMax_; }
    void SetAnchorMax(const Vector2& value);
    const Vector2& pivot() const noexcept { return pivot_; }
    void SetPivot(const Vector2& value);
    const Vector2& sizeDelta() const noexcept { return sizeDelta_; }
    void SetSizeDelta(const Vector2& value);
    const Vector2& anchoredPosition() const noexcept { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& value);

    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(const Vector2& value);
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_); }
    void SetOffsetMax(const Vector2& value);

    // The rectangle in local space (its origin is the pivot).
    Rect rect() const;

    // Sets the size on one axis, keeping the anchors (the size the element ends up with).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;

    // Recomputes the local position of this element and of every descendant rect from
    // the current rectangles, top down. Cheap; called before layout, drawing and
    // hit tests.
    void RefreshTree();
    // Recomputes only this element's local position from its parent's rectangle.
    void Refresh();

    // The parent's rectangle when the parent is a RectTransform, else an empty one.
    Rect ParentRect() const;

    // Everything that sizes this element from outside (layout groups, the canvas root)
    // writes through here, so that one call keeps the local position consistent.
    void SetRectDrivenBy(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& anchoredPosition,
                         const Vector2& sizeDelta);

protected:
    void OnTransformParentChanged() override;
    void OnLocalPlacementChanged() override;

private:
    bool refreshing_ = false;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{0.0f, 0.0f};
};

// Screen-space helpers over rect transforms.
namespace RectTransformUtility {
// The element's rectangle projected to the screen (pixels, origin bottom-left): the
// bounding box of its world corners as the element's canvas shows them.
Rect ScreenRect(const RectTransform& rect);
// True when the screen point lies inside the element's (possibly rotated) rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
// The screen point in the element's local space; false when it cannot be mapped.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, Vector2& localPoint);
}  // namespace RectTransformUtility

}  // namespace Engine::UI
