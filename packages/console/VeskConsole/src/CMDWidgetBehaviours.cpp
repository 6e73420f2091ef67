// What each widget does once bound: value access, change reports, remote requests and
// its panel control.
#include "Engine/Debug.hpp"
#include "Runtime/Format.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/StringOptions.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDStrings.hpp"
#include "Vesk/VeskConsole/Console/Helpers/ReflectionUtils.hpp"
#include "Vesk/VeskConsole/View/Scripts/CommandWidgetUI.hpp"

namespace Vesk::VeskConsole {

namespace {

// Shared by all widgets and false at start, so IsVisible answers false and GetHTMLView gives an
// empty string until SetViewsEnabled(true) runs.
bool viewsEnabled = false;

void UpdateViews() { CMD::Instance().UpdateWidgets(); }

// Asks the factory for the template of a kind and narrows it to the control class the widget
// needs. A null template and one of another class both leave the cast null, so either ends in the
// exception and callers can use the result without a check.
template <typename Control>
Engine::Ref<Control> MakeControl(ICommandWidgetUIFactory& factory, CommandWidgetKind kind, const char* name) {
    Engine::Ref<CommandWidgetUI> made = factory.GetWidgetTemplate(kind);
    Control* const control = dynamic_cast<Control*>(made.Get());
    if (control == nullptr) {
        throw Runtime::InvalidOperationException(std::string("No ") + name + " template found");
    }
    return Engine::Ref<Control>(control);
}

}  // namespace

// --- CMDWidget ---

std::string CMDWidget::GetHTMLView(const HtmlBuildContext& context) {
    return IsVisible() ? HTMLMarkup(context.GetWidgetId(*this)) : std::string();
}

std::string CMDWidget::HTMLMarkup(int /*id*/) { return ""; }

std::string CMDWidget::ExecuteRemoteRequest(const std::string& /*value*/) { return ""; }

void CMDWidget::SetViewsEnabled(const bool enabled) noexcept { viewsEnabled = enabled; }

bool CMDWidget::ViewsEnabled() noexcept { return viewsEnabled; }

// The shared flag and the context come first, then the optional bool method on the owner. With no
// method named the widget shows; with one named that cannot be found or does not return bool, it
// stays hidden.
bool CMDWidget::IsVisible() {
    if (!viewsEnabled || !CMD::Instance().IsContextActive(Context.value_or(""))) {
        return false;
    }
    if (!isVisibleFunction || isVisibleFunction->empty()) {
        return true;
    }
    if (isVisibleFunctionMethodInfo == nullptr && ContainerClass() != nullptr) {
        isVisibleFunctionMethodInfo = ReflectionUtils::FindMethod(*ContainerClass(), *isVisibleFunction);
        if (isVisibleFunctionMethodInfo == nullptr) {
            Engine::Debug::LogWarning("[VeskConsole]: isVisibleFunc '" + *isVisibleFunction + "' not found for class '" +
                                      ContainerClass()->Name() + "'");
        }
    }
    if (isVisibleFunctionMethodInfo == nullptr || isVisibleFunctionMethodInfo->returnType != typeid(bool)) {
        return false;
    }
    return std::any_cast<bool>(isVisibleFunctionMethodInfo->Invoke(ObjectInstance(), {}));
}

// --- Button ---

std::any CMDButton::Execute() {
    const MethodInfo* const method = GetMethodInfo();
    // Checked before anything else, so a button with no method neither raises OnPressed nor logs
    // the command.
    if (method == nullptr) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    if (!OnPressed.Empty()) {
        OnPressed.Invoke("Button pressed [" + AbsolutePath.value_or("") + "/" + text.value_or("") + "]");
    }
    Engine::Debug::Log(CMDStrings::Command(text.value_or("")));
    return method->Invoke(ObjectInstance(), {});
}

Engine::Ref<CommandWidgetUI> CMDButton::CreateWidget(ICommandWidgetUIFactory& factory,
                                                     ICommandWidgetUIContainer& container) {
    // Kept as a component reference for OnButtonClicked, which casts it back to the container
    // interface when it has to close the panel. A container that is not a component gives null
    // here.
    container_ = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(&container));
    Engine::Ref<CommandButtonUI> control = MakeControl<CommandButtonUI>(factory, CommandWidgetKind::Button, "CommandButtonUI");
    control->SetCaption(text.value_or(""));
    if (buttonTint) {
        control->SetTint(*buttonTint);
    }
    // The control's handler holds only a weak pointer, so it does not keep the widget alive, and a
    // click after the widget is gone does nothing. The other CreateWidget methods use the same
    // pattern.
    std::weak_ptr<CMDWidget> self = weak_from_this();
    control->OnBtnClicked = [self](std::any& result) {
        if (const auto widget = std::dynamic_pointer_cast<CMDButton>(self.lock())) {
            widget->OnButtonClicked(result);
        }
    };
    return control;
}

// result hands the method's return value back to the control. Hiding comes after Execute, so if
// the method throws, the panel stays open and result keeps its earlier content.
void CMDButton::OnButtonClicked(std::any& result) {
    result = Execute();
    if (closeConsoleAfterClick && container_) {
        if (auto* const panel = dynamic_cast<ICommandWidgetUIContainer*>(container_.Get())) {
            panel->Hide();
        }
    }
}

// Needs no bound method: it hands the stored command text to the CMD instance and returns what
// that gives back. OnPressed is not raised here.
std::any CMDButtonAlias::Execute() {
    Engine::Debug::Log(CMDStrings::Command(text.value_or("")));
    return CMD::Instance().ExecuteCommand(CommandToRun);
}

// --- Value widgets ---

void CMDValueWidget::Init() {
    if (onValueUpdatedMethodName && !onValueUpdatedMethodName->empty()) {
        onValueUpdatedMethod = ReflectionUtils::GetVoidFunctionOnWidgetOwner(*this, *onValueUpdatedMethodName);
    }
}

// Reading clears the flag, so a change is seen by one call only: after a slider move the first
// call gives true and the next false.
bool CMDValueWidget::HTMLNeedsUpdate() {
    const bool changed = hasChanged;
    hasChanged = false;
    return changed;
}

// The text goes through Value(), so for a dropdown it carries the option's index, not its caption.
std::string CMDValueWidget::RemoteAnswer() { return LabelText() + ": " + ValueTypes::ToText(Value()); }

const ValueMemberInfo* CMDValueWidget::BoundMember() const {
    if (const FieldInfo* field = GetFieldInfo()) {
        return field;
    }
    return GetPropertyInfo();
}

// Toggle

bool CMDToggle::BoolValue() {
    if (const FieldInfo* field = GetFieldInfo()) {
        if (field->valueType != typeid(bool)) {
            throw Runtime::InvalidOperationException("CMDToggle used in non-boolean field (" + field->name + ")!");
        }
        return std::any_cast<bool>(field->GetValue(ObjectInstance()));
    }
    if (const PropertyInfo* property = GetPropertyInfo()) {
        if (property->valueType != typeid(bool)) {
            throw Runtime::InvalidOperationException("CMDToggle used in non-boolean property (" + property->name + "!");
        }
        return std::any_cast<bool>(property->GetValue(ObjectInstance()));
    }
    throw Runtime::InvalidOperationException("CMDToggle used in non-valid object");
}

std::any CMDToggle::Value() { return BoolValue(); }

Engine::Ref<CommandWidgetUI> CMDToggle::CreateWidget(ICommandWidgetUIFactory& factory, ICommandWidgetUIContainer&) {
    Engine::Ref<CommandToggleUI> control = MakeControl<CommandToggleUI>(factory, CommandWidgetKind::Toggle, "CommandToggleUI");
    // shared_from_this needs the widget to be owned by a shared_ptr already, as it is once the
    // manager has registered it; otherwise it throws.
    control->SetValueProvider(std::dynamic_pointer_cast<ICMDValueProvider>(shared_from_this()));
    control->SetCaption(LabelText());
    std::weak_ptr<CMDWidget> self = weak_from_this();
    control->OnValueChanged += [self](bool value) {
        if (const auto widget = std::dynamic_pointer_cast<CMDToggle>(self.lock())) {
            widget->OnValueChanged(value);
        }
    };
    return control;
}

// Compares against the value still stored in the member, so it has to run before Write; afterwards
// the two would be equal and no change would be reported. Listeners are therefore told while the
// member still holds the old value.
void CMDToggle::Report(const bool value) {
    if (value == BoolValue()) {
        return;
    }
    OnValueUpdated.Invoke(Runtime::Format("Toggle [{0}/{1}] changed to {2}", PathText(), LabelText(),
                                          std::string(value ? "True" : "False")));
    RunNotification();
}

void CMDToggle::Write(const bool value) {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDToggle used in non-valid object");
    }
    member->SetValue(ObjectInstance(), value);
    hasChanged = true;
}

void CMDToggle::OnValueChanged(const bool value) {
    Report(value);
    Write(value);
    UpdateViews();
}

std::string CMDToggle::ExecuteRemoteRequest(const std::string& value) {
    const bool converted = std::any_cast<bool>(CMDHelper::ConvertValueToType(typeid(bool), value));
    Report(converted);
    Write(converted);
    return RemoteAnswer();
}

// Slider

std::any CMDSlider::Value() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDSlider used in non-valid object");
    }
    return member->GetValue(ObjectInstance());
}

// The member's declared type decides what an incoming float or text is converted to. Throws when
// nothing is bound, so code after a Type() call can use BoundMember() without a null test.
std::type_index CMDSlider::Type() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDSlider used in non-valid object!");
    }
    return member->valueType;
}

Engine::Ref<CommandWidgetUI> CMDSlider::CreateWidget(ICommandWidgetUIFactory& factory, ICommandWidgetUIContainer&) {
    Engine::Ref<CommandSliderUI> control = MakeControl<CommandSliderUI>(factory, CommandWidgetKind::Slider, "CommandSliderUI");
    control->SetValueProvider(std::dynamic_pointer_cast<ICMDValueProvider>(shared_from_this()));
    control->SetCaption(LabelText());
    control->SetSliderParams(minValue, maxValue, WholeNumbers());
    std::weak_ptr<CMDWidget> self = weak_from_this();
    control->OnValueChanged += [self](float value) {
        if (const auto widget = std::dynamic_pointer_cast<CMDSlider>(self.lock())) {
            widget->OnValueChanged(value);
        }
    };
    return control;
}

// Compares the values before and after as the member's type holds them, so small drags can stay
// silent: with an int member at 3, an input that converts to 3 is written but neither notified nor
// reported.
void CMDSlider::OnValueChanged(const float value) {
    const std::any converted = CMDHelper::ConvertValueToType(Type(), value);
    if (const ValueMemberInfo* const member = BoundMember()) {
        hasChanged = true;
        const float old = static_cast<float>(ValueTypes::ToDouble(member->GetValue(ObjectInstance())));
        member->SetValue(ObjectInstance(), converted);
        const float now = static_cast<float>(ValueTypes::ToDouble(converted));
        if (old != now) {
            RunNotification();
            OnValueUpdated.Invoke(Runtime::Format("Slider [{0}/{1}] moved to {2}", PathText(), LabelText(), now));
        }
    }
    UpdateViews();
}

// Unlike the panel path, this does not compare with the old value, so a request that repeats it
// still notifies and reports. Type() has already thrown by the time BoundMember() is used if
// nothing is bound.
std::string CMDSlider::ExecuteRemoteRequest(const std::string& value) {
    const std::any converted = CMDHelper::ConvertValueToType(Type(), value);
    BoundMember()->SetValue(ObjectInstance(), converted);
    hasChanged = true;
    RunNotification();
    OnValueUpdated.Invoke(Runtime::Format("Slider [{0}/{1}] moved to {2}", PathText(), LabelText(),
                                          static_cast<float>(ValueTypes::ToDouble(converted))));
    return RemoteAnswer();
}

// Dropdown

std::type_index CMDDropdown::Type() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDDropdown used in non-valid object!");
    }
    return member->valueType;
}

// Builds the list afresh on each call. Without an options method, an enum member supplies its own
// names; with one, the method is looked up on the declaring type and has to return a vector of
// strings. A member that is not an enum, or a method that returns no value, gives an empty list.
std::vector<std::string> CMDDropdown::TakeOptions() {
    if (!optionsMethod || optionsMethod->empty()) {
        const ValueMemberInfo* const member = BoundMember();
        if (member != nullptr) {
            if (const EnumTypeInfo* info = ValueTypes::FindEnum(member->valueType)) {
                std::vector<std::string> names;
                for (const auto& entry : info->members) {
                    names.push_back(entry.first);
                }
                return names;
            }
        }
        Engine::Debug::LogWarning("No options found for the dropdown");
        return {};
    }
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr || member->declaringType == nullptr) {
        Engine::Debug::LogWarning("No declaring type found");
        return {};
    }
    const ReflectionUtils::Function source = ReflectionUtils::GetFunctionFromObject(
        *optionsMethod, *member->declaringType, ObjectInstance(), typeid(std::vector<std::string>));
    const std::any result = source({});
    if (!result.has_value()) {
        return {};
    }
    return StringOptions::Convert(std::any_cast<const std::vector<std::string>&>(result), false);
}

// Filled on first use, then reused until CreateWidget or TryRefresh replaces it. An empty list
// counts as cached too, since the optional is then set.
std::vector<std::string> CMDDropdown::Options() {
    if (!optionsCache) {
        optionsCache = TakeOptions();
    }
    return *optionsCache;
}

// The result is an int index into Options(), not the stored data: with options Low, Mid, High and
// a member holding Mid, the loop returns 1. An unset value or one not in the list gives -1.
std::any CMDDropdown::Value() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDDropdown used in non-valid object");
    }
    const std::any value = member->GetValue(ObjectInstance());
    if (!value.has_value()) {
        return -1;
    }
    const std::string text = ValueTypes::ToText(value);
    const std::vector<std::string> options = Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns false and writes nothing when the index is outside the list, which covers the -1 that
// Value() gives for no match.
bool CMDDropdown::UpdateValue(const int index) {
    const std::vector<std::string> options = Options();
    if (index < 0 || static_cast<std::size_t>(index) >= options.size()) {
        return false;
    }
    const std::string& option = options[static_cast<std::size_t>(index)];
    const std::type_index type = Type();
    std::any value = option;
    // An enum member needs the enumerator, so the option name goes through the type's converter;
    // otherwise the string itself is stored.
    if (ValueTypes::FindEnum(type) != nullptr) {
        value = (*CMDHelper::InternalGetConverter(type))(option);
    }
    BoundMember()->SetValue(ObjectInstance(), value);
    return true;
}

// Indexes the list unchecked; both callers come here only after UpdateValue(index) returned true,
// which proves the range.
void CMDDropdown::Report(const int index) {
    RunNotification();
    OnValueUpdated.Invoke("Dropdown [" + PathText() + "/" + LabelText() + "] value changed to " +
                          Options()[static_cast<std::size_t>(index)]);
}

Engine::Ref<CommandWidgetUI> CMDDropdown::CreateWidget(ICommandWidgetUIFactory& factory, ICommandWidgetUIContainer&) {
    Engine::Ref<CommandDropdownUI> control =
        MakeControl<CommandDropdownUI>(factory, CommandWidgetKind::Dropdown, "CommandDropdownUI");
    (void)Type();
    // Taken afresh instead of through Options(), so a control built again does not show an older
    // cached list.
    optionsCache = TakeOptions();
    control->SetCaption(LabelText());
    control->SetValueProvider(std::dynamic_pointer_cast<ICMDValueProvider>(shared_from_this()));
    control->SetOptions(*optionsCache);
    UpdateValue(std::any_cast<int>(Value()));
    std::weak_ptr<CMDWidget> self = weak_from_this();
    control->OnValueChanged += [self](int index) {
        if (const auto widget = std::dynamic_pointer_cast<CMDDropdown>(self.lock())) {
            widget->OnValueChanged(index);
        }
    };
    dropdownUi_ = control;
    return control;
}

// Picking the option already selected writes and reports nothing; the views are refreshed either
// way.
void CMDDropdown::OnValueChanged(const int index) {
    const int current = std::any_cast<int>(Value());
    if (current != -1 && current != index && UpdateValue(index)) {
        Report(index);
    }
    UpdateViews();
}

// value is the text of an option index, such as 2 for the third option. RemoteAnswer reads the
// member again, so after a rejected index it states what is still stored.
std::string CMDDropdown::ExecuteRemoteRequest(const std::string& value) {
    const int index = std::any_cast<int>(CMDHelper::ConvertValueToType(typeid(int), value));
    hasChanged = UpdateValue(index);
    if (hasChanged) {
        Report(index);
    }
    return RemoteAnswer();
}

// Does nothing until options have been cached. An empty new list is ignored, which keeps the
// previous options in use.
void CMDDropdown::TryRefresh() {
    if (!optionsCache) {
        return;
    }
    std::vector<std::string> options = TakeOptions();
    if (options.empty() || options == *optionsCache) {
        return;
    }
    optionsCache = std::move(options);
    // The cast gives null when no panel control was created, as when only the remote page is in
    // use; the cache is still updated.
    if (auto* const control = dynamic_cast<CommandDropdownUI*>(dropdownUi_.Get())) {
        control->SetOptions(*optionsCache);
    }
    OnValueChanged(0);
}

// Input field

std::any CMDInputField::Value() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDInputField used in non-valid object");
    }
    return member->GetValue(ObjectInstance());
}

Engine::Ref<CommandWidgetUI> CMDInputField::CreateWidget(ICommandWidgetUIFactory& factory,
                                                         ICommandWidgetUIContainer&) {
    Engine::Ref<CommandInputFieldUI> control =
        MakeControl<CommandInputFieldUI>(factory, CommandWidgetKind::InputField, "CommandInputFieldUI");
    if (BoundMember() == nullptr) {
        throw Runtime::InvalidOperationException("CMDInputField used in non-valid object!");
    }
    if (!label || !label->empty()) {
        control->SetCaption(LabelText());
    }
    control->SetMultiline(isMultiline);
    // -1 stands for no height given, which leaves the control's own height.
    if (height != -1) {
        control->SetPreferredHeight(static_cast<float>(height));
    }
    control->SetValueProvider(std::dynamic_pointer_cast<ICMDValueProvider>(shared_from_this()));
    std::weak_ptr<CMDWidget> self = weak_from_this();
    control->OnValueChanged += [self](const std::string& text) {
        if (const auto widget = std::dynamic_pointer_cast<CMDInputField>(self.lock())) {
            widget->OnValueChanged(text);
        }
    };
    return control;
}

// The old text is read before the write, as the comparison decides whether to notify. The new text
// is stored first, so listeners that read the member see it.
void CMDInputField::OnValueChanged(const std::string& text) {
    const ValueMemberInfo* const member = BoundMember();
    const std::string old = ValueTypes::ToText(member->GetValue(ObjectInstance()));
    member->SetValue(ObjectInstance(), text);
    if (old != text) {
        RunNotification();
        OnValueUpdated.Invoke("InputField [" + PathText() + "/" + LabelText() + "] changed to " + text);
    }
    UpdateViews();
}

std::string CMDInputField::ExecuteRemoteRequest(const std::string& value) {
    BoundMember()->SetValue(ObjectInstance(), value);
    RunNotification();
    OnValueUpdated.Invoke("InputField [" + PathText() + "/" + LabelText() + "] changed to " + value);
    return RemoteAnswer();
}

// Label

std::any CMDLabel::Value() {
    const ValueMemberInfo* const member = BoundMember();
    if (member == nullptr) {
        throw Runtime::InvalidOperationException("CMDLabel used in non-valid object");
    }
    return member->GetValue(ObjectInstance());
}

Engine::Ref<CommandWidgetUI> CMDLabel::CreateWidget(ICommandWidgetUIFactory& factory, ICommandWidgetUIContainer&) {
    Engine::Ref<CommandLabelUI> control = MakeControl<CommandLabelUI>(factory, CommandWidgetKind::Label, "CommandLabelUI");
    if (BoundMember() == nullptr) {
        throw Runtime::InvalidOperationException("CMDLabel used in non-valid object!");
    }
    control->SetValueProvider(std::dynamic_pointer_cast<ICMDValueProvider>(shared_from_this()));
    control->labelText = LabelText();
    std::weak_ptr<CMDWidget> self = weak_from_this();
    // The label never writes to its member; a change seen by the control just sets the flag that
    // HTMLNeedsUpdate later returns and clears.
    control->OnValueChanged += [self](const std::string&) {
        if (const auto widget = std::dynamic_pointer_cast<CMDLabel>(self.lock())) {
            widget->hasChanged = true;
        }
    };
    return control;
}

}  // namespace Vesk::VeskConsole
