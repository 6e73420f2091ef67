/*
 * Builds the console panel and runs it: a log view, a command line with suggestions and history,
 * and a column of widget controls. Awake builds the fixed parts and subscribes to the log events,
 * or destroys the object if the panel is not kept; Start then makes the widget rows and starts the
 * coroutine that drains messages logged by other threads. Each frame Update rebuilds the rows if
 * needed, looks for the key or touch gestures that toggle the panel, and handles the arrow keys
 * and Tab. The later callbacks test built_ and do nothing if Awake stopped early.
 */
#include "Vesk/VeskConsole/View/Scripts/DeviceConsoleUI.hpp"

#include <algorithm>

#include "Engine/Application.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Dropdown.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Slider.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/View/Scripts/FocusedInputField.hpp"
#include "Vesk/VeskConsole/View/Scripts/HistoryArrowUI.hpp"
#include "Vesk/VeskConsole/View/Scripts/SuggestionsUI.hpp"

namespace Vesk::VeskConsole {

namespace {

using namespace Engine::UI;

// Shared by all panels and read in Awake, so it must be set before the panel awakes; setting it
// later does not bring a destroyed panel back.
bool keptForDevelopment = false;

// Sizes are in units of the 1280 by 720 reference resolution set in Build, so the centred panel
// leaves 50 units free at each side and 30 above and below.
constexpr float PanelWidth = 1180.0f;
constexpr float PanelHeight = 660.0f;
constexpr float WidgetColumnWidth = 380.0f;
// The step from one row to the next. The controls are made 6 units lower, 34, which leaves the gap
// between them.
constexpr float RowHeight = 40.0f;

// Uses one point as both anchors, so the size is absolute and does not stretch with the parent.
// The position is that of the rect's centre relative to the anchor.
RectTransform& Place(Engine::GameObject& object, const Engine::Vector2& anchor, const Engine::Vector2& position,
                     const Engine::Vector2& size) {
    RectTransform& rect = *GetRectTransform(object);
    rect.SetRectDrivenBy(anchor, anchor, position, size);
    return rect;
}

Text& AddLabel(RectTransform& parent, const std::string& text, const float size, const TextAnchor alignment,
               const Color& color) {
    Engine::GameObject& object = CreateUiObject("Label", &parent);
    Stretch(*GetRectTransform(object));
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(color);
    // The label covers its whole parent, so as a raycast target it would take the clicks meant for
    // the button or field beneath it.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

void DeviceConsoleUI::SetKeptForDevelopment(const bool kept) noexcept { keptForDevelopment = kept; }

bool DeviceConsoleUI::KeptForDevelopment() noexcept { return keptForDevelopment; }

void DeviceConsoleUI::Awake() {
    if (!keptForDevelopment) {
        // Returning here leaves built_ false, which is what keeps Start, Update and OnDestroy from
        // touching parts that were not made.
        Engine::Object::Destroy(gameObject());
        return;
    }
    // Must be stored before the subscription below: the threaded log handler compares against it
    // to tell whether it may touch the UI.
    mainThreadId_ = std::this_thread::get_id();
    // Comes before the log subscriptions, so the handlers find the log text in place from their
    // first call.
    Build();
    Engine::Debug::logMessageReceivedThreaded +=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<
            &DeviceConsoleUI::OnLogMessageReceivedThreaded>(this);
    CMD::Instance().Logs().LogEntryCreatedEvent +=
        Runtime::Delegate<void(const std::shared_ptr<LogEntry>&)>::Bind<&DeviceConsoleUI::RefreshLogFor>(this);
    CMD::Instance().Logs().LogClearedEvent += Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::RefreshLog>(this);
    // A button whose command answers a routine runs it on the panel.
    CommandWidgetUI::RoutineExecutor = [panel = Engine::Ref<DeviceConsoleUI>(this)](std::any& slot) {
        const auto* routine = std::any_cast<ConsoleRoutine>(&slot);
        if (panel && routine != nullptr && *routine) {
            panel->StartCoroutine(*routine);
        }
    };
}


void DeviceConsoleUI::Start() {
    if (!built_) {
        return;
    }
    BuildWidgetControls();
    StartCoroutine(ProcessThreadedLogs());
    // Shows the entries that were logged before the panel subscribed to the log events.
    RefreshLog();
}

void DeviceConsoleUI::OnDestroy() {
    if (!built_) {
        return;
    }
    // The stored pointer is compared with the current registry before it is used. If the registry
    // has been replaced, the old one may no longer exist and is not touched.
    if (watchedRegistry_ != nullptr && CMD::Instance().Widgets() == watchedRegistry_) {
        watchedRegistry_->WidgetListChangedEvent -=
            Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::OnWidgetListChanged>(this);
    }
    // Removal works by equality, so each delegate has to be bound to the same method and object as
    // in Awake.
    Engine::Debug::logMessageReceivedThreaded -=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<
            &DeviceConsoleUI::OnLogMessageReceivedThreaded>(this);
    CMD::Instance().Logs().LogEntryCreatedEvent -=
        Runtime::Delegate<void(const std::shared_ptr<LogEntry>&)>::Bind<&DeviceConsoleUI::RefreshLogFor>(this);
    CMD::Instance().Logs().LogClearedEvent -= Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::RefreshLog>(this);
    // The executor is shared by all buttons and would otherwise go on holding a reference to this
    // panel.
    CommandWidgetUI::RoutineExecutor = nullptr;
}

void DeviceConsoleUI::Build() {
    built_ = true;
    Canvas& canvas = gameObject().AddComponent<Canvas>();
    CanvasScaler& scaler = gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Engine::Vector2(1280.0f, 720.0f);
    // Halfway between matching the width and matching the height, so both count equally when the
    // screen is not 16:9.
    scaler.matchWidthOrHeight = 0.5f;
    canvas.UpdateScreenPlacement();
    RectTransform& canvasRect = canvas.rectTransform();

    Engine::GameObject& panel = CreateUiObject("Console Panel", &canvasRect);
    RectTransform& panelRect = Place(panel, Engine::Vector2(0.5f), Engine::Vector2(0.0f),
                                     Engine::Vector2(PanelWidth, PanelHeight));
    panel.AddComponent<Image>().SetColor(Color(0.05f, 0.06f, 0.09f, 0.94f));
    uiContainer_ = Engine::Ref<Engine::GameObject>(&panel);

    // The log fills the left part above the command line.
    Engine::GameObject& logObject = CreateUiObject("Log", &panelRect);
    // Anchored at the panel's top left. The centre is at x = (1180 - 380) / 2 = 400 and the width
    // is 1180 - 380 - 30 = 770, so the log runs from 15 to 785. Vertically it runs from 20 to 560
    // below the top, which leaves the lowest 100 units to the command line.
    RectTransform& logRect = Place(logObject, Engine::Vector2(0.0f, 1.0f),
                                   Engine::Vector2((PanelWidth - WidgetColumnWidth) / 2.0f, -290.0f),
                                   Engine::Vector2(PanelWidth - WidgetColumnWidth - 30.0f, 540.0f));
    // Aligned to the bottom, so the newest line stays in view; when the text is taller than the
    // rect, the oldest lines run out at the top and are clipped.
    Text& log = AddLabel(logRect, "", 18.0f, TextAnchor::LowerLeft, Color::White());
    log.SetRichText(true);
    log.SetEnableWordWrapping(true);
    log.SetClipToRect(true);
    logText_ = Engine::Ref<Text>(&log);

    // The suggestion list stands on the command line and grows upward.
    Engine::GameObject& suggestionsObject = CreateUiObject("Suggestions", &panelRect);
    Place(suggestionsObject, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(400.0f, 70.0f), Engine::Vector2(760.0f, 0.0f));
    SuggestionsUI& list = gameObject().AddComponent<SuggestionsUI>();
    list.container = Engine::Ref<Engine::GameObject>(&suggestionsObject);
    // The command field reaches up to 68 (centre 44, height 48), so the list starts 2 units above
    // it. The height limit of 168 makes room for six entries of 28.
    list.bottom = 70.0f;
    list.width = 760.0f;
    list.maxHeight = 168.0f;
    list.isMobile = Engine::Application::isMobilePlatform();
    // Makes one entry row under the parent it is given and answers its control. The entry's text
    // starts empty; the template only wires up the parts that the control needs.
    list.entryTemplate = [](RectTransform& parent) {
        Engine::GameObject& entry = CreateUiObject("Suggestion", &parent);
        GetRectTransform(entry)->SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f),
                                                 Engine::Vector2(0.0f), Engine::Vector2(760.0f, 28.0f));
        Image& background = entry.AddComponent<Image>();
        Button& button = entry.AddComponent<Button>();
        button.SetTargetGraphic(&background);
        SuggestionEntryUI& control = entry.AddComponent<SuggestionEntryUI>();
        Text& text = AddLabel(*GetRectTransform(entry), "", 18.0f, TextAnchor::MiddleLeft, Color(0.6f, 0.8f, 1.0f, 1.0f));
        text.SetRichText(true);
        GetRectTransform(text)->SetOffsetMin(Engine::Vector2(SuggestionEntryUI::PADDING, 0.0f));
        control.textComponent = Engine::Ref<Text>(&text);
        control.button = Engine::Ref<Button>(&button);
        control.background = Engine::Ref<Image>(&background);
        return Engine::Ref<SuggestionEntryUI>(&control);
    };
    list.OnSuggestionSelected += [panel = Engine::Ref<DeviceConsoleUI>(this)](const std::string& command) {
        if (panel) {
            panel->TakeSuggestion(command);
        }
    };
    suggestionsList_ = Engine::Ref<SuggestionsUI>(&list);

    Engine::GameObject& fieldObject = CreateUiObject("Command Input", &panelRect);
    RectTransform& fieldRect =
        Place(fieldObject, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(400.0f, 44.0f), Engine::Vector2(770.0f, 48.0f));
    Image& fieldImage = fieldObject.AddComponent<Image>();
    fieldImage.SetColor(Color(0.9f, 0.92f, 0.95f, 1.0f));
    FocusedInputField& field = fieldObject.AddComponent<FocusedInputField>();
    field.SetTargetGraphic(&fieldImage);
    Text& placeholder = AddLabel(fieldRect, "Enter a command...", 20.0f, TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.5f, 1.0f));
    GetRectTransform(placeholder)->SetOffsetMin(Engine::Vector2(10.0f, 0.0f));
    Text& fieldText = AddLabel(fieldRect, "", 20.0f, TextAnchor::MiddleLeft, Color(0.05f, 0.05f, 0.1f, 1.0f));
    GetRectTransform(fieldText)->SetOffsetMin(Engine::Vector2(10.0f, 0.0f));
    // The field draws into these two labels and does not make its own, so both must exist before
    // they are handed over.
    field.SetTextComponent(&fieldText);
    field.SetPlaceholder(&placeholder);
    // A submit can come from here or from OnSubmitMobile, which Update triggers through
    // CheckForMobileInputSubmission. Both end in SubmitCommandLine.
    field.onSubmit.AddListener([this](const std::string&) { SubmitCommandLine(); });
    field.onValueChanged.AddListener([this](const std::string& text) { OnInputChanged(text); });
    field.OnSubmitMobile += [panel = Engine::Ref<DeviceConsoleUI>(this)] {
        if (panel) {
            panel->SubmitCommandLine();
        }
    };
    // The same component is kept under two types: the plain one for reading and writing text, the
    // derived one for focus and mobile submission.
    commandInputField_ = Engine::Ref<InputField>(&field);
    focusedInputField_ = Engine::Ref<FocusedInputField>(&field);

    // History arrows for touch screens; elsewhere they take themselves away.
    const auto addArrow = [this, &panelRect](const char* label, const float x, const int step) {
        Engine::GameObject& arrow = CreateUiObject(std::string("History ") + label, &panelRect);
        RectTransform& arrowRect =
            Place(arrow, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(x, 44.0f), Engine::Vector2(44.0f, 44.0f));
        Image& image = arrow.AddComponent<Image>();
        image.SetColor(Color(0.28f, 0.74f, 0.93f, 1.0f));
        Button& button = arrow.AddComponent<Button>();
        button.SetTargetGraphic(&image);
        HistoryArrowUI& control = arrow.AddComponent<HistoryArrowUI>();
        control.button = Engine::Ref<Button>(&button);
        control.arrowText = Engine::Ref<Text>(&AddLabel(arrowRect, label, 22.0f, TextAnchor::MiddleCenter, Color::White()));
        // step is captured by value because the listener runs long after addArrow has returned. A
        // negative step asks for the previous command, any other for the next.
        button.onClick.AddListener([panel = Engine::Ref<DeviceConsoleUI>(this), step] {
            if (panel && panel->commandInputField_) {
                CommandHistory& history = CMD::Instance().GetCommandHistory();
                panel->commandInputField_->SetText(step < 0 ? history.GetPreviousCommand() : history.GetNextCommand());
            }
        });
    };
    // With a width of 44 the arrows cover 788 to 832 and 838 to 882, starting just past the
    // field's right edge at 785.
    addArrow("^", 810.0f, -1);
    addArrow("v", 860.0f, +1);

    Engine::GameObject& widgets = CreateUiObject("Widgets", &panelRect);
    // Anchored at the panel's top right: the centre is 190 in from the right edge and 330 down,
    // and a size of 360 by 640 leaves a margin of 10 within the column.
    Place(widgets, Engine::Vector2(1.0f, 1.0f), Engine::Vector2(-WidgetColumnWidth / 2.0f, -PanelHeight / 2.0f),
          Engine::Vector2(WidgetColumnWidth - 20.0f, PanelHeight - 20.0f));
    widgetsContainer_ = Engine::Ref<Engine::GameObject>(&widgets);

    // Done last, once all parts are made. It does not go through Show or Hide, so
    // OnChangeVisibility is not raised for the starting state.
    panel.SetActive(ShowCmdPanelByDefault);
}

// Expects empty row lists: Start calls it before there are rows, and Update calls
// ClearWidgetControls first. Without that, each plain widget would get a second row.
void DeviceConsoleUI::BuildWidgetControls() {
    WatchWidgetList();
    CommandWidgetsManager* const registry = CMD::Instance().Widgets();
    if (registry == nullptr) {
        return;
    }
    // The tree gives the groups and their order; aliases stand outside it and join the
    // group their path names.
    for (const std::shared_ptr<HtmlConvertible>& node : registry->RootWidgets()) {
        AddTreeNode(node, widgetRows_);
    }
    // Aliases come after the tree, so they find its groups already made and reuse them. A group
    // that only an alias names is added behind the others.
    for (const std::shared_ptr<CMDWidget>& widget : registry->Widgets()) {
        if (widget->IsAlias()) {
            AddWidgetControl(widget, RowsOfGroup(widget->ParentGroups));
        }
    }
    LayoutWidgetRows();
    // WatchWidgetList may just have set this flag for the registry read here; clearing it saves a
    // second rebuild in the next Update.
    widgetsDirty_ = false;
}

void DeviceConsoleUI::ClearWidgetControls() {
    // Nested rows go with the objects above them.
    for (const WidgetRow& row : widgetRows_) {
        // The children object stands beside its header, not under it, so destroying the header
        // alone would leave it behind.
        if (row.group && row.group->children) {
            Engine::Object::Destroy(*row.group->children);
        }
        if (row.object) {
            Engine::Object::Destroy(*row.object);
        }
    }
    widgetRows_.clear();
    // The map holds raw pointers into the row lists just cleared, so it must be emptied together
    // with them.
    commandGroupsByPath_.clear();
    commandWidgetUIList_.clear();
}

// Walks the widget tree depth first, so the rows keep the tree's order. A node that is neither a
// group nor a widget is passed over.
void DeviceConsoleUI::AddTreeNode(const std::shared_ptr<HtmlConvertible>& node, std::list<WidgetRow>& rows) {
    if (const auto group = std::dynamic_pointer_cast<CMDGroup>(node)) {
        WidgetRow& groupRow = MakeGroupRow(group->path, rows);
        for (const std::shared_ptr<HtmlConvertible>& child : group->widgets) {
            AddTreeNode(child, groupRow.rows);
        }
    } else if (const auto widget = std::dynamic_pointer_cast<CMDWidget>(node)) {
        AddWidgetControl(widget, rows);
    }
}

// Makes the control for one widget and appends its row to the given list. The new object is not
// positioned here; LayoutWidgetRows must follow.
void DeviceConsoleUI::AddWidgetControl(const std::shared_ptr<CMDWidget>& widget, std::list<WidgetRow>& rows) {
    // The rows of a group live under its children object; the others under the column.
    nextControlParent_ = widgetsContainer_;
    // The address of the list tells which group it belongs to. The top-level list matches no
    // group, so the column stays the parent.
    for (const auto& [path, groupRow] : commandGroupsByPath_) {
        if (&groupRow->rows == &rows && groupRow->group) {
            nextControlParent_ = groupRow->group->children;
        }
    }
    try {
        // The panel passes itself, and GetWidgetTemplate reads the parent from nextControlParent_,
        // which is why that is set beforehand. An empty control adds no row.
        if (Engine::Ref<CommandWidgetUI> control = widget->CreateWidget(*this, *this)) {
            commandWidgetUIList_.push_back(control);
            rows.push_back(WidgetRow{Engine::Ref<Engine::GameObject>(&control->gameObject()), {}, {}});
        }
    } catch (const std::exception& error) {
        // A widget declared on a wrong member: the rest of the panel still comes up.
        CMD::Instance().LogInternalException(error);
    }
    // Reached after a caught exception too, so a later template request does not land in this
    // group by mistake.
    nextControlParent_ = {};
}

// Finds or makes the row of a group. The path alone is the key: if it is known, its row is
// returned wherever it stands and the rows argument is not used.
DeviceConsoleUI::WidgetRow& DeviceConsoleUI::MakeGroupRow(const std::string& path, std::list<WidgetRow>& rows) {
    if (const auto found = commandGroupsByPath_.find(path); found != commandGroupsByPath_.end()) {
        return *found->second;
    }
    RectTransform* parentRect = GetRectTransform(*widgetsContainer_);
    // Same search by list address as in AddWidgetControl: a nested group goes under the children
    // object of the group that owns this list, and a top-level one under the column.
    for (const auto& [known, groupRow] : commandGroupsByPath_) {
        if (&groupRow->rows == &rows && groupRow->group && groupRow->group->children) {
            parentRect = GetRectTransform(*groupRow->group->children);
        }
    }
    RectTransform& parent = *parentRect;
    Engine::GameObject& header = CreateUiObject("Group " + path, &parent);
    RectTransform& headerRect = *GetRectTransform(header);
    headerRect.SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.0f),
                               Engine::Vector2(WidgetColumnWidth - 30.0f, RowHeight - 6.0f));
    Image& image = header.AddComponent<Image>();
    image.SetColor(Color(0.18f, 0.31f, 0.31f, 1.0f));
    Button& button = header.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    CommandGroupUI& control = header.AddComponent<CommandGroupUI>();
    control.labelText = CMDGroup::GetGroupName(path);
    control.label = Engine::Ref<Text>(&AddLabel(headerRect, "", 18.0f, TextAnchor::MiddleCenter, Color::White()));
    Text& open = AddLabel(headerRect, "-", 22.0f, TextAnchor::MiddleLeft, Color::White());
    GetRectTransform(open)->SetOffsetMin(Engine::Vector2(12.0f, 0.0f));
    Text& closed = AddLabel(headerRect, "+", 22.0f, TextAnchor::MiddleLeft, Color::White());
    GetRectTransform(closed)->SetOffsetMin(Engine::Vector2(12.0f, 0.0f));
    // Both carets lie on the same spot at the left of the header; ShowState activates one and
    // hides the other.
    control.caretOpen = Engine::Ref<Engine::GameObject>(&open.gameObject());
    control.caretClosed = Engine::Ref<Engine::GameObject>(&closed.gameObject());
    // The group's controls hang under an object beside the header, so closing the group
    // hides them all at once.
    Engine::GameObject& children = CreateUiObject("Group " + path + " Children", &parent);
    GetRectTransform(children)->SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f),
                                                Engine::Vector2(0.0f), Engine::Vector2(WidgetColumnWidth - 20.0f, 0.0f));
    control.children = Engine::Ref<Engine::GameObject>(&children);
    // Opening or closing a group moves all that stands below it, also outside the group, so the
    // whole column is laid out again and not just this group.
    control.rebuildLayout = [panel = Engine::Ref<DeviceConsoleUI>(this)] {
        if (panel) {
            panel->LayoutWidgetRows();
        }
    };
    button.onClick.AddListener([group = Engine::Ref<CommandGroupUI>(&control)] {
        if (group) {
            group->OnGroupToggle();
        }
    });
    // Sets the caption and the carets at once, without waiting for the control's own Start.
    control.ShowState();
    rows.push_back(WidgetRow{Engine::Ref<Engine::GameObject>(&header), Engine::Ref<CommandGroupUI>(&control), {}});
    // The address is kept in the map and the reference is used by callers while more rows are
    // added. That holds because a std::list does not move its elements; a vector would leave these
    // pointers dangling as it grew.
    WidgetRow& made = rows.back();
    commandGroupsByPath_[path] = &made;
    return made;
}

// Follows the paths from the outermost group inward, making the groups that are missing. For the
// paths P and Q, P is looked up or made in the column and Q in P's rows, and Q's rows are
// returned. An empty list of paths gives the top level.
std::list<DeviceConsoleUI::WidgetRow>& DeviceConsoleUI::RowsOfGroup(const std::vector<std::string>& parentGroups) {
    std::list<WidgetRow>* rows = &widgetRows_;
    for (const std::string& path : parentGroups) {
        rows = &MakeGroupRow(path, *rows).rows;
    }
    return *rows;
}

// An unknown path gives an empty Ref, so callers have to test the result.
Engine::Ref<CommandGroupUI> DeviceConsoleUI::GroupControl(const std::string& path) const {
    const auto found = commandGroupsByPath_.find(path);
    return found != commandGroupsByPath_.end() ? found->second->group : Engine::Ref<CommandGroupUI>();
}

void DeviceConsoleUI::LayoutWidgetRows() { LayoutRows(widgetRows_, 0.0f); }

// Places the rows top down from y (measured below the top of their parent) and answers
// the height they take. A group's children object stands right below its header, as tall
// as its rows, and holds their places relative to its own top.
float DeviceConsoleUI::LayoutRows(std::list<WidgetRow>& rows, const float y) {
    // For a plain row followed by an open group of two rows, starting at 0: the row is centred at
    // -20 and the header at -60, which puts the cursor at 80. The two inner rows take 80, so the
    // children object is centred at -120 and the result is 160. With the group closed the result
    // is 80.
    float cursor = y;
    for (WidgetRow& row : rows) {
        // A row whose object has been destroyed takes no room, and the rows below move up.
        if (!row.object) {
            continue;
        }
        RectTransform& rect = *GetRectTransform(*row.object);
        rect.SetAnchoredPosition(Engine::Vector2(0.0f, -cursor - RowHeight / 2.0f));
        cursor += RowHeight;
        if (!row.group || !row.group->children) {
            continue;
        }
        // Closed groups are laid out as well, so nested places are up to date, but their height is
        // not added to the cursor below.
        const float inner = LayoutRows(row.rows, 0.0f);
        RectTransform& children = *GetRectTransform(*row.group->children);
        children.SetSizeDelta(Engine::Vector2(children.sizeDelta().x, inner));
        children.SetAnchoredPosition(Engine::Vector2(0.0f, -cursor - inner / 2.0f));
        if (row.group->expanded) {
            cursor += inner;
        }
    }
    return cursor - y;
}

// Runs each frame and does nothing unless the registry is another one than before. The registry
// can come into being after the panel, so looking for it once in Start would not be enough.
void DeviceConsoleUI::WatchWidgetList() {
    CommandWidgetsManager* const registry = CMD::Instance().Widgets();
    if (registry == watchedRegistry_ || registry == nullptr) {
        return;
    }
    // A registry made after the panel started already holds widgets the column lacks.
    widgetsDirty_ = true;
    watchedRegistry_ = registry;
    registry->WidgetListChangedEvent += Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::OnWidgetListChanged>(this);
}

// Makes a bare control of the given kind with its UI parts connected, and answers an empty Ref if
// there is no parent or the kind has no template. Caption, range, options and provider are left
// for the caller to set.
Engine::Ref<CommandWidgetUI> DeviceConsoleUI::GetWidgetTemplate(const CommandWidgetKind kind) {
    const Engine::Ref<Engine::GameObject> parentObject = nextControlParent_ ? nextControlParent_ : widgetsContainer_;
    if (!parentObject) {
        return {};
    }
    RectTransform& parent = *GetRectTransform(*parentObject);
    Engine::GameObject& row = CreateUiObject("Widget", &parent);
    RectTransform& rowRect = *GetRectTransform(row);
    // Placed by LayoutWidgetRows once every control is made.
    rowRect.SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.0f),
                            Engine::Vector2(WidgetColumnWidth - 30.0f, RowHeight - 6.0f));
    const Color face(0.28f, 0.74f, 0.93f, 1.0f);
    const Color well(0.2f, 0.22f, 0.28f, 1.0f);
    switch (kind) {
        case CommandWidgetKind::Button: {
            Image& image = row.AddComponent<Image>();
            image.SetColor(face);
            Button& button = row.AddComponent<Button>();
            button.SetTargetGraphic(&image);
            CommandButtonUI& control = row.AddComponent<CommandButtonUI>();
            control.btn = Engine::Ref<Button>(&button);
            control.image = Engine::Ref<Image>(&image);
            control.caption_ = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleCenter, Color::White()));
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Toggle: {
            Image& image = row.AddComponent<Image>();
            image.SetColor(well);
            Toggle& toggle = row.AddComponent<Toggle>();
            toggle.SetTargetGraphic(&image);
            CommandToggleUI& control = row.AddComponent<CommandToggleUI>();
            control.toggle = Engine::Ref<Toggle>(&toggle);
            control.caption_ = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            // Passes the UI event on to the control's own event, so subscribers deal with the
            // control and not with the engine widget. The sliders and dropdowns below do the same.
            toggle.onValueChanged.AddListener([ref = Engine::Ref<CommandToggleUI>(&control)](bool value) {
                if (ref) {
                    ref->OnValueChanged.Invoke(value);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Label: {
            CommandLabelUI& control = row.AddComponent<CommandLabelUI>();
            // Only label is set here, not caption_, so SetCaption has no effect on this kind; its
            // text is put together from labelText in Update.
            control.label = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Slider: {
            Image& track = row.AddComponent<Image>();
            track.SetColor(well);
            Slider& slider = row.AddComponent<Slider>();
            CommandSliderUI& control = row.AddComponent<CommandSliderUI>();
            control.slider = Engine::Ref<Slider>(&slider);
            control.caption_ = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            // Shares the row with the caption, one aligned left and one right.
            // CommandSliderUI::UpdateValue writes the number into it.
            control.valueText = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleRight, Color::White()));
            slider.onValueChanged.AddListener([ref = Engine::Ref<CommandSliderUI>(&control)](float value) {
                if (ref) {
                    ref->OnValueChanged.Invoke(value);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Dropdown: {
            Image& image = row.AddComponent<Image>();
            image.SetColor(well);
            Dropdown& dropdown = row.AddComponent<Dropdown>();
            dropdown.SetTargetGraphic(&image);
            CommandDropdownUI& control = row.AddComponent<CommandDropdownUI>();
            control.dropdown = Engine::Ref<Dropdown>(&dropdown);
            // The caption on the left half, the chosen option on the right.
            Text& caption = AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White());
            GetRectTransform(caption)->SetOffsetMin(Engine::Vector2(10.0f, 0.0f));
            control.caption_ = Engine::Ref<Text>(&caption);
            Text& shown = AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleRight, face);
            GetRectTransform(shown)->SetOffsetMax(Engine::Vector2(-10.0f, 0.0f));
            dropdown.SetCaptionText(&shown);
            dropdown.onValueChanged.AddListener([ref = Engine::Ref<CommandDropdownUI>(&control)](int index) {
                if (ref) {
                    ref->OnValueChanged.Invoke(index);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::InputField: {
            Text& caption = AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White());
            // The caption keeps the left 40 percent of the row and the field gets the rest: 140
            // and 210 units of the 350 wide row.
            GetRectTransform(caption)->SetAnchorMax(Engine::Vector2(0.4f, 1.0f));
            Engine::GameObject& fieldObject = CreateUiObject("Input", &rowRect);
            RectTransform& fieldRect = *GetRectTransform(fieldObject);
            Stretch(fieldRect);
            // Has to come after Stretch, which sets the anchors to the whole row and would undo
            // it.
            fieldRect.SetAnchorMin(Engine::Vector2(0.4f, 0.0f));
            Image& image = fieldObject.AddComponent<Image>();
            image.SetColor(Color(0.9f, 0.92f, 0.95f, 1.0f));
            InputField& field = fieldObject.AddComponent<InputField>();
            field.SetTargetGraphic(&image);
            Text& fieldText = AddLabel(fieldRect, "", 18.0f, TextAnchor::MiddleLeft, Color(0.05f, 0.05f, 0.1f, 1.0f));
            GetRectTransform(fieldText)->SetOffsetMin(Engine::Vector2(6.0f, 0.0f));
            field.SetTextComponent(&fieldText);
            CommandInputFieldUI& control = row.AddComponent<CommandInputFieldUI>();
            control.inputField = Engine::Ref<InputField>(&field);
            control.caption_ = Engine::Ref<Text>(&caption);
            // Goes through OnInputChanged and not straight to the event, so that SilentUpdate can
            // hold back the changes it causes itself.
            field.onValueChanged.AddListener([ref = Engine::Ref<CommandInputFieldUI>(&control)](const std::string& text) {
                if (ref) {
                    ref->OnInputChanged(text);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Group:
            break;
    }
    // Groups are made by the panel itself, from the widget tree.
    Engine::Object::Destroy(row);
    return {};
}

// Looks at the whole hierarchy, so the console counts as hidden when an object above the panel is
// inactive. Show and Hide test the panel's own flag instead, as that is the one they change.
bool DeviceConsoleUI::IsConsoleVisible() const { return uiContainer_ && uiContainer_->activeInHierarchy(); }

void DeviceConsoleUI::Show() {
    // The test makes a repeated Show do nothing, so listeners hear about real changes only. Hide
    // does the same.
    if (uiContainer_ && !uiContainer_->activeSelf()) {
        uiContainer_->SetActive(true);
        OnChangeVisibility.Invoke(true);
    }
}

void DeviceConsoleUI::Hide() {
    // The field gives up the focus while it is still active, before the panel around it is
    // switched off.
    if (focusedInputField_ && focusedInputField_->isFocused()) {
        focusedInputField_->ForceDeselect();
    }
    if (uiContainer_ && uiContainer_->activeSelf()) {
        uiContainer_->SetActive(false);
        OnChangeVisibility.Invoke(false);
    }
}

void DeviceConsoleUI::Update() {
    if (!built_) {
        return;
    }
    // Comes before the test of widgetsDirty_, so a newly found registry is shown in this same
    // frame.
    WatchWidgetList();
    if (widgetsDirty_) {
        widgetsDirty_ = false;
        ClearWidgetControls();
        BuildWidgetControls();
    }
    // Must stay above the visibility test, because a hidden panel can only be opened from here.
    // What follows concerns the open panel alone.
    UpdateSummoning();
    if (!IsConsoleVisible() || !commandInputField_) {
        return;
    }
    if (focusedInputField_) {
        focusedInputField_->CheckForMobileInputSubmission();
    }
    // With suggestions shown, Up and Down walk the list and Tab takes the selected one;
    // without, Up and Down walk the history.
    const bool listShown = suggestionsList_ && suggestionsList_->IsVisible();
    CommandHistory& history = CMD::Instance().GetCommandHistory();
    // One branch at most runs per frame: Up goes before Down, and Down before Tab. Tab does
    // nothing while the list is hidden.
    if (keyHandler_.IsKeyDown(Engine::KeyCode::UpArrow)) {
        listShown ? suggestionsList_->SelectNext(-1) : commandInputField_->SetText(history.GetPreviousCommand());
    } else if (keyHandler_.IsKeyDown(Engine::KeyCode::DownArrow)) {
        listShown ? suggestionsList_->SelectNext(+1) : commandInputField_->SetText(history.GetNextCommand());
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::Tab) && listShown) {
        suggestionsList_->SelectCurrent();
    }
}

void DeviceConsoleUI::TakeSuggestion(const std::string& command) {
    if (commandInputField_ && !command.empty()) {
        // The text already typed is passed along, so the helper can complete the line from it
        // instead of starting afresh.
        commandInputField_->SetText(CMDHelper::CompleteCommand(commandInputField_->text(), command));
    }
}

void DeviceConsoleUI::UpdateSummoning() {
    // Unscaled time keeps the tap window and the long press working while the game is paused with
    // a time scale of 0.
    const float deltaTime = Engine::Time::unscaledDeltaTime();
    bool summoned = useKeyboardToShowCmdPanel && Engine::Input::GetKeyDown(cmdPanelKey);
    // Every detector runs each frame, so its state follows the fingers even when another
    // one summons the panel.
    summoned = (useFingersToShowCmdPanel && FingersTapped()) || summoned;
    summoned = (useTappingToShowCmdPanel && TappedInArea(deltaTime)) || summoned;
    summoned = (useLongTapToShowCmdPanel && LongPressed(deltaTime)) || summoned;
    if (summoned) {
        IsConsoleVisible() ? Hide() : Show();
    }
}

bool DeviceConsoleUI::InArea(const Engine::Vector2& position, const Engine::Vector2& anchorMin,
                             const Engine::Vector2& anchorMax) {
    // The anchors are fractions of the screen and the touch position is in pixels. On a 1920 by
    // 1080 screen, 0.5 to 1 on both axes covers x from 960 to 1920 and y from 540 to 1080, edges
    // included.
    const float width = static_cast<float>(Engine::Screen::width());
    const float height = static_cast<float>(Engine::Screen::height());
    return position.x >= anchorMin.x * width && position.x <= anchorMax.x * width &&
           position.y >= anchorMin.y * height && position.y <= anchorMax.y * height;
}

// The moment the count of fingers down reaches fingersTap, one of them landing this frame.
bool DeviceConsoleUI::FingersTapped() {
    const int count = Engine::Input::touchCount();
    int down = 0;
    bool landed = false;
    for (int i = 0; i < count; ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        // A finger that lifts in this frame is still listed among the touches but no longer counts
        // as down.
        if (touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled) {
            continue;
        }
        ++down;
        landed = landed || touch.phase == Engine::TouchPhase::Began;
    }
    const int needed = static_cast<int>(fingersTap);
    // With three fingers needed, a third landing on two gives true, and the next frame does not,
    // as three were down before. Going from four to three by lifting one does not count, since
    // none landed.
    const bool tapped = landed && down == needed && fingersDownBefore_ < needed;
    fingersDownBefore_ = down;
    return tapped;
}

// tappingTimes fingers landing inside the area, the first starting a window of
// tappingWindowTime seconds; a window that runs out starts the count again.
bool DeviceConsoleUI::TappedInArea(const float deltaTime) {
    if (currentTappingTimes_ > 0) {
        // The clock runs only while a count is open; the time between two series of taps is not
        // measured.
        tappingTime_ += deltaTime;
        if (tappingTime_ > tappingWindowTime) {
            currentTappingTimes_ = 0;
        }
    }
    for (int i = 0; i < Engine::Input::touchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.phase != Engine::TouchPhase::Began || !InArea(touch.position, tappingAnchorMin, tappingAnchorMax)) {
            continue;
        }
        if (currentTappingTimes_ == 0) {
            // The first tap starts the clock afresh, so time left over from an earlier series
            // cannot shorten the window.
            tappingTime_ = 0.0f;
        }
        // Fingers landing in the same frame count one by one. On reaching the number the count
        // starts again, and the remaining touches of this frame are not looked at.
        if (++currentTappingTimes_ >= tappingTimes) {
            currentTappingTimes_ = 0;
            return true;
        }
    }
    return false;
}

// One finger held inside the area for longTapHoldTime seconds summons once; it must lift
// (or leave the area) before it can summon again.
bool DeviceConsoleUI::LongPressed(const float deltaTime) {
    // The count is tested first, so GetTouch(0) is called only when that touch exists. A second
    // finger also ends the hold and puts the timer back to 0.
    const bool holding = Engine::Input::touchCount() == 1 &&
                         Engine::Input::GetTouch(0).phase != Engine::TouchPhase::Ended &&
                         Engine::Input::GetTouch(0).phase != Engine::TouchPhase::Canceled &&
                         InArea(Engine::Input::GetTouch(0).position, longTapAnchorMin, longTapAnchorMax);
    if (!holding) {
        longTapTime_ = 0.0f;
        longTapFired_ = false;
        return false;
    }
    longTapTime_ += deltaTime;
    // The time goes on growing after the gesture has fired, so the flag is what stops it from
    // firing again in each later frame of the same hold.
    if (longTapFired_ || longTapTime_ < longTapHoldTime) {
        return false;
    }
    longTapFired_ = true;
    return true;
}

void DeviceConsoleUI::SubmitCommandLine() {
    if (!commandInputField_) {
        return;
    }
    // A copy, taken before the field is cleared on the next line.
    const std::string line = commandInputField_->text();
    // Clears without notifying, so OnInputChanged does not look up suggestions for the empty text.
    // The suggestions therefore have to be cleared and hidden here by hand.
    commandInputField_->SetTextWithoutNotify("");
    suggestions_.clear();
    if (suggestionsList_) {
        suggestionsList_->Hide();
    }
    // Runs last, with the field already empty, so whatever the command does to the panel is not
    // undone by the clean-up above.
    CMD::Instance().ExecuteCommand(line);
}

void DeviceConsoleUI::OnInputChanged(const std::string& text) {
    // The commands manager can be null; the suggestions are then empty, and the list is still
    // updated so that no old entries stay.
    const CommandsManager* const commands = CMD::Instance().Commands();
    suggestions_ = commands != nullptr ? commands->GetAvailableAutoCompletes(autoCompleteMethod, text)
                                       : std::vector<AutoCompleteResult>{};
    if (suggestionsList_) {
        suggestionsList_->SetEntries(suggestions_);
    }
}

// The entry itself is not used: the text is rebuilt as a whole, which also drops lines beyond the
// limit.
void DeviceConsoleUI::RefreshLogFor(const std::shared_ptr<LogEntry>& /*entry*/) { RefreshLog(); }

void DeviceConsoleUI::RefreshLog() {
    if (!logText_) {
        return;
    }
    const std::vector<std::shared_ptr<LogEntry>> entries = CMD::Instance().Logs().Entries();
    // Takes the newest entries up to the limit: with 250 entries and a limit of 100 the loop runs
    // from 150 to 249. A negative limit counts as 0 and gives an empty log. Since shown never
    // exceeds the number of entries, the subtraction below cannot wrap around.
    const std::size_t shown = std::min(entries.size(), static_cast<std::size_t>(std::max(0, MaxLogsInDeviceConsole)));
    std::string text;
    for (std::size_t i = entries.size() - shown; i < entries.size(); ++i) {
        text += (text.empty() ? "" : "\n") + entries[i]->ColoredMessage();
    }
    logText_->SetText(text);
}

std::string DeviceConsoleUI::LogText() const { return logText_ ? logText_->text() : std::string(); }

Engine::UI::InputField* DeviceConsoleUI::CommandInput() const { return commandInputField_.Get(); }

// Has to run on the main thread, because a new entry leads to a redraw of the log text. Both
// callers see to that: one checks the thread id, the other is a coroutine of the panel.
void DeviceConsoleUI::OnLogMessageReceived(const std::string& message, const std::string& stackTrace,
                                           const Engine::LogType type) {
    CMD::Instance().Logs().CreateEntry(type, message, false, stackTrace);
}

void DeviceConsoleUI::OnLogMessageReceivedThreaded(const std::string& message, const std::string& stackTrace,
                                                   const Engine::LogType type) {
    // Messages of the main thread are entered at once and those of other threads wait in the
    // queue, so the log does not keep the exact order between threads.
    if (std::this_thread::get_id() == mainThreadId_) {
        OnLogMessageReceived(message, stackTrace, type);
        return;
    }
    // Guards the queue, which ProcessThreadedLogs empties from the main thread.
    const std::lock_guard<std::mutex> lock(logsFromThreadsLock_);
    logsFromThreads_.emplace_back(message, stackTrace, type);
}

Engine::Routine DeviceConsoleUI::ProcessThreadedLogs() {
    while (true) {
        std::vector<std::tuple<std::string, std::string, Engine::LogType>> queued;
        {
            const std::lock_guard<std::mutex> lock(logsFromThreadsLock_);
            // Takes the whole queue in one swap and handles it after the lock is released, so
            // threads that log do not wait for entries to be made and the text to be redrawn.
            queued.swap(logsFromThreads_);
        }
        for (const auto& [message, stackTrace, type] : queued) {
            OnLogMessageReceived(message, stackTrace, type);
        }
        // The queue is emptied about once a second, so a message from another thread can show up
        // that much later. The loop has no end of its own and lives as long as the coroutine.
        co_yield Engine::WaitForSeconds{1.0f};
    }
}

}  // namespace Vesk::VeskConsole
