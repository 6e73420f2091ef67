// The remote page's markup of each widget kind. Labels, captions, options and values are
// escaped before they enter the markup, so no declared or stored text can become markup
// on the page; numbers are written in the invariant culture.
#include "Runtime/Format.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ValueTypes.hpp"

namespace Vesk::VeskConsole {

namespace {

std::string Escaped(const std::string& text) { return CMDHelper::HtmlEscape(text); }

}  // namespace

// The id is the widget's position from GetWidgetId and is passed to the click handler. The colour
// must carry no leading #, because the markup adds it.
std::string CMDButton::HTMLMarkup(const int id) {
    const std::string colour = buttonTint ? CMDHelper::ColorToHex(*buttonTint) : BUTTON_DEFAULT_COLOR;
    return "<button style=\"background-color:#" + colour + "\" onclick=\"runCommandButton(" + std::to_string(id) +
           ")\" class=\"commandBtn\"> " + Escaped(text.value_or("")) + " </button>";
}

std::string CMDToggle::HTMLMarkup(const int id) {
    const std::string number = std::to_string(id);
    // A checkbox counts as ticked when the checked attribute is present at all, so the false case
    // adds nothing.
    return "<div class=\"checkbox-container\"><input type=\"checkbox\" id=\"checkBox" + number + "\" " +
           (BoolValue() ? "checked" : "") + " onclick=\"checkBoxClicked(" + number + ", this)\" class=\"checkbox\"><b>" +
           Escaped(LabelText()) + "</b></div>";
}

std::string CMDSlider::HTMLMarkup(const int id) {
    const std::string number = std::to_string(id);
    // Whatever numeric type the member has, it is shown as a float; the same text fills the span
    // and the slider's start position.
    const std::string value = Runtime::ToString(static_cast<float>(ValueTypes::ToDouble(Value())));
    const std::string step = WholeNumbers() ? "step=1" : "step=\"0.001\"";
    // The onchange attribute is in single quotes because its argument holds the span's id in
    // double quotes.
    return "<div class=\"slider-container\">&nbsp&nbsp&nbsp<b>" + Escaped(LabelText()) + ":</b> <span id=\"sliderValue" +
           number + "\">" + value + "</span><input type=\"range\" min=\"" + Runtime::ToString(minValue) +
           "\" max=\"" + Runtime::ToString(maxValue) + "\" value=\"" + value + "\" " + step + " id=\"slider" + number +
           "\" class=\"slider-color\" onchange='sliderChanged(" + number + ", this, \"sliderValue" + number +
           "\")'></div>";
}

std::string CMDDropdown::HTMLMarkup(const int id) {
    // Value() gives an index here; -1 matches no position in the loop, so no option is marked
    // selected.
    const int selected = std::any_cast<int>(Value());
    std::string html = "<div class=\"dropdown-container\">&nbsp&nbsp&nbsp<b>" + Escaped(LabelText()) +
                       ":</b> <select class=\"dropdown\" onchange=\"dropdownChanged(" + std::to_string(id) + ",this)\">";
    const std::vector<std::string> options = Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The option's value is its position, the same index that ExecuteRemoteRequest expects;
        // the caption is only displayed.
        html += "<option value=\"" + std::to_string(i) + (static_cast<int>(i) == selected ? "\" selected>" : "\">") +
                Escaped(options[i]) + "</option>";
    }
    return html + "</select></div>";
}

std::string CMDInputField::HTMLMarkup(const int id) {
    const std::string number = std::to_string(id);
    std::string html = "<div class=\"input-container\">";
    // Same rule as the panel control: a label never set falls back on LabelText(), and only one
    // set to empty text drops the caption.
    if (!label || !label->empty()) {
        html += "<b>" + Escaped(LabelText()) + ":</b>";
    }
    return html + "<input id=\"inputValue" + number + "\" " + "type=\"text\" value=\"" +
           Escaped(ValueTypes::ToText(Value())) + "\" " + "oninput=\"inputFieldChanged(" + number + ", this)\"" + ">" +
           "</div>";
}

std::string CMDLabel::HTMLMarkup(int /*id*/) {
    // An empty any is shown as empty text, so ToText is not called without a value.
    const std::any value = Value();
    return "<div class=\"label-container\">&nbsp&nbsp&nbsp<b>" + Escaped(LabelText()) + ":</b> " +
           Escaped(value.has_value() ? ValueTypes::ToText(value) : std::string()) + "</div>";
}

}  // namespace Vesk::VeskConsole
