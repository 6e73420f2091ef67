#pragma once
// Tool panels: a small retained layer of developer windows (labels, buttons, toggles,
// sliders, text fields, dropdowns, rows, columns and scroll areas) drawn as ImGui
// windows. Elements keep their own state; ImGui only draws them and reports the
// player's edits, which raise the elements' events.
//
//   auto panel = ToolPanels::Add("Console");
//   auto& log = panel->Add<ToolScrollArea>();
//   panel->Add<ToolButton>("Clear").onClick.AddListener([&] { log.Clear(); });
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <Engine/Math.hpp>
#include <Engine/UI/Color.hpp>
#include <Engine/UI/UIEvent.hpp>

namespace Engine {

// Layout styles of a tool element, in pixels, as flexbox rules name them. ImGui has no
// flexbox: drawing honours the paddings, a fixed width and height of a group, the
// direction of groups and list views and hidden elements; the rest is kept for code
// that reads the layout.
struct ToolStyle {
    enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
    enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };
    enum class TextAnchor { UpperLeft, MiddleLeft, MiddleCenter };

    float width = 0.0f;   // 0: as the content needs
    float height = 0.0f;  // 0: as the content needs
    float paddingTop = 0.0f;
    float paddingRight = 0.0f;
    float paddingBottom = 0.0f;
    float paddingLeft = 0.0f;
    float marginLeft = 0.0f;
    float marginRight = 0.0f;
    // An automatic left margin takes the free room of a row, pushing the element right.
    bool marginLeftAuto = false;
    float minWidth = 0.0f;
    float flexGrow = 0.0f;
    float flexShrink = 1.0f;
    FlexDirection flexDirection = FlexDirection::Column;
    Align alignContent = Align::FlexStart;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
};

class ToolElement;
class ToolGroup;

// An event offered to the element it is sent to, then to each of its parents in turn,
// nearest first (bubbling). A field the player edited sends ValueChanged with the type
// of its new value; a group letting go of an element sends Detached for it and for
// every element below it, while the links to its parents still stand.
struct ToolEvent {
    enum class Kind { ValueChanged, Detached };
    Kind kind;
    const ToolElement& target;
    std::type_index valueType = typeid(void);
};

class ToolElement {
public:
    virtual ~ToolElement() = default;
    // The group that holds this element, or none; kept by the group's Add, Remove and
    // Clear, and cleared when the group goes.
    ToolGroup* parent() const noexcept { return parent_; }
    // Offers the event to this element's HandleEvent, then to each ancestor's.
    void SendEvent(const ToolEvent& event);
    // Hidden elements are not drawn and take no room.
    bool visible = true;
    ToolStyle style;
    // Style class names ("H1"), for drawing and for code that looks elements up.
    std::vector<std::string> styleClasses;
    // Draws the element in the current ImGui window.
    virtual void Draw() = 0;

protected:
    // An ImGui id unique to this element, so equal labels do not collide.
    std::string ImGuiLabel(const std::string& label) const;
    // Hears the events sent to this element or to one below it.
    virtual void HandleEvent(const ToolEvent& /*event*/) {}
    // Sends ValueChanged for this element with a value of type T.
    template <typename T>
    void SendValueChanged() {
        SendEvent(ToolEvent{ToolEvent::Kind::ValueChanged, *this, typeid(T)});
    }

private:
    friend class ToolGroup;
    ToolGroup* parent_ = nullptr;
};

class ToolLabel : public ToolElement {
public:
    explicit ToolLabel(std::string text = {}) : text(std::move(text)) {}
    std::string text;
    // Colour tags in the text are honoured; this colours the rest.
    UI::Color color = UI::Color::White();
    bool wrap = true;
    void Draw() override;
};

class ToolButton : public ToolElement {
public:
    explicit ToolButton(std::string label = {}) : label(std::move(label)) {}
    std::string label;
    bool interactable = true;
    UI::UIEvent<> onClick;
    void Draw() override;
};

// A checkbox; with boxOnLeft false the label comes first.
class ToolToggle : public ToolElement {
public:
    explicit ToolToggle(std::string label = {}, bool isOn = false) : label(std::move(label)), isOn(isOn) {}
    std::string label;
    bool isOn;
    UI::UIEvent<bool> onValueChanged;
    void Draw() override;
};

class ToolSlider : public ToolElement {
public:
    ToolSlider(std::string label = {}, float minValue = 0.0f, float maxValue = 1.0f)
        : label(std::move(label)), minValue(minValue), maxValue(maxValue), value(minValue) {}
    std::string label;
    float minValue;
    float maxValue;
    float value;
    bool wholeNumbers = false;
    UI::UIEvent<float> onValueChanged;
    // Sets the value (clamped, rounded with wholeNumbers) without raising the event.
    void SetValueWithoutNotify(float newValue);
    void Draw() override;
};

class ToolTextField : public ToolElement {
public:
    explicit ToolTextField(std::string label = {}) : label(std::move(label)) {}
    std::string label;
    std::string text;
    std::string hint;
    bool multiline = false;
    // Keeps keyboard focus on the field after it was submitted (a command line).
    bool keepFocusOnSubmit = false;
    UI::UIEvent<const std::string&> onValueChanged;
    // Enter in a single-line field.
    UI::UIEvent<const std::string&> onSubmit;
    // Asks for keyboard focus on the next draw.
    void Focus() { focusRequested_ = true; }
    void Draw() override;

private:
    bool focusRequested_ = false;
};

class ToolDropdown : public ToolElement {
public:
    explicit ToolDropdown(std::string label = {}) : label(std::move(label)) {}
    std::string label;
    std::vector<std::string> options;
    int value = 0;
    UI::UIEvent<int> onValueChanged;
    void Draw() override;
};

// A row or column of elements; also the body of panels and scroll areas.
class ToolGroup : public ToolElement {
public:
    enum class Direction { Column, Row };
    explicit ToolGroup(Direction direction = Direction::Column) : direction(direction) {}
    ToolGroup(const ToolGroup&) = delete;
    ToolGroup& operator=(const ToolGroup&) = delete;
    ~ToolGroup() override;
    Direction direction;

    template <typename T, typename... Args>
    T& Add(Args&&... args) {
        auto element = std::make_shared<T>(std::forward<Args>(args)...);
        T& added = *element;
        Add(std::move(element));
        return added;
    }
    void Add(std::shared_ptr<ToolElement> element);
    // Removes the element (drawn no more); false when it is not a child.
    bool Remove(const ToolElement& element);
    void Clear();
    std::size_t childCount() const { return children_.size(); }
    ToolElement& child(std::size_t index) const { return *children_.at(index); }

    void Draw() override;

protected:
    void DrawChildren();

private:
    std::vector<std::shared_ptr<ToolElement>> children_;
    // Each child's width as last drawn, for the free room of rows.
    std::vector<float> lastWidths_;
};

// A collapsible heading over its children.
class ToolFoldout : public ToolGroup {
public:
    explicit ToolFoldout(std::string title = {}, bool expanded = false) : title(std::move(title)), expanded(expanded) {}
    std::string title;
    bool expanded;
    UI::UIEvent<bool> onToggled;
    void Draw() override;
};

// A scrolling region of a fixed height (0: the rest of the window).
class ToolScrollArea : public ToolGroup {
public:
    float height = 0.0f;
    // Follows the end of the content while it is scrolled to the end.
    bool stickToBottom = true;
    // 0 top .. 1 bottom, as last drawn; writing scrolls there on the next draw.
    float scrollPosition() const noexcept { return scroll_; }
    void SetScrollPosition(float position);
    void Draw() override;

private:
    float scroll_ = 0.0f;
    float requestedScroll_ = -1.0f;
};

// A window of tool elements.
class ToolPanel : public ToolGroup {
public:
    explicit ToolPanel(std::string title) : title(std::move(title)) {}
    std::string title;
    bool open = true;
    // Where and how large the window first appears, in ImGui pixels (top-left origin).
    Vector2 initialPosition{20.0f, 20.0f};
    Vector2 initialSize{420.0f, 320.0f};
    // Closing with the window's close button hides the panel (raises onClosed).
    bool closable = true;
    UI::UIEvent<> onClosed;
    void Draw() override;
};

// The panels drawn each frame by UiDraw::DrawAll().
class ToolPanels {
public:
    static std::shared_ptr<ToolPanel> Add(std::string title);
    static void Add(std::shared_ptr<ToolPanel> panel);
    static bool Remove(const ToolPanel& panel);
    static const std::vector<std::shared_ptr<ToolPanel>>& All();
    // Draws every open panel (inside an ImGui frame).
    static void DrawAll();
    static void Reset();
};

}  // namespace Engine
