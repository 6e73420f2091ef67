/*
 * Turns the widget attributes found on registered types into an ordered tree and keeps it in step
 * with a flat list. Adding a type sorts its widgets, places them in groups or at the root, then
 * calls Init and announces them; removing a type undoes this and drops groups left empty.
 * rootWidgets_ drives the page markup, while positions in widgetsList_ serve as widget ids. The
 * per-type list stops a type from being registered twice and tells removal what to take out.
 * Aliases go into the flat list alone, and dynamicWidgets_ holds plain pointers to widgets owned
 * by the other lists.
 */
#include "Vesk/VeskConsole/Console/CommandWidgetsManager.hpp"

#include <algorithm>
#include <deque>

#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

namespace Vesk::VeskConsole {

namespace {

template <typename T>
void EraseFirst(std::vector<T>& list, const T& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

// A collapser button over a collapsed container of the children's views. The target id
// comes from the name, so it is escaped like the name itself.
std::string CMDGroup::GetHTMLView(const HtmlBuildContext& context) {
    if (!IsVisible()) {
        return "";
    }
    const std::string name = CMDHelper::HtmlEscape(GetGroupName(path));
    const std::string target = CMDHelper::HtmlEscape(CreateNameTarget(GetGroupName(path)));
    std::string html = "<button class='commandBtn collapser' type='button' caption='" + name +
                       "' data-toggle='collapse' data-target='#" + target + "' aria-expanded='false'>[" + name +
                       "]</button>" + "<div class='groupContainer collapse' id='" + target +
                       "'><div class='commandGroup'>";
    for (const auto& child : widgets) {
        html += child->GetHTMLView(context);
    }
    return html + "</div></div>";
}

// No early exit: IsVisible is called on each child even after one has answered true. An empty
// group is hidden.
bool CMDGroup::IsVisible() {
    bool visible = false;
    for (const auto& child : widgets) {
        visible = child->IsVisible() || visible;
    }
    return visible;
}

// Takes the part after the last slash: Tools/Audio gives Audio, and a path without a slash is
// returned whole.
std::string CMDGroup::GetGroupName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the part before the last slash: Tools/Audio gives Tools; a top-level path has no parent
// and gives nullopt.
std::optional<std::string> CMDGroup::GetParentGroupName(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(0, slash);
}

// Audio Mix becomes AudioMixTarget; spaces go because the result is used as an element id and in a
// # selector.
std::string CMDGroup::CreateNameTarget(const std::string& name) {
    return Runtime::ReplaceAll(name, " ", "") + "Target";
}

CommandWidgetsManager::CommandWidgetsManager() { WidgetListChangedEvent.Invoke(); }

std::shared_ptr<CMDGroup> CommandWidgetsManager::FindGroup(const std::string& path) const {
    const auto found = widgetGroupDictionary_.find(path);
    return found == widgetGroupDictionary_.end() ? nullptr : found->second;
}

void CommandWidgetsManager::AddCommandsWidgetsFromObject(const ObjectRef& owner, const TypeDescriptor& type) {
    // A type is registered once; a second call for it only raises the list-changed event.
    const bool known = std::any_of(commandsWidgetsListDict_.begin(), commandsWidgetsListDict_.end(),
                                   [&type](const auto& entry) { return entry.first == type.Type(); });
    if (!known) {
        std::vector<std::shared_ptr<CMDWidget>> widgets = CMDHelper::FindMethodAttributes<CMDWidget>(owner, type);
        // The stable sort keeps widgets with equal ShowOrder in the order they were found.
        std::stable_sort(widgets.begin(), widgets.end(),
                         [](const auto& a, const auto& b) { return a->ShowOrder < b->ShowOrder; });
        for (const std::shared_ptr<CMDWidget>& widget : widgets) {
            if (!widget->ParentGroups.empty()) {
                CreateGroupsForWidget(widget);
            } else {
                rootWidgets_.push_back(widget);
            }
            if (auto* const dynamic = dynamic_cast<ICMDDynamicWidget*>(widget.get())) {
                dynamicWidgets_.push_back(dynamic);
            }
            widget->Init();
            if (!WidgetAddedEvent.Empty()) {
                WidgetAddedEvent.Invoke(widget);
            }
        }
        widgetsList_.insert(widgetsList_.end(), widgets.begin(), widgets.end());
        commandsWidgetsListDict_.emplace_back(type.Type(), std::move(widgets));
    }
    WidgetListChangedEvent.Invoke();
}

// ParentGroups is read from the outermost path inwards and must not be empty, since the widget is
// added to the last group reached. For Tools then Tools/Audio, a new Tools goes to the root,
// Tools/Audio goes into Tools, and the widget into Tools/Audio. Existing groups are reused.
void CommandWidgetsManager::CreateGroupsForWidget(const std::shared_ptr<CMDWidget>& widget) {
    std::shared_ptr<CMDGroup> enclosing;
    bool outermost = true;
    for (const std::string& path : widget->ParentGroups) {
        // operator[] adds a null entry for an unknown path, and the reference lets the next step
        // fill it in place.
        std::shared_ptr<CMDGroup>& slot = widgetGroupDictionary_[path];
        if (!slot) {
            slot = std::make_shared<CMDGroup>(path);
            if (outermost) {
                rootWidgets_.push_back(slot);
            }
        }
        if (enclosing) {
            const bool held = std::any_of(enclosing->widgets.begin(), enclosing->widgets.end(),
                                          [&slot](const auto& child) { return child == slot; });
            if (!held) {
                enclosing->widgets.push_back(slot);
            }
        }
        enclosing = slot;
        outermost = false;
    }
    enclosing->widgets.push_back(widget);
}

void CommandWidgetsManager::RemoveCommandsButtonsFromType(const TypeDescriptor& type) {
    const auto entry = std::find_if(commandsWidgetsListDict_.begin(), commandsWidgetsListDict_.end(),
                                    [&type](const auto& registered) { return registered.first == type.Type(); });
    if (entry == commandsWidgetsListDict_.end()) {
        return;
    }
    std::deque<std::string> emptied;
    for (const std::shared_ptr<CMDWidget>& widget : entry->second) {
        EraseFirst(rootWidgets_, std::shared_ptr<HtmlConvertible>(widget));
        EraseFirst(widgetsList_, widget);
        if (!WidgetRemovedEvent.Empty()) {
            WidgetRemovedEvent.Invoke(widget);
        }
        if (auto* const dynamic = dynamic_cast<ICMDDynamicWidget*>(widget.get())) {
            EraseFirst(dynamicWidgets_, dynamic);
        }
        for (const std::string& path : widget->ParentGroups) {
            if (const std::shared_ptr<CMDGroup> group = FindGroup(path)) {
                EraseFirst(group->widgets, std::shared_ptr<HtmlConvertible>(widget));
                if (group->widgets.empty()) {
                    emptied.push_back(path);
                }
            }
        }
    }
    // Erased only now, because the loop above reads the widgets from this entry.
    commandsWidgetsListDict_.erase(entry);

    // Emptied groups leave their parents; a parent left empty goes too.
    std::vector<std::string> removed;
    // Works outwards from each emptied group: when Tools/Audio is taken out of Tools and Tools has
    // no other child, Tools joins the queue. The dictionary is left intact until the loop below,
    // so FindGroup still finds the parents.
    while (!emptied.empty()) {
        const std::string path = emptied.front();
        emptied.pop_front();
        removed.push_back(path);
        const std::shared_ptr<CMDGroup> group = FindGroup(path);
        if (!group) {
            continue;
        }
        const std::optional<std::string> parentPath = CMDGroup::GetParentGroupName(path);
        if (!parentPath || parentPath->empty()) {
            EraseFirst(rootWidgets_, std::shared_ptr<HtmlConvertible>(group));
            continue;
        }
        if (const std::shared_ptr<CMDGroup> parent = FindGroup(*parentPath)) {
            EraseFirst(parent->widgets, std::shared_ptr<HtmlConvertible>(group));
            if (parent->widgets.empty()) {
                emptied.push_back(*parentPath);
            }
        }
    }
    for (const std::string& path : removed) {
        if (const std::shared_ptr<CMDGroup> group = FindGroup(path)) {
            EraseFirst(rootWidgets_, std::shared_ptr<HtmlConvertible>(group));
            widgetGroupDictionary_.erase(path);
        }
    }
    WidgetListChangedEvent.Invoke();
}

void CommandWidgetsManager::AddWidgetAlias(const std::string& commandToRun, const std::string& commandPath) {
    // Tools/Audio/Mute gives the caption Mute and the path Tools/Audio.
    std::vector<std::string> parts = Runtime::Split(commandPath, '/');
    const std::string caption = parts.back();
    parts.pop_back();
    auto alias = std::make_shared<CMDButtonAlias>(commandToRun, caption, Runtime::Join("/", parts));
    widgetsList_.push_back(alias);
    if (!WidgetAddedEvent.Empty()) {
        WidgetAddedEvent.Invoke(alias);
    }
    WidgetListChangedEvent.Invoke();
}

void CommandWidgetsManager::RemoveWidgetAlias(const std::string& absPath) {
    std::shared_ptr<CMDWidget> match;
    // Searches from the back, so the most recently added match goes. match keeps the widget alive
    // for the event after the list has let go of it.
    for (auto it = widgetsList_.rbegin(); it != widgetsList_.rend(); ++it) {
        const auto* const button = dynamic_cast<const CMDButton*>(it->get());
        if (button != nullptr && button->AbsolutePath.value_or("") + "/" + button->text.value_or("") == absPath) {
            match = *it;
            // The base of the next reverse iterator is the forward iterator to this same element;
            // it.base() would point one past it.
            widgetsList_.erase(std::next(it).base());
            break;
        }
    }
    if (!WidgetRemovedEvent.Empty()) {
        WidgetRemovedEvent.Invoke(match);
    }
    WidgetListChangedEvent.Invoke();
}

// Raises one list-changed event and no WidgetRemovedEvent for the widgets. activeContexts_ is
// kept, so contexts switched off stay off.
void CommandWidgetsManager::RemoveAllCommandWidgets() {
    widgetsList_.clear();
    dynamicWidgets_.clear();
    commandsWidgetsListDict_.clear();
    widgetGroupDictionary_.clear();
    rootWidgets_.clear();
    WidgetListChangedEvent.Invoke();
}

std::string CommandWidgetsManager::BuildHTMLView() {
    std::string html;
    for (const auto& root : rootWidgets_) {
        html += root->GetHTMLView(*this);
    }
    return html;
}

// The id is the position in widgetsList_, so it shifts when an earlier widget is removed; -1 means
// the widget is not in the list.
int CommandWidgetsManager::GetWidgetId(const CMDWidget& widget) const {
    for (std::size_t i = 0; i < widgetsList_.size(); ++i) {
        if (widgetsList_[i].get() == &widget) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Only a context explicitly set to false is inactive; an empty or unknown name counts as active.
bool CommandWidgetsManager::IsContextActive(const std::string& context) const {
    if (context.empty()) {
        return true;
    }
    const auto found = activeContexts_.find(context);
    return found == activeContexts_.end() || found->second;
}

// Setting the stored state again raises no event. The first call for an unknown context stores and
// announces it, even with true, though it already counted as active.
void CommandWidgetsManager::SetContextActive(const std::string& context, const bool active) {
    const auto found = activeContexts_.find(context);
    if (found != activeContexts_.end() && found->second == active) {
        return;
    }
    activeContexts_[context] = active;
    WidgetUpdatedEvent.Invoke();
}

void CommandWidgetsManager::RefreshDynamicWidgets() {
    for (ICMDDynamicWidget* const widget : dynamicWidgets_) {
        widget->TryRefresh();
    }
}

}  // namespace Vesk::VeskConsole
