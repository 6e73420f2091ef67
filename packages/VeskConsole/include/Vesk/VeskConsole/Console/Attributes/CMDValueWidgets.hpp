/*
 * Defines the records that describe how a member is shown and edited as a value widget. Each
 * concrete class adds its own settings to the shared base and passes the common ones up to it. A
 * declared record serves as a template: Clone copies its settings and clears whatever belongs to a
 * binding, so the copy can be bound to a member and owner without carrying over the state of the
 * original.
 */
#pragma once
// Widget records placed on a field or property: toggle, slider, dropdown, text input and
// read-only label. An absent label means the member's name (filled in at binding).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

namespace Vesk::VeskConsole {

// The parts every value widget shares: its label, change flag and change event, and the
// owner's method to run after a change.
class CMDValueWidget : public CMDWidget {
public:
    std::optional<std::string> label;
    // Belongs to one binding, so ClearValueBinding sets it back to false.
    bool hasChanged = false;
    Runtime::Event<const std::string&> OnValueUpdated;
    // The method is declared by name here; the pointer below is its bound counterpart. Clearing a
    // binding keeps the name and drops only the pointer, so the method can be looked up again for
    // another owner.
    std::optional<std::string> onValueUpdatedMethodName;
    // Not owned: the MethodInfo must outlive its use through this record.
    const MethodInfo* onValueUpdatedMethod = nullptr;

protected:
    // Protected, so that only derived widgets can be constructed. The base takes the placement and
    // visibility settings, and this class keeps the label and the method name.
    CMDValueWidget(std::optional<std::string> label, int order, std::optional<std::string> groupPath,
                   std::optional<std::string> isVisibleFunc, std::optional<std::string> context,
                   std::optional<std::string> onValueUpdatedMethodName)
        : CMDWidget(order, std::move(groupPath), std::move(isVisibleFunc), std::move(context)),
          label(std::move(label)),
          onValueUpdatedMethodName(std::move(onValueUpdatedMethodName)) {}

    // Resets the base binding along with the state added here, and leaves the declared settings
    // alone. A new field that holds per-binding state has to be reset here too, or clones will
    // inherit it.
    void ClearValueBinding() {
        ClearBinding();
        hasChanged = false;
        // Assigning an empty event keeps listeners of the original from being called for changes
        // to the copy.
        OnValueUpdated = {};
        onValueUpdatedMethod = nullptr;
    }
};

// Every concrete widget needs this with its own class name: make_shared<Class>(*this) copies as
// that class, so naming a base would lose the derived settings. The name also gives access to the
// protected ClearValueBinding, which is reachable only through the class itself or one derived
// from it. The macro is undefined at the end of the header so it does not leak into includers.
#define VESK_CMD_CLONE(Class)                                     \
    std::shared_ptr<ICMDAttribute> Clone() const override {       \
        auto copy = std::make_shared<Class>(*this);               \
        copy->ClearValueBinding();                                \
        return copy;                                              \
    }

class CMDToggle : public CMDValueWidget {
public:
    // Explicit, so a lone label text does not silently convert to a widget.
    explicit CMDToggle(std::optional<std::string> label = std::nullopt, int order = VESK_CMD_DECLARATION_LINE,
                       std::optional<std::string> groupPath = std::nullopt,
                       std::optional<std::string> isVisibleFunc = std::nullopt,
                       std::optional<std::string> context = std::nullopt,
                       std::optional<std::string> onValueUpdatedMethodName = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::move(onValueUpdatedMethodName)) {}
    VESK_CMD_CLONE(CMDToggle)
};

// A numeric range with an optional whole-number setting. The constructor stores min and max as
// given, without ordering or checking them.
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
        // Storing even false makes the flag count as given: WithWholeNumbers(0, 10, false) holds
        // false, while CMDSlider(0, 10) holds nothing and leaves the choice to WholeNumbers.
        slider.wholeNumbers = wholeNumbers;
        return slider;
    }

    // The flag as given, or else true unless the bound member is a float or a double (kept
    // once worked out).
    bool WholeNumbers();

    VESK_CMD_CLONE(CMDSlider)

    float minValue = 0.0f;
    float maxValue = 0.0f;
    // Absent means not decided yet, which differs from false. ClearValueBinding does not touch it,
    // so a clone keeps a flag that was given or already worked out.
    std::optional<bool> wholeNumbers;
};

class CMDDropdown : public CMDValueWidget {
public:
    // The options source comes second, ahead of order, unlike in the other widgets here, so
    // positional arguments cannot be carried over from a toggle or label declaration.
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

    // Name of the owner's method, field or property that yields the options.
    std::optional<std::string> optionsMethod;
    // Held by value, so each clone has its own list. Clearing a binding does not empty it, and a
    // clone starts with the options the original held.
    std::vector<std::string> optionsCache;
};

class CMDInputField : public CMDValueWidget {
public:
    // The two field-specific settings come last, which keeps the leading parameters in the same
    // order as a toggle's. Giving a height therefore means spelling out all the arguments before
    // it.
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

    bool isMultiline = false;
    // -1: the control's own height.
    int height = -1;
};

// Takes no change method and passes none to the base, though it still inherits the change flag and
// event.
class CMDLabel : public CMDValueWidget {
public:
    explicit CMDLabel(std::optional<std::string> label = std::nullopt, int order = VESK_CMD_DECLARATION_LINE,
                      std::optional<std::string> groupPath = std::nullopt,
                      std::optional<std::string> isVisibleFunc = std::nullopt,
                      std::optional<std::string> context = std::nullopt)
        : CMDValueWidget(std::move(label), order, std::move(groupPath), std::move(isVisibleFunc), std::move(context),
                         std::nullopt) {}
    VESK_CMD_CLONE(CMDLabel)
};

#undef VESK_CMD_CLONE

}  // namespace Vesk::VeskConsole
