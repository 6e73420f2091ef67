/*
 * Implements the grouping, construction and value rules of the console's widget attributes.
 * Constructors pass order, group path, visibility function and context down to CMDWidget and keep
 * the caption and tint for themselves. What a declaration leaves unset can be settled later from
 * the bound member, as CMDSlider does with its value type.
 */
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

namespace Vesk::VeskConsole {

std::vector<std::string> CMDWidget::BreakIntoGroups(const std::optional<std::string>& path) {
    std::vector<std::string> groups;
    if (!path) {
        return groups;
    }
    // Collects each prefix that ends before a separator, then the full path: with "/" as
    // separator, "A/B/C" gives "A", "A/B" and "A/B/C". Starting at 1 keeps a leading separator
    // from producing an empty group. No path gives no groups.
    for (std::size_t position = 1; position < path->size(); ++position) {
        if ((*path)[position] == GROUP_SEPARATOR[0]) {
            groups.push_back(path->substr(0, position));
        }
    }
    groups.push_back(*path);
    return groups;
}

// Turns a chain of names into full paths with a leading separator: "A", "B" becomes "/A", "/A/B"
// when the separator is "/". Running it again on its own result would prefix the paths twice, so
// call it once per list.
void CMDWidget::ConvertGroupsToAbsolutePaths() {
    const std::vector<std::string> groups = ParentGroups;
    std::string joined;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        joined += (i == 0 ? "" : GROUP_SEPARATOR) + groups[i];
        ParentGroups[i] = GROUP_SEPARATOR + joined;
    }
}

CMDButton::CMDButton(std::string displayText, const std::optional<std::string>& buttonTint, int order,
                     std::optional<std::string> groupPath, bool closeConsoleAfterClick,
                     std::optional<std::string> isVisibleFunc, std::optional<std::string> context)
    : CMDWidget(order, std::move(groupPath), std::move(isVisibleFunc), std::move(context)),
      text(std::move(displayText)),
      closeConsoleAfterClick(closeConsoleAfterClick) {
    Engine::UI::Color tint;
    // The return value isn't needed because tint is filled in either way, so this constructor
    // leaves buttonTint set: white when no tint is given, clear when the text hasn't four parts.
    CMDHelper::TryParseColor(buttonTint, tint);
    this->buttonTint = tint;
}

CMDButton::CMDButton(std::string displayText, int order, std::optional<std::string> groupPath,
                     bool closeConsoleAfterClick, std::optional<std::string> isVisibleFunc,
                     std::optional<std::string> context)
    : CMDWidget(order, std::move(groupPath), std::move(isVisibleFunc), std::move(context)),
      text(std::move(displayText)),
      closeConsoleAfterClick(closeConsoleAfterClick) {}

// Leaves text unset, which lets FillDefaultCaption use the member's name as the caption.
CMDButton::CMDButton(int order, std::optional<std::string> groupPath, bool closeConsoleAfterClick,
                     std::optional<std::string> isVisibleFunc, std::optional<std::string> context)
    : CMDWidget(order, std::move(groupPath), std::move(isVisibleFunc), std::move(context)),
      closeConsoleAfterClick(closeConsoleAfterClick) {}

void CMDButton::Init(std::string displayText, const std::optional<Engine::UI::Color>& tint) {
    text = std::move(displayText);
    buttonTint = tint;
}

CMDButtonAlias::CMDButtonAlias(std::string commandToRun, std::string displayText,
                               std::optional<std::string> groupPath)
    : CMDButton(std::move(displayText), PlainOrder, std::move(groupPath)), CommandToRun(std::move(commandToRun)) {}

// The tag separates this constructor from the plain one; tint and group path are both optional
// strings, so a tint could otherwise be taken for a group path.
CMDButtonAlias::CMDButtonAlias(TintedTag, std::string commandToRun, std::string displayText,
                               const std::optional<std::string>& buttonTint, std::optional<std::string> groupPath)
    : CMDButton(std::move(displayText), buttonTint, TintedOrder, std::move(groupPath)),
      CommandToRun(std::move(commandToRun)) {}

CMDButtonAlias CMDButtonAlias::WithTint(std::string commandToRun, std::string displayText,
                                        const std::optional<std::string>& buttonTint,
                                        std::optional<std::string> groupPath) {
    return CMDButtonAlias(TintedTag{}, std::move(commandToRun), std::move(displayText), buttonTint,
                          std::move(groupPath));
}

bool CMDSlider::WholeNumbers() {
    // An explicit setting wins; otherwise the answer is worked out once and cached. Call this
    // after the field or property has been bound, because with no member the slider counts as
    // whole-numbered and that answer sticks, even if a float field is attached later.
    if (!wholeNumbers) {
        const ValueMemberInfo* member = GetFieldInfo();
        if (member == nullptr) {
            member = GetPropertyInfo();
        }
        const bool floating =
            member != nullptr && (member->valueType == typeid(float) || member->valueType == typeid(double));
        wholeNumbers = !floating;
    }
    return *wholeNumbers;
}

}  // namespace Vesk::VeskConsole
