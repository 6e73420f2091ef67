#pragma once
// Layout blocks for tool panels: containers whose layout is set through plain setters
// and whose children can be listed where they are made, row and column groups, a
// flexible spacer, a toggle with its box on the left, and headings.
//
//   auto row = std::make_shared<HGroup>(UiContainer::Children{title, FlexibleSpace::Make(), close});
//   row->SetPaddings({4, 8});   // 4 left and right, 8 top and bottom
#include <Engine/ToolPanel.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace Vesk::Shared::PanelKitExtensions {

// Paddings in pixels. From one value (all four), a pair (horizontal, vertical) or four
// values (top, right, bottom, left).
struct TopRightBottomLeft {
    float Top = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
    float Left = 0.0f;

    constexpr TopRightBottomLeft() noexcept = default;
    constexpr TopRightBottomLeft(const float top, const float right, const float bottom, const float left) noexcept
        : Top(top), Right(right), Bottom(bottom), Left(left) {}
    constexpr TopRightBottomLeft(const float value) noexcept  // NOLINT: converts implicitly on purpose
        : TopRightBottomLeft(value, value, value, value) {}
    constexpr TopRightBottomLeft(const float horizontal, const float vertical) noexcept
        : TopRightBottomLeft(vertical, horizontal, vertical, horizontal) {}
    constexpr TopRightBottomLeft(const std::pair<float, float> horizontalVertical) noexcept  // NOLINT
        : TopRightBottomLeft(horizontalVertical.first, horizontalVertical.second) {}
};

class UiContainer : public Engine::ToolGroup {
public:
    using Children = std::initializer_list<std::shared_ptr<Engine::ToolElement>>;

    UiContainer() = default;
    explicit UiContainer(Children children) { ChildrenToAdd(children); }

    void SetWidth(const float width) { style.width = width; }
    void SetHeight(const float height) { style.height = height; }
    void SetPaddings(const TopRightBottomLeft& paddings);
    void SetLeftPadding(const float value) { style.paddingLeft = value; }
    void SetRightPadding(const float value) { style.paddingRight = value; }
    void SetTopPadding(const float value) { style.paddingTop = value; }
    void SetBottomPadding(const float value) { style.paddingBottom = value; }
    void SetHorizontalPadding(const float value) { style.paddingLeft = style.paddingRight = value; }
    void SetVerticalPadding(const float value) { style.paddingTop = style.paddingBottom = value; }
    void SetShouldFlex(const bool shouldFlex) { style.flexGrow = shouldFlex ? 1.0f : 0.0f; }
    void SetAlignContent(const Engine::ToolStyle::Align align) { style.alignContent = align; }

    // Adds the children in order and returns the container.
    UiContainer& ChildrenToAdd(Children children);

    // Containers are filled by listing children, not walked: NotImplementedException
    // "Enumerator is added so we can use collection initialized and it should not be used".
    [[noreturn]] void begin() const;

protected:
    void SetDirection(const Direction value) {
        direction = value;
        style.flexDirection =
            value == Direction::Row ? Engine::ToolStyle::FlexDirection::Row : Engine::ToolStyle::FlexDirection::Column;
    }
};

class HGroup : public UiContainer {
public:
    HGroup() { SetDirection(Direction::Row); }
    explicit HGroup(Children children) : HGroup() { ChildrenToAdd(children); }
};

class VGroup : public UiContainer {
public:
    VGroup() { SetDirection(Direction::Column); }
    explicit VGroup(Children children) : VGroup() { ChildrenToAdd(children); }
};

class FlexibleSpace final : public UiContainer {
public:
    FlexibleSpace() { style.flexGrow = 1.0f; }
    static std::shared_ptr<FlexibleSpace> Make() { return std::make_shared<FlexibleSpace>(); }
};

// The box before the label; the label sits 5 pixels right of it, at least 50 wide,
// its text anchored middle-left.
class LeftToggle final : public Engine::ToolToggle {
public:
    LeftToggle() : LeftToggle(std::string()) {}
    explicit LeftToggle(std::string labelText);
    Engine::ToolStyle labelStyle;
};

// Headings: labels with the style class of their own name, drawn larger.
class Heading : public Engine::ToolLabel {
public:
    void Draw() override;

protected:
    Heading(std::string text, const char* styleClass, float scale);

private:
    float scale_;
};

class H1 final : public Heading {
public:
    explicit H1(std::string text = {}) : Heading(std::move(text), "H1", 1.6f) {}
};
class H2 final : public Heading {
public:
    explicit H2(std::string text = {}) : Heading(std::move(text), "H2", 1.35f) {}
};
class H3 final : public Heading {
public:
    explicit H3(std::string text = {}) : Heading(std::move(text), "H3", 1.15f) {}
};

namespace ElementExtensions {
// Adds each child to root in order.
void AddRange(Engine::ToolGroup& root, std::initializer_list<std::shared_ptr<Engine::ToolElement>> children);
}  // namespace ElementExtensions

// Chainable styling; every operation returns the element it was given. Pixels.
namespace PanelKitUtilities {
template <typename T>
T& WithFlex(T& element, const float weight = 1.0f) {
    element.style.flexGrow = weight;
    element.style.flexShrink = weight;
    return element;
}
template <typename T>
T& WithPadding(T& element, const TopRightBottomLeft& paddings) {
    element.style.paddingTop = paddings.Top;
    element.style.paddingRight = paddings.Right;
    element.style.paddingBottom = paddings.Bottom;
    element.style.paddingLeft = paddings.Left;
    return element;
}
template <typename T>
T& WithPadding(T& element, const float horizontalPadding, const float verticalPadding) {
    return WithPadding(element, TopRightBottomLeft(horizontalPadding, verticalPadding));
}
template <typename T>
T& WithPadding(T& element, const float top, const float right, const float bottom, const float left) {
    return WithPadding(element, TopRightBottomLeft(top, right, bottom, left));
}
template <typename T>
T& WithHorizontalPadding(T& element, const float horizontalPadding) {
    element.style.paddingLeft = element.style.paddingRight = horizontalPadding;
    return element;
}
template <typename T>
T& WithVerticalPadding(T& element, const float padding) {
    element.style.paddingTop = element.style.paddingBottom = padding;
    return element;
}
template <typename T>
T& WithLeftPadding(T& element, const float value) {
    element.style.paddingLeft = value;
    return element;
}
// Gives the first child an automatic left margin; no children is an
// InvalidOperationException "Sequence contains no elements".
Engine::ToolGroup& PushChildrenToTheRight(Engine::ToolGroup& element);
// Shown (true) or removed from drawing and layout (false).
template <typename T>
T& SetVisibility(T& element, const bool value) {
    element.visible = value;
    return element;
}
}  // namespace PanelKitUtilities

}  // namespace Vesk::Shared::PanelKitExtensions
