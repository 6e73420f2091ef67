#pragma once
// Widget records placed on a field or property: toggle, slider, dropdown, text input and
// read-only label. An absent label means the member's name (filled in at binding).
#include <any>
#include <functional>
#include <memory>
#include <typeindex>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

namespace Vesk::VeskConsole {

// The parts every value widget shares: its label, change flag and change event, and the
// owner's method to run after a change.
// The widget as its panel control reads it.
class ICMDValueProvider {
public:
    virtual ~ICMDValueProvider() = default;
    virtual std::any Value() = 0;
};

class ICMDDynamicWidget {
public:
    virtual ~ICMDDynamicWidget() = default;
    virtual void TryRefresh() = 0;
};

class CMDValueWidget : public CMDWidget, public ICMDValueProvider {
public:
    std::optional<std::string> label;
    bool hasChanged = false;
    // Told a line describing each change.
    Runtime::Event<const std::string&> OnValueUpdated;
    std::optional<std::string> onValueUpdatedMethodName;
    // Resolved by Init from onValueUpdatedMethodName; empty when none.
    std::function<void()> onValueUpdatedMethod;

    void Init() override;
    // Answers hasChanged and clears it.
    bool HTMLNeedsUpdate() override;

    // "{label}: {Value}".
    std::string RemoteAnswer();

protected:
    CMDValueWidget(std::optional<std::string> label, int order, std::optional<std::string> groupPath,
                   std::optional<std::string> isVisibleFunc, std::optional<std::string> context,
                   std::optional<std::string> onValueUpdatedMethodName)
        : CMDWidget(order, std::move(groupPath), std::move(isVisibleFunc), std::move(context)),
          label(std::move(label)),
          onValueUpdatedMethodName(std::move(onValueUpdatedMethodName)) {}

    void ClearValueBinding() {
        ClearBinding();
        hasChanged = false;
        OnValueUpdated = {};
        onValueUpdatedMethod = nullptr;
    }

    // The bound member: the field when set, else the property; null when neither.
    const ValueMemberInfo* BoundMember() const;
    void RunNotification() const {
        if (onValueUpdatedMethod) {
            onValueUpdatedMethod();
        }
    }
    std::string PathText() const { return AbsolutePath.value_or(""); }
    std::string LabelText() const { return label.value_or(""); }
};

#define VESK_CMD_CLONE(Class)                                     \
    std::shared_ptr<ICMDAttribute> Clone() const override {       \
        auto copy = std::make_shared<Class>(*this);               \
        copy->ClearValueBinding();                                \
        return copy;                                              \
    }

class CMDToggle : public CMDValueWidget {
public:
    explicit CMDToggle(std::optional<std::string> label = std::nullopt, int order = VESK_CMD_DECLARATION_LINE,
                       std::optional<std::string> groupPath = std::nullopt,
                       std::optional<std::string> isVisibleFunc = std::nullopt,
                       std::optional<std::string> context = std::nullopt,
                       std::optional<std::string> onValueUpdatedMethodName = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::move(onValueUpdatedMethodName)) {}
    VESK_CMD_CLONE(CMDToggle)
    std::string HTMLMarkup(int id) override;

    // The member's boolean.
    std::any Value() override;
    bool BoolValue();
    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
    // From the panel: report, write, update the views.
    void OnValueChanged(bool value);
    // Convert, report, write; answers "{label}: {value}".
    std::string ExecuteRemoteRequest(const std::string& value) override;

private:
    void Report(bool value);
    void Write(bool value);
};

class CMDSlider : public CMDValueWidget {
public:
    // Whole numbers are worked out from the member's type on first use.
    CMDSlider(float min, float max, std::optional<std::string> label = std::nullopt,
              int order = VESK_CMD_DECLARATION_LINE, std::optional<std::string> groupPath = std::nullopt,
              std::optional<std::string> isVisibleFunc = std::nullopt, std::optional<std::string> context = std::nullopt,
              std::optional<std::string> onValueUpdatedMethodName = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::move(onValueUpdatedMethodName)),
          minValue(min),
          maxValue(max) {}

    // With the whole-numbers flag given (a separate name: a text label would otherwise
    // convert to the flag).
    static CMDSlider WithWholeNumbers(float min, float max, bool wholeNumbers,
                                      std::optional<std::string> label = std::nullopt,
                                      int order = VESK_CMD_DECLARATION_LINE,
                                      std::optional<std::string> groupPath = std::nullopt,
                                      std::optional<std::string> isVisibleFunc = std::nullopt,
                                      std::optional<std::string> context = std::nullopt,
                                      std::optional<std::string> onValueUpdatedMethodName = std::nullopt) {
        CMDSlider slider(min, max, std::move(label), order, std::move(groupPath), std::move(isVisibleFunc),
                         std::move(context), std::move(onValueUpdatedMethodName));
        slider.wholeNumbers = wholeNumbers;
        return slider;
    }

    // The flag as given, or else true unless the bound member is a float or a double (kept
    // once worked out).
    bool WholeNumbers();

    VESK_CMD_CLONE(CMDSlider)
    std::string HTMLMarkup(int id) override;

    std::any Value() override;
    // The member's type.
    std::type_index Type();
    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
    // From the panel: convert, write, report when the value changed, update the views.
    void OnValueChanged(float value);
    // Convert (a "," reads as "."), write, report; answers "{label}: {value}".
    std::string ExecuteRemoteRequest(const std::string& value) override;

    float minValue = 0.0f;
    float maxValue = 0.0f;
    std::optional<bool> wholeNumbers;
};

class CMDDropdown : public CMDValueWidget, public ICMDDynamicWidget {
public:
    explicit CMDDropdown(std::optional<std::string> label = std::nullopt,
                         std::optional<std::string> optionsMethod = std::nullopt,
                         int order = VESK_CMD_DECLARATION_LINE, std::optional<std::string> groupPath = std::nullopt,
                         std::optional<std::string> isVisibleFunc = std::nullopt,
                         std::optional<std::string> context = std::nullopt,
                         std::optional<std::string> onValueUpdatedMethodName = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::move(onValueUpdatedMethodName)),
          optionsMethod(std::move(optionsMethod)) {}
    VESK_CMD_CLONE(CMDDropdown)
    std::string HTMLMarkup(int id) override;

    // The current index: the first option equal to the member's text; -1 for none.
    std::any Value() override;
    std::type_index Type();
    // The options, taken once from optionsMethod (or an enumeration's names).
    std::vector<std::string> Options();
    // Writes the option at index (an enumeration from its name); false outside the options.
    bool UpdateValue(int index);
    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
    void OnValueChanged(int index);
    std::string ExecuteRemoteRequest(const std::string& value) override;
    void TryRefresh() override;

    // Name of the owner's method, field or property that yields the options.
    std::optional<std::string> optionsMethod;
    // The last options taken; absent until the control was made.
    std::optional<std::vector<std::string>> optionsCache;

private:
    std::vector<std::string> TakeOptions();
    void Report(int index);
    Engine::Ref<CommandWidgetUI> dropdownUi_;
};

class CMDInputField : public CMDValueWidget {
public:
    explicit CMDInputField(std::optional<std::string> label = std::nullopt, int order = VESK_CMD_DECLARATION_LINE,
                           std::optional<std::string> groupPath = std::nullopt,
                           std::optional<std::string> isVisibleFunc = std::nullopt,
                           std::optional<std::string> context = std::nullopt,
                           std::optional<std::string> onValueUpdatedMethodName = std::nullopt,
                           bool isMultiline = false, int height = -1)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::move(onValueUpdatedMethodName)),
          isMultiline(isMultiline),
          height(height) {}
    VESK_CMD_CLONE(CMDInputField)
    std::string HTMLMarkup(int id) override;

    std::any Value() override;
    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
    void OnValueChanged(const std::string& text);
    std::string ExecuteRemoteRequest(const std::string& value) override;
    // Never set: the remote page keeps its own text.
    bool HTMLNeedsUpdate() override { return false; }

    bool isMultiline = false;
    // -1: the control's own height.
    int height = -1;
};

class CMDLabel : public CMDValueWidget {
public:
    explicit CMDLabel(std::optional<std::string> label = std::nullopt, int order = VESK_CMD_DECLARATION_LINE,
                      std::optional<std::string> groupPath = std::nullopt,
                      std::optional<std::string> isVisibleFunc = std::nullopt,
                      std::optional<std::string> context = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::nullopt) {}
    VESK_CMD_CLONE(CMDLabel)
    std::string HTMLMarkup(int id) override;

    std::any Value() override;
    Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                              ICommandWidgetUIContainer& container) override;
};

#undef VESK_CMD_CLONE

}  // namespace Vesk::VeskConsole
