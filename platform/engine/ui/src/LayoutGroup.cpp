/*
 * Lays out child rects in a row or column and fits objects to their content. Each axis takes two
 * steps: a calculate pass adds up what the children want, then a placement pass gives them
 * positions and sizes. The horizontal axis is finished before the vertical one, so heights that
 * depend on widths see the new widths. LayoutUtility supplies the sizes both passes use, and
 * ContentSizeFitter applies them to its own object. ForceRebuildLayoutImmediate runs the same
 * steps at once over a whole subtree, children before parents.
 */
#include "Engine/UI/LayoutGroup.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {

const LayoutElement* ElementOf(const RectTransform& rect) {
    const LayoutElement* const element = rect.gameObject().GetComponent<LayoutElement>();
    // A disabled LayoutElement counts as none at all, so its sizes and its ignoreLayout flag have
    // no effect.
    return element != nullptr && element->enabled() ? element : nullptr;
}

bool TakesPart(const RectTransform& rect) {
    if (!rect.gameObject().activeInHierarchy()) {
        return false;
    }
    const LayoutElement* const element = ElementOf(rect);
    return element == nullptr || !element->ignoreLayout;
}

// Into `children`, which keeps its capacity from frame to frame.
void LayoutChildren(const RectTransform& rect, std::vector<RectTransform*>& children) {
    children.clear();
    for (std::size_t i = 0; i < rect.childCount(); ++i) {
        auto* const child = dynamic_cast<RectTransform*>(&rect.GetChild(i));
        // Children without a RectTransform, destroyed, inactive or opted out get no slot and no
        // spacing.
        if (child != nullptr && child->IsAlive() && TakesPart(*child)) {
            children.push_back(child);
        }
    }
}

}  // namespace

namespace LayoutUtility {

float GetPreferredSize(const RectTransform& rect, const int axis) {
    const LayoutElement* const element = ElementOf(rect);
    // A negative preferred size means unset, while 0 is a real value and wins. The order is
    // explicit element size, enabled layout group, enabled text, and last the rect's current size.
    const float set = element != nullptr ? (axis == 0 ? element->preferredWidth : element->preferredHeight) : -1.0f;
    if (set >= 0.0f) {
        return set;
    }
    if (const auto* const group = rect.gameObject().GetComponent<LayoutGroup>(); group != nullptr && group->enabled()) {
        return axis == 0 ? group->preferredWidth() : group->preferredHeight();
    }
    if (const auto* const text = rect.gameObject().GetComponent<Text>(); text != nullptr && text->enabled()) {
        return axis == 0 ? text->preferredWidth() : text->preferredHeight();
    }
    return rect.rect().size()[axis];
}

float GetMinSize(const RectTransform& rect, const int axis) {
    const LayoutElement* const element = ElementOf(rect);
    // Negative values count as 0, as does a missing element, so callers can add and compare the
    // result without checks.
    return element != nullptr ? std::max(0.0f, axis == 0 ? element->minWidth : element->minHeight) : 0.0f;
}

float GetFlexibleSize(const RectTransform& rect, const int axis) {
    const LayoutElement* const element = ElementOf(rect);
    return element != nullptr ? std::max(0.0f, axis == 0 ? element->flexibleWidth : element->flexibleHeight) : 0.0f;
}

}  // namespace LayoutUtility

void LayoutGroup::CalculateLayoutInputHorizontal() { CalculatePreferredAlong(0); }

void LayoutGroup::CalculateLayoutInputVertical() { CalculatePreferredAlong(1); }

void LayoutGroup::CalculatePreferredAlong(const int axis) {
    const auto* const self = dynamic_cast<const RectTransform*>(&transform());
    if (self == nullptr) {
        return;
    }
    float total = 0.0f;
    // children_ is scratch space shared with PlaceAlong and refilled at the start of each pass;
    // nothing may rely on its contents between passes.
    LayoutChildren(*self, children_);
    const std::vector<RectTransform*>& children = children_;
    for (const RectTransform* child : children) {
        const float size =
            std::max(LayoutUtility::GetMinSize(*child, axis), LayoutUtility::GetPreferredSize(*child, axis));
        // Sizes add up along the group's own axis, and the largest counts across it. Children of
        // 50, 30 and 20 with spacing 10 and padding 5 on both sides need 100 + 20 + 10 = 130
        // along, and 50 + 10 = 60 across.
        total = axis_ == axis ? total + size : std::max(total, size);
    }
    // The empty check matters because size() - 1 is unsigned and would wrap to a huge number.
    if (axis_ == axis && !children.empty()) {
        total += spacing * static_cast<float>(children.size() - 1);
    }
    if (axis == 0) {
        preferred_.x = total + padding.left + padding.right;
    } else {
        preferred_.y = total + padding.top + padding.bottom;
    }
}

void LayoutGroup::SetLayoutHorizontal() { PlaceAlong(0); }

void LayoutGroup::SetLayoutVertical() { PlaceAlong(1); }

void LayoutGroup::PlaceAlong(const int axis) {
    auto* const self = dynamic_cast<RectTransform*>(&transform());
    if (self == nullptr) {
        return;
    }
    LayoutChildren(*self, children_);
    std::vector<RectTransform*>& children = children_;
    // Reversing the scratch list changes only the placement order, not the order of the children
    // in the hierarchy.
    if (reverseArrangement) {
        std::reverse(children.begin(), children.end());
    }
    const Rect area = self->rect();
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // For y the low side is the bottom, but placement starts at the top, so the starting offsets
    // below use padHigh for that axis.
    const float padLow = axis == 0 ? padding.left : padding.bottom;
    const float padHigh = axis == 0 ? padding.right : padding.top;
    const float inner = area.size()[axis] - padLow - padHigh;
    // The value is read as a 3 x 3 grid, column = value % 3 and row = value / 3. A value of 5
    // gives column 2 and row 1, so 1 along x and 0.5 along y.
    const int anchor = static_cast<int>(childAlignment);
    // Alignment along this axis: 0 start, 0.5 middle, 1 end (for y, "start" is the top).
    const float alignment = axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;

    auto sizeOf = [&](const RectTransform& child) {
        return controlSize ? std::max(LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis))
                           : child.rect().size()[axis];
    };

    auto place = [&](RectTransform& child, const float start, const float size) {
        // `start` is measured from the area's low edge (left, or for y the top going down).
        Vector2 anchorMin = child.anchorMin();
        Vector2 anchorMax = child.anchorMax();
        Vector2 position = child.anchoredPosition();
        Vector2 sizeDelta = child.sizeDelta();
        const float pivot = child.pivot()[axis];
        if (axis == 0) {
            // Both anchors sit on the same edge, which makes the size delta the full size. With
            // start 10, size 40 and pivot 0.5 the pivot lands at 30 from the left.
            anchorMin.x = anchorMax.x = 0.0f;
            position.x = start + size * pivot;
        } else {
            anchorMin.y = anchorMax.y = 1.0f;
            // y grows upwards while start is measured down from the top, hence the minus sign and
            // 1 - pivot: start 10, size 40 and pivot 0.25 give -40.
            position.y = -(start + size * (1.0f - pivot));
        }
        sizeDelta[axis] = size;
        child.SetRectDrivenBy(anchorMin, anchorMax, position, sizeDelta);
    };

    if (axis != axis_) {
        // Across the group: each child fills or aligns within the inner size.
        for (RectTransform* child : children) {
            const float size = forceExpand && controlSize ? inner : sizeOf(*child);
            // Negative when the child is larger than the inner size; with middle alignment it then
            // sticks out equally on both sides.
            const float offset = (inner - size) * alignment;
            place(*child, (axis == 0 ? padLow : padHigh) + offset, size);
        }
        return;
    }
    std::vector<float>& sizes = sizes_;
    sizes.clear();
    float used = 0.0f;
    float flexible = 0.0f;
    for (RectTransform* child : children) {
        sizes.push_back(sizeOf(*child));
        used += sizes.back();
        // Forced expansion gives each child a weight of at least 1, so children without a flexible
        // size share the spare room too.
        flexible += forceExpand ? std::max(1.0f, LayoutUtility::GetFlexibleSize(*child, axis))
                                : LayoutUtility::GetFlexibleSize(*child, axis);
    }
    if (!children.empty()) {
        used += spacing * static_cast<float>(children.size() - 1);
    }
    float spare = inner - used;
    // Spare room goes to flexible children when the group controls sizes, else it
    // becomes the alignment offset.
    if (spare > 0.0f && flexible > 0.0f && controlSize) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Must be the same weight as was summed into flexible, so that the shares add up to
            // exactly the spare room. With 60 to spare and weights 1 and 2 the children grow by 20
            // and 40.
            const float weight = forceExpand ? std::max(1.0f, LayoutUtility::GetFlexibleSize(*children[i], axis))
                                             : LayoutUtility::GetFlexibleSize(*children[i], axis);
            sizes[i] += spare * weight / flexible;
        }
        // All of it has been handed out, so nothing is left for the alignment offset.
        spare = 0.0f;
    }
    // When the children need more than there is, spare is negative and counts as 0: they begin at
    // the padding and run over the far end.
    float cursor = (axis == 0 ? padLow : padHigh) + std::max(0.0f, spare) * alignment;
    for (std::size_t i = 0; i < children.size(); ++i) {
        place(*children[i], cursor, sizes[i]);
        cursor += sizes[i] + spacing;
    }
}

void LayoutGroup::LateUpdate() {
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
}

void ContentSizeFitter::SetLayoutHorizontal() {
    auto* const self = dynamic_cast<RectTransform*>(&transform());
    if (self == nullptr || horizontalFit == FitMode::Unconstrained) {
        return;
    }
    if (auto* const group = GetComponent<LayoutGroup>()) {
        // Brings the group's preferred width up to date before it is read below, whichever of the
        // two components updates first.
        group->CalculateLayoutInputHorizontal();
    }
    // MinSize looks only at the LayoutElement, so an object without an enabled one is set to a
    // width of 0.
    const float size = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(*self, 0)
                                                         : LayoutUtility::GetPreferredSize(*self, 0);
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size);
}

void ContentSizeFitter::SetLayoutVertical() {
    auto* const self = dynamic_cast<RectTransform*>(&transform());
    if (self == nullptr || verticalFit == FitMode::Unconstrained) {
        return;
    }
    if (auto* const group = GetComponent<LayoutGroup>()) {
        // Has to follow the horizontal pass, as the children's heights may depend on the widths
        // set there.
        group->CalculateLayoutInputVertical();
    }
    const float size = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinSize(*self, 1)
                                                       : LayoutUtility::GetPreferredSize(*self, 1);
    self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::LateUpdate() {
    SetLayoutHorizontal();
    SetLayoutVertical();
}

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    // Inner elements first, so a group sees its children's final preferred sizes.
    for (std::size_t i = 0; i < rect.childCount(); ++i) {
        if (auto* const child = dynamic_cast<RectTransform*>(&rect.GetChild(i))) {
            ForceRebuildLayoutImmediate(*child);
        }
    }
    GameObject& object = rect.gameObject();
    LayoutGroup* const group = object.GetComponent<LayoutGroup>();
    ContentSizeFitter* const fitter = object.GetComponent<ContentSizeFitter>();
    if (group != nullptr) {
        group->CalculateLayoutInputHorizontal();
    }
    if (fitter != nullptr) {
        // Sits between the group's calculation and its placement: the fitter sets this object's
        // width, and the group then divides that new width among the children.
        fitter->SetLayoutHorizontal();
    }
    if (group != nullptr) {
        group->SetLayoutHorizontal();
        // Calculated only after the children have their final widths for this pass.
        group->CalculateLayoutInputVertical();
    }
    if (fitter != nullptr) {
        fitter->SetLayoutVertical();
    }
    if (group != nullptr) {
        group->SetLayoutVertical();
    }
    rect.RefreshTree();
}

}  // namespace LayoutRebuilder

}  // namespace Engine::UI
