#pragma once
// Every console widget of the registered types in one flat list (a widget's id is its
// position), arranged into a tree of named groups for display, with named contexts that
// switch sets of widgets on and off.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDWidget.hpp"

namespace Vesk::VeskConsole {

class ICMDDynamicWidget;

// A group of the widget tree: child groups and widgets in the order they were added.
class CMDGroup : public HtmlConvertible {
public:
    explicit CMDGroup(std::string path) : path(std::move(path)) {}

    std::string GetHTMLView(const HtmlBuildContext& context) override;
    // Whether any child is visible.
    bool IsVisible() override;

    // The text after the last "/" (the whole path without one).
    static std::string GetGroupName(const std::string& path);
    // The text before the last "/"; absent without one.
    static std::optional<std::string> GetParentGroupName(const std::string& path);
    // The name without spaces, then "Target".
    static std::string CreateNameTarget(const std::string& name);

    friend bool operator==(const CMDGroup& a, const CMDGroup& b) { return a.path == b.path; }

    std::string path;
    std::vector<std::shared_ptr<HtmlConvertible>> widgets;
};

class CommandWidgetsManager : public HtmlBuildContext {
public:
    CommandWidgetsManager();

    Runtime::Event<> WidgetListChangedEvent;
    Runtime::Event<const std::shared_ptr<CMDWidget>&> WidgetAddedEvent;
    Runtime::Event<const std::shared_ptr<CMDWidget>&> WidgetRemovedEvent;
    Runtime::Event<> WidgetUpdatedEvent;

    const std::vector<std::shared_ptr<CMDWidget>>& Widgets() const noexcept { return widgetsList_; }
    const std::vector<std::shared_ptr<HtmlConvertible>>& RootWidgets() const noexcept { return rootWidgets_; }
    std::shared_ptr<CMDGroup> FindGroup(const std::string& path) const;

    // Adds the type's widgets sorted by ShowOrder (stable); a type already added adds
    // nothing. Either way WidgetListChangedEvent is raised.
    void AddCommandsWidgetsFromObject(const ObjectRef& owner, const TypeDescriptor& type);
    // Removes the type's widgets and every group they leave empty.
    void RemoveCommandsButtonsFromType(const TypeDescriptor& type);
    // A button running commandToRun, from the path "group/.../caption".
    void AddWidgetAlias(const std::string& commandToRun, const std::string& commandPath);
    // Removes the last button whose path "/" caption equals absPath.
    void RemoveWidgetAlias(const std::string& absPath);
    void RemoveAllCommandWidgets();
    void UpdateWidgets() { WidgetUpdatedEvent.Invoke(); }
    std::string BuildHTMLView();
    int GetWidgetId(const CMDWidget& widget) const override;

    // True for an empty context and one never set.
    bool IsContextActive(const std::string& context) const;
    // Raises WidgetUpdatedEvent only when the flag changes.
    void SetContextActive(const std::string& context, bool active);
    void RefreshDynamicWidgets();

private:
    void CreateGroupsForWidget(const std::shared_ptr<CMDWidget>& widget);

    std::vector<ICMDDynamicWidget*> dynamicWidgets_;
    std::map<std::string, std::shared_ptr<CMDGroup>> widgetGroupDictionary_;
    std::vector<std::pair<std::type_index, std::vector<std::shared_ptr<CMDWidget>>>> commandsWidgetsListDict_;
    std::vector<std::shared_ptr<CMDWidget>> widgetsList_;
    std::vector<std::shared_ptr<HtmlConvertible>> rootWidgets_;
    std::map<std::string, bool> activeContexts_;
};

}  // namespace Vesk::VeskConsole
