#pragma once
// Layout of children: a horizontal or vertical group places its active children
// along one axis inside its padding, with spacing; LayoutElement overrides a child's
// sizes; ContentSizeFitter sizes an element to its content's preferred size.
#include <vector>

#include <Engine/Behaviour.hpp>

#include "Engine/UI/Text.hpp"

namespace Engine::UI {

class RectTransform;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Sizes a layout uses for one child; a value below 0 means "not set".
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    // The group's preferred size from its children (computed by the input steps).
    float preferredWidth() const noexcept { return preferred_.x; }
    float preferredHeight() const noexcept { return preferred_.y; }

    // The two input steps and the two placing steps, in the order a rebuild runs them.
    void CalculateLayoutInputHorizontal();
    void CalculateLayoutInputVertical();
    void SetLayoutHorizontal();
    void SetLayoutVertical();

    void LateUpdate() override;

protected:
    explicit LayoutGroup(int axis) : axis_(axis) {}

private:
    // The preferred size along axis: the children stacked with spacing along the group's
    // own axis, the largest across it, plus the padding.
    void CalculatePreferredAlong(int axis);
    void PlaceAlong(int axis);
    int axis_;
    Vector2 preferred_{0.0f};
    // Scratch of the passes, kept so a steady frame allocates nothing.
    std::vector<RectTransform*> children_;
    std::vector<float> sizes_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal();
    void SetLayoutVertical();
    void LateUpdate() override;
};

// Sizes an element's layout uses: LayoutElement when set, else a layout group's or a
// text's preferred size, else its current rectangle.
namespace LayoutUtility {
float GetPreferredSize(const RectTransform& rect, int axis);
float GetMinSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Lays out the element and everything below it now: groups and fitters, inner first.
void ForceRebuildLayoutImmediate(RectTransform& rect);
}  // namespace LayoutRebuilder

}  // namespace Engine::UI
