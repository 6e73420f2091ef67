/*
 * Keeps the controls of the widget column in step with the values behind them. A control holds its
 * provider weakly, and its per-frame update locks it, reads the value and touches the UI element;
 * an expired provider leaves most controls as they were. Refreshes mostly use the setters that do
 * not notify, so they are not taken for edits by the user. Buttons instead run a callback and hand
 * a resulting routine to an executor shared by all of them, and groups only show or hide their
 * children.
 */
#include "Vesk/VeskConsole/View/Scripts/CommandWidgetUI.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/GameObject.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Dropdown.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Slider.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Runtime/Format.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

namespace Vesk::VeskConsole {

namespace {

// Equal within float precision: below the larger of 1e-6 times the larger magnitude and
// 8 times the smallest positive float.
bool Approximately(const float a, const float b) {
    // The tiny floor is needed because the comparison is strict: for 0 and 0 the relative part is
    // 0, and 0 < 0 would call them different.
    return std::fabs(b - a) <
           std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace

// Shared by all controls and empty until a panel sets it; while it is empty, a button drops the
// routine it got.
std::function<void(std::any&)> CommandWidgetUI::RoutineExecutor;

void CommandWidgetUI::SetCaption(const std::string& text) {
    if (caption_) {
        caption_->SetText(text);
    }
}

void CommandButtonUI::SetTint(const Engine::UI::Color& color) {
    if (image) {
        image->SetColor(color);
    }
}

void CommandButtonUI::Start() {
    if (btn) {
        btn->onClick.AddListener([this] { OnClick(); });
    }
}

void CommandButtonUI::OnClick() {
    std::any slot;
    if (OnBtnClicked) {
        OnBtnClicked(slot);
    }
    // If the callback stores nothing, the slot's type is void and the routine step is skipped.
    if (slot.type() == typeid(ConsoleRoutine) && RoutineExecutor) {
        RoutineExecutor(slot);
    }
}

void CommandToggleUI::SetValueProvider(std::weak_ptr<ICMDValueProvider> provider) {
    provider_ = std::move(provider);
    if (const auto widget = provider_.lock(); widget && toggle) {
        // The provider must hold a bool: any_cast throws std::bad_any_cast for another type.
        toggle->SetIsOnWithoutNotify(std::any_cast<bool>(widget->Value()));
    }
}

void CommandToggleUI::Update() {
    if (const auto widget = provider_.lock(); widget && toggle) {
        toggle->SetIsOnWithoutNotify(std::any_cast<bool>(widget->Value()));
    }
}

void CommandSliderUI::SetSliderParams(const float min, const float max, const bool wholeNumbers) {
    if (slider) {
        slider->SetMinValue(min);
        slider->SetMaxValue(max);
        slider->SetWholeNumbers(wholeNumbers);
    }
}

float CommandSliderUI::GetCurrentValue() const {
    const auto widget = provider_.lock();
    // An expired provider reads as 0, so the slider moves to 0 rather than keeping its last value.
    return widget ? static_cast<float>(ValueTypes::ToDouble(widget->Value())) : 0.0f;
}

bool CommandSliderUI::HasValueChanged(const float value) const {
    // Answers false until UpdateValue has run once, so the first value has to come from Start and
    // not from Update.
    return lastValue.has_value() && !Approximately(value, *lastValue);
}

void CommandSliderUI::UpdateValue(const float value) {
    lastValue = value;
    if (slider) {
        slider->SetValueWithoutNotify(value);
    }
    if (valueText) {
        valueText->SetText(Runtime::ToString(value));
    }
    // Equal limits would divide by zero. Otherwise the value becomes a fraction of the range: 15
    // between 10 and 20 gives 0.5, which is written only if the slider does not already stand
    // there.
    if (slider && slider->maxValue() != slider->minValue()) {
        lastValueNormalized = (value - slider->minValue()) / (slider->maxValue() - slider->minValue());
        if (!Approximately(slider->normalizedValue(), *lastValueNormalized)) {
            slider->SetNormalizedValue(*lastValueNormalized);
        }
    }
}

void CommandSliderUI::Start() { UpdateValue(GetCurrentValue()); }

void CommandSliderUI::Update() {
    const float current = GetCurrentValue();
    if (HasValueChanged(current)) {
        UpdateValue(current);
    }
}

void CommandDropdownUI::SetOptions(const std::vector<std::string>& options) {
    if (!dropdown) {
        return;
    }
    std::vector<Engine::UI::Dropdown::OptionData> data;
    for (const std::string& option : options) {
        Engine::UI::Dropdown::OptionData entry;
        entry.text = option;
        data.push_back(std::move(entry));
    }
    dropdown->SetOptions(std::move(data));
    dropdown->RefreshShownValue();
}

void CommandDropdownUI::Update() {
    const auto widget = provider_.lock();
    if (!widget) {
        return;
    }
    // The value is the index of the chosen option and must be held as an int, or any_cast throws.
    const int value = std::any_cast<int>(widget->Value());
    if (!lastValue || *lastValue != value) {
        lastValue = value;
        if (dropdown) {
            dropdown->SetValueWithoutNotify(value);
        }
    }
}

void CommandInputFieldUI::SilentUpdate(const std::string& text) {
    // Set around SetText so that a change event raised by it is swallowed in OnInputChanged. It is
    // cleared again below because SetText may not run at all when there is no field.
    ignoreNextChange = true;
    lastValue = text;
    if (inputField) {
        inputField->SetText(text);
    }
    ignoreNextChange = false;
}

void CommandInputFieldUI::SetMultiline(const bool multiline) {
    if (inputField) {
        inputField->SetLineType(multiline ? Engine::UI::InputField::LineType::MultiLineNewline
                                          : Engine::UI::InputField::LineType::SingleLine);
    }
}

void CommandInputFieldUI::SetPreferredHeight(const float height) { preferredHeight = height; }

void CommandInputFieldUI::OnInputChanged(const std::string& text) {
    if (!ignoreNextChange) {
        OnValueChanged.Invoke(text);
    }
    ignoreNextChange = false;
}

void CommandInputFieldUI::Update() {
    const auto widget = provider_.lock();
    if (!widget) {
        return;
    }
    const std::string value = ValueTypes::ToText(widget->Value());
    // Compares with the last value written, not with the text in the field, so what the user is
    // typing stays until the provider's value changes.
    if (!lastValue || *lastValue != value) {
        lastValue = value;
        if (inputField) {
            inputField->SetTextWithoutNotify(value);
        }
    }
}

void CommandLabelUI::Update() {
    const auto widget = provider_.lock();
    if (!widget) {
        return;
    }
    const std::any value = widget->Value();
    // A null value is never equal to the last one, so it is shown and reported each frame.
    std::optional<std::string> text;
    if (value.has_value()) {
        text = ValueTypes::ToText(value);
    }
    if (text && lastValue && *text == *lastValue) {
        return;
    }
    lastValue = text;
    // With labelText "Speed" and a value of 5 this is "Speed: 5"; a null value leaves nothing
    // after the colon. Listeners receive the whole string, caption included.
    const std::string shown = labelText + ": " + text.value_or("");
    if (label) {
        label->SetText(shown);
    }
    OnValueChanged.Invoke(shown);
}

void CommandGroupUI::Start() { ShowState(); }

void CommandGroupUI::ShowState() {
    if (label) {
        label->SetText(labelText);
    }
    if (caretOpen) {
        caretOpen->SetActive(expanded);
    }
    if (caretClosed) {
        caretClosed->SetActive(!expanded);
    }
    if (children) {
        children->SetActive(expanded);
    }
}

void CommandGroupUI::OnGroupToggle() {
    expanded = !expanded;
    // The new state is shown before the layout runs, and expanded must already be flipped by then,
    // since the panel's layout reads it to decide how much room the children take.
    ShowState();
    if (rebuildLayout) {
        rebuildLayout();
    }
}

}  // namespace Vesk::VeskConsole
