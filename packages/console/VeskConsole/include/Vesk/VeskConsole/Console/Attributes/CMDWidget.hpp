#pragma once
// Base of every console widget record: show order, group path and context.
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "Engine/Ref.hpp"
#include "Vesk/VeskConsole/Console/Attributes/ICMDAttribute.hpp"

namespace Vesk::VeskConsole {

// The default show order of a widget: the line it is declared on, so the widgets of one
// type appear in the order they are written.
#define VESK_CMD_DECLARATION_LINE static_cast<int>(std::source_location::current().line())

class CMDWidget;
class ICommandWidgetUIFactory;
class ICommandWidgetUIContainer;
class CommandWidgetUI;

// Gives a widget its id (its position in the widget registry).
class HtmlBuildContext {
public:
    virtual ~HtmlBuildContext() = default;
    virtual int GetWidgetId(const CMDWidget& widget) const = 0;
};

// Something the widget tree shows: a widget or a group.
class HtmlConvertible {
public:
    virtual ~HtmlConvertible() = default;
    virtual std::string GetHTMLView(const HtmlBuildContext& context) = 0;
    virtual bool IsVisible() = 0;
};

class CMDWidget : public ICMDAttribute, public HtmlConvertible, public std::enable_shared_from_this<CMDWidget> {
public:
    static constexpr const char* GROUP_SEPARATOR = "/";

    const TypeDescriptor* ContainerClass() const override { return binding_.containerClass; }
    void SetContainerClass(const TypeDescriptor* type) override { binding_.containerClass = type; }
    const MethodInfo* GetMethodInfo() const override { return binding_.methodInfo; }
    void SetMethodInfo(const MethodInfo* method) override { binding_.methodInfo = method; }
    const FieldInfo* GetFieldInfo() const override { return binding_.fieldInfo; }
    void SetFieldInfo(const FieldInfo* field) override { binding_.fieldInfo = field; }
    const PropertyInfo* GetPropertyInfo() const override { return binding_.propertyInfo; }
    void SetPropertyInfo(const PropertyInfo* property) override { binding_.propertyInfo = property; }
    ObjectRef ObjectInstance() const override { return binding_.objectInstance; }
    void SetObjectInstance(ObjectRef owner) override { binding_.objectInstance = owner; }
    bool IsAlias() const override { return false; }

    // Called once the record is bound; value widgets resolve their notification method.
    virtual void Init() {}

    // Makes the widget's panel control from the factory's template for its kind and links
    // it to the widget; the control is placed by the caller.
    virtual Engine::Ref<CommandWidgetUI> CreateWidget(ICommandWidgetUIFactory& factory,
                                                      ICommandWidgetUIContainer& container) = 0;

    // The remote page's markup: HTMLMarkup with the widget's id while it is visible, else
    // empty (views are off in this build).
    std::string GetHTMLView(const HtmlBuildContext& context) override;
    // The widget's own markup; every label, caption, option and value text in it is
    // HTML-escaped. The base answers "".
    virtual std::string HTMLMarkup(int id);
    // A remote page's request with a value as text; the base answers "".
    virtual std::string ExecuteRemoteRequest(const std::string& value);
    // Whether a value changed since the last call (cleared by it).
    virtual bool HTMLNeedsUpdate() = 0;

    // Views are off in this build: no widget is visible. Development builds switch them on,
    // and a widget is then visible when its context is active and its visibility method
    // (when it names one) answers true.
    bool IsVisible() override;
    static void SetViewsEnabled(bool enabled) noexcept;
    static bool ViewsEnabled() noexcept;

    // The group paths of a declared path, outermost first: for every separator at a
    // position of 1 or more the text before it, then the whole path. No path: no groups.
    static std::vector<std::string> BreakIntoGroups(const std::optional<std::string>& path);

    // Rewrites ParentGroups so that entry i becomes "/" and entries 0..i joined with "/".
    void ConvertGroupsToAbsolutePaths();

    // Sort key among the widgets of one registered type.
    int ShowOrder = 0;
    std::vector<std::string> ParentGroups;
    // The context the widget belongs to; absent or empty: always active.
    std::optional<std::string> Context;
    // The group path as declared; absent for a widget at the top level.
    std::optional<std::string> AbsolutePath;
    // Name of the owner's method that tells whether the widget is shown.
    std::optional<std::string> isVisibleFunction;
    const MethodInfo* isVisibleFunctionMethodInfo = nullptr;

protected:
    CMDWidget(int order, std::optional<std::string> absolutePath, std::optional<std::string> isVisibleFunc,
              std::optional<std::string> context)
        : ShowOrder(order),
          ParentGroups(BreakIntoGroups(absolutePath)),
          Context(std::move(context)),
          AbsolutePath(std::move(absolutePath)),
          isVisibleFunction(std::move(isVisibleFunc)) {}

    // For Clone: forgets the binding and anything resolved from it.
    void ClearBinding() {
        binding_ = {};
        isVisibleFunctionMethodInfo = nullptr;
    }

    CMDBinding binding_;
};

}  // namespace Vesk::VeskConsole
