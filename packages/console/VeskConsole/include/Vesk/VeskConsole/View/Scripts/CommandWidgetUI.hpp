#pragma once
// The device panel's widget controls. A widget makes its control through the panel's
// factory, fills it and becomes its value provider; the control polls the provider every
// frame and shows the current value, and reports the user's changes through its event.
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Color.hpp"
#include "Runtime/Event.hpp"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Dropdown;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
}  // namespace Engine::UI

namespace Vesk::VeskConsole {

class ICMDValueProvider;

enum class CommandWidgetKind { Button, Toggle, Slider, Dropdown, InputField, Label, Group };

class CommandWidgetUI : public Engine::Behaviour {
public:
    // Runs a routine that a button's command answered; set by the panel.
    static std::function<void(std::any&)> RoutineExecutor;

    void SetCaption(const std::string& text);

protected:
    // The provider is the widget; it lives in the registry, so the control holds it weakly.
    std::weak_ptr<ICMDValueProvider> provider_;
    Engine::Ref<Engine::UI::Text> caption_;

    friend class DeviceConsoleUI;
};

class ICommandWidgetUIFactory {
public:
    virtual ~ICommandWidgetUIFactory() = default;
    // A new control of that kind, placed by the factory; null when it has none.
    virtual Engine::Ref<CommandWidgetUI> GetWidgetTemplate(CommandWidgetKind kind) = 0;
};

class ICommandWidgetUIContainer {
public:
    virtual ~ICommandWidgetUIContainer() = default;
    virtual void Hide() = 0;
};

class CommandButtonUI : public CommandWidgetUI {
public:
    // Called with an empty slot on each click; a routine left in it goes to RoutineExecutor.
    std::function<void(std::any&)> OnBtnClicked;
    void SetTint(const Engine::UI::Color& color);
    void Start() override;
    void OnClick();

    Engine::Ref<Engine::UI::Button> btn;
    Engine::Ref<Engine::UI::Image> image;
};

class CommandToggleUI : public CommandWidgetUI {
public:
    Runtime::Event<bool> OnValueChanged;
    void SetValueProvider(std::weak_ptr<ICMDValueProvider> provider);
    void Update() override;

    Engine::Ref<Engine::UI::Toggle> toggle;
};

class CommandSliderUI : public CommandWidgetUI {
public:
    Runtime::Event<float> OnValueChanged;
    void SetValueProvider(std::weak_ptr<ICMDValueProvider> provider) { provider_ = std::move(provider); }
    void SetSliderParams(float min, float max, bool wholeNumbers);
    float GetCurrentValue() const;
    // False before any value was shown; otherwise whether v differs from the last one
    // beyond float precision.
    bool HasValueChanged(float value) const;
    void UpdateValue(float value);
    void Start() override;
    void Update() override;

    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Text> valueText;
    std::optional<float> lastValue;
    std::optional<float> lastValueNormalized;
};

class CommandDropdownUI : public CommandWidgetUI {
public:
    Runtime::Event<int> OnValueChanged;
    void SetValueProvider(std::weak_ptr<ICMDValueProvider> provider) { provider_ = std::move(provider); }
    void SetOptions(const std::vector<std::string>& options);
    void Update() override;

    Engine::Ref<Engine::UI::Dropdown> dropdown;
    std::optional<int> lastValue;
};

class CommandInputFieldUI : public CommandWidgetUI {
public:
    Runtime::Event<const std::string&> OnValueChanged;
    void SetValueProvider(std::weak_ptr<ICMDValueProvider> provider) { provider_ = std::move(provider); }
    // Shows the text without telling OnValueChanged.
    void SilentUpdate(const std::string& text);
    void SetMultiline(bool multiline);
    void SetPreferredHeight(float height);
    void Update() override;
    // The input's own change (wired by the panel).
    void OnInputChanged(const std::string& text);

    Engine::Ref<Engine::UI::InputField> inputField;
    std::optional<std::string> lastValue;
    bool ignoreNextChange = false;
    float preferredHeight = -1.0f;
};

class CommandLabelUI : public CommandWidgetUI {
public:
    Runtime::Event<const std::string&> OnValueChanged;
    void SetValueProvider(std::weak_ptr<ICMDValueProvider> provider) { provider_ = std::move(provider); }
    void Update() override;

    std::string labelText;
    Engine::Ref<Engine::UI::Text> label;
    // The last shown value's text; absent before the first frame and for a null value.
    std::optional<std::string> lastValue;
};

// A collapsible group of controls: a header showing the group's name with an open or a
// closed caret, and the object holding the group's controls, shown only while expanded.
class CommandGroupUI : public CommandWidgetUI {
public:
    std::string labelText;
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::GameObject> caretOpen;
    Engine::Ref<Engine::GameObject> caretClosed;
    Engine::Ref<Engine::GameObject> children;
    bool expanded = false;
    // Told after each toggle, to lay the panel's controls out again at once.
    std::function<void()> rebuildLayout;

    void Start() override;
    void OnGroupToggle();
    // Shows the label, the caret of the current state and the children when expanded.
    void ShowState();
};

}  // namespace Vesk::VeskConsole
