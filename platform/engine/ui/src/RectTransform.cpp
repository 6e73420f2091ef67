/*
 * Places a UI element from its anchors, pivot, size delta and anchored position, and maps between
 * its rectangle and the screen. The setters store layout values and then push the resulting pivot
 * position into the underlying transform through Refresh or RefreshTree. The other direction runs
 * through OnLocalPlacementChanged, which turns a direct move back into an anchored position;
 * refreshing_ keeps the two from feeding each other. The size is not stored: rect() derives it
 * from the parent's rectangle on every call, so a size change has to travel down the tree.
 */
#include "Engine/UI/RectTransform.hpp"

#include <cmath>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Canvas.hpp"

namespace Engine::UI {

void RectTransform::SetAnchorMin(const Vector2& value) {
    anchorMin_ = value;
    RefreshTree();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
    anchorMax_ = value;
    RefreshTree();
}

void RectTransform::SetPivot(const Vector2& value) {
    pivot_ = value;
    RefreshTree();
}

void RectTransform::SetSizeDelta(const Vector2& value) {
    sizeDelta_ = value;
    RefreshTree();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    // A move leaves the size alone, and children are placed against that size, so refreshing this
    // one element is enough.
    Refresh();
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    const Vector2 offset = value - offsetMin();
    sizeDelta_ -= offset;
    // The pivot shift holds the opposite edge still. With pivot 0.5, raising the left offset by 10
    // shrinks the width by 10 and moves the pivot by 5, so the right edge stays put.
    anchoredPosition_ += offset * (Vector2(1.0f) - pivot_);
    RefreshTree();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    sizeDelta_ += offset;
    // Mirror case, holding the lower edge still: with pivot 0.25, growing by 8 moves the pivot by
    // 2.
    anchoredPosition_ += offset * pivot_;
    RefreshTree();
}

Rect RectTransform::ParentRect() const {
    const auto* const parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect != nullptr ? parentRect->rect() : Rect();
}

Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    // Anchors give a share of the parent and sizeDelta_ adds to it. A parent 200 wide with anchors
    // 0 to 0.5 and a delta of 20 gives a width of 120. The result is relative to the pivot, which
    // is the local origin.
    const Vector2 size = (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(const Axis axis, const float size) {
    const int i = static_cast<int>(axis);
    const float parentSize = ParentRect().size()[i];
    // Solves the formula in rect() for the delta: for size 150 in a parent of 200 with anchors 0
    // to 0.5, the delta is 150 - 100 = 50.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    RefreshTree();
}

void RectTransform::SetInsetAndSizeFromParentEdge(const Edge edge, const float inset, const float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    // Both anchors now sit on the edge, so sizeDelta_ is the whole size and only the pivot's
    // distance is left to find. Right edge, inset 10, size 100, pivot 0.5: -10 - 50 = -60.
    anchoredPosition_[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    RefreshTree();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& corner : corners) {
        corner = Vector3(toWorld * Vector4(corner, 1.0f));
    }
    return corners;
}

void RectTransform::Refresh() {
    const Rect parentRect = ParentRect();
    const Vector2 anchorReference =
        parentRect.position() + (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * parentRect.size();
    const Vector2 local = anchorReference + anchoredPosition_;
    const Vector3 current = localPosition();
    if (current.x == local.x && current.y == local.y) {
        return;
    }
    // SetLocalPosition can report back through OnLocalPlacementChanged; the flag stops that call
    // from recomputing anchoredPosition_ from the value just derived from it.
    refreshing_ = true;
    SetLocalPosition(Vector3(local, current.z));
    refreshing_ = false;
}

void RectTransform::RefreshTree() {
    Refresh();
    for (std::size_t i = 0; i < childCount(); ++i) {
        // The walk may stop at a child of another kind: elements below it do not take this
        // rectangle as their parent's, because ParentRect looks at the direct parent alone.
        if (auto* const child = dynamic_cast<RectTransform*>(&GetChild(i))) {
            child->RefreshTree();
        }
    }
}

void RectTransform::SetRectDrivenBy(const Vector2& anchorMin, const Vector2& anchorMax,
                                    const Vector2& anchoredPosition, const Vector2& sizeDelta) {
    // All four values are set before the one refresh, so the children are not laid out from a
    // half-updated state.
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    RefreshTree();
}

void RectTransform::OnTransformParentChanged() { RefreshTree(); }

void RectTransform::OnLocalPlacementChanged() {
    if (refreshing_) {
        return;
    }
    // Someone moved the element through its Transform: keep anchoredPosition in step.
    const Rect parentRect = ParentRect();
    // Must stay the same reference point as in Refresh, since this solves that method's equation
    // for anchoredPosition_. With a reference of 30 and a local position of 50, the anchored
    // position becomes 20.
    const Vector2 anchorReference =
        parentRect.position() + (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * parentRect.size();
    anchoredPosition_ = Vector2(localPosition()) - anchorReference;
}

namespace RectTransformUtility {

Rect ScreenRect(const RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    float minX = corners[0].x;
    float minY = corners[0].y;
    float maxX = corners[0].x;
    float maxY = corners[0].y;
    // Yields the axis-aligned box around the corners, which is larger than a rotated element: a
    // square of side 100 turned by 45 degrees gives a box about 141 wide.
    for (const Vector3& corner : corners) {
        minX = std::fmin(minX, corner.x);
        minY = std::fmin(minY, corner.y);
        maxX = std::fmax(maxX, corner.x);
        maxY = std::fmax(maxY, corner.y);
    }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, Vector2& localPoint) {
    // World space is screen pixels for screen-space canvases: look along +z at the point
    // and meet the element's plane.
    const Vector3 normal = rect.rotation() * Math::Forward;
    // An element seen edge-on has no single meeting point, and the division below would blow up.
    // localPoint is left untouched in that case.
    if (std::fabs(normal.z) < 1e-6f) {
        return false;
    }
    const Vector3 origin(screenPoint, 0.0f);
    const Vector3 planePoint = rect.position();
    const float t = glm::dot(planePoint - origin, normal) / normal.z;
    const Vector3 hit = origin + Vector3(0.0f, 0.0f, t);
    localPoint = Vector2(rect.InverseTransformPoint(hit));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint) {
    Vector2 local;
    // local holds a value only when the conversion succeeds, so the order of the two tests
    // matters. Both the point and rect() are relative to the pivot.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().ContainsInclusive(local);
}

}  // namespace RectTransformUtility

}  // namespace Engine::UI
