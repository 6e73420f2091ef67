/*
 * Builds the console panel from engine UI objects and connects it to the shared CMD. Awake creates
 * the object tree and subscribes to engine logs and to the console log's events; Start adds the
 * widget rows, starts draining the queue and draws the log; Update handles keys; OnDestroy
 * unsubscribes. An engine log line goes into the console log directly on the main thread, or
 * through a mutex-guarded queue from other threads, and the log's events then redraw the whole
 * text. While built_ is false, Start, Update and OnDestroy do nothing.
 */
#include "Vesk/VeskConsole/View/Scripts/DeviceConsoleUI.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Slider.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/Toggle.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/View/Scripts/SuggestionsUI.hpp"

namespace Vesk::VeskConsole {

// Working backwards keeps the offsets still to be used valid, because each insertion shifts only
// the text behind it. For "spawn" with ranges 0-2 and 3-4 the steps give "spa<u>w</u>n" and then
// "<u>sp</u>a<u>w</u>n". The second number is one past the last matched character. Ranges must be
// ascending and must not overlap, and an offset beyond the text makes insert throw
// std::out_of_range.
std::string SuggestionsUI::GetEntryText(const std::string& command, const MatchRanges& ranges) {
    std::string entry = command;
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        entry.insert(static_cast<std::size_t>(range->second), "</u>");
        entry.insert(static_cast<std::size_t>(range->first), "<u>");
    }
    return entry;
}

namespace {

using namespace Engine::UI;

// Shared by all panels and read in Awake, so it has to be set before a panel is created.
bool keptForDevelopment = false;

constexpr float PanelWidth = 1180.0f;
constexpr float PanelHeight = 660.0f;
constexpr float WidgetColumnWidth = 380.0f;
constexpr float RowHeight = 40.0f;

// Both anchors are the same point, so the rectangle keeps the given size instead of stretching
// with its parent. Callers work out the position as the offset of the rectangle's centre from that
// point, with negative y going down.
RectTransform& Place(Engine::GameObject& object, const Engine::Vector2& anchor, const Engine::Vector2& position,
                     const Engine::Vector2& size) {
    RectTransform& rect = *GetRectTransform(object);
    rect.SetRectDrivenBy(anchor, anchor, position, size);
    return rect;
}

// The text gets a child object of its own, stretched over the parent, so it can lie on top of a
// parent that already carries an Image. It is no raycast target, which leaves pointer input to the
// control underneath.
Text& AddLabel(RectTransform& parent, const std::string& text, const float size, const TextAnchor alignment,
               const Color& color) {
    Engine::GameObject& object = CreateUiObject("Label", &parent);
    Stretch(*GetRectTransform(object));
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(color);
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

void DeviceConsoleUI::SetKeptForDevelopment(const bool kept) noexcept { keptForDevelopment = kept; }

bool DeviceConsoleUI::KeptForDevelopment() noexcept { return keptForDevelopment; }

void DeviceConsoleUI::Awake() {
    // Leaving before Build keeps built_ false, so callbacks that still reach the object before it
    // is gone do nothing and OnDestroy has no subscriptions to remove.
    if (!keptForDevelopment) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    // Has to be set before the log subscription below, because the handler compares the calling
    // thread with it. This relies on Awake running on the main thread.
    mainThreadId_ = std::this_thread::get_id();
    Build();
    // The three subscriptions bind this object directly, so OnDestroy must remove exactly the same
    // three; one left behind would call into a destroyed panel.
    Engine::Debug::logMessageReceivedThreaded +=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<
            &DeviceConsoleUI::OnLogMessageReceivedThreaded>(this);
    CMD::Instance().Logs().LogEntryCreatedEvent +=
        Runtime::Delegate<void(const std::shared_ptr<LogEntry>&)>::Bind<&DeviceConsoleUI::RefreshLogFor>(this);
    CMD::Instance().Logs().LogClearedEvent += Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::RefreshLog>(this);
}

void DeviceConsoleUI::Start() {
    if (!built_) {
        return;
    }
    // Only widgets registered by the time Start runs get a row; later registrations are not picked
    // up here.
    BuildWidgetControls();
    StartCoroutine(ProcessThreadedLogs());
    // Shows the entries that were already in the log before the panel subscribed to its events.
    RefreshLog();
}

void DeviceConsoleUI::OnDestroy() {
    if (!built_) {
        return;
    }
    Engine::Debug::logMessageReceivedThreaded -=
        Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)>::Bind<
            &DeviceConsoleUI::OnLogMessageReceivedThreaded>(this);
    CMD::Instance().Logs().LogEntryCreatedEvent -=
        Runtime::Delegate<void(const std::shared_ptr<LogEntry>&)>::Bind<&DeviceConsoleUI::RefreshLogFor>(this);
    CMD::Instance().Logs().LogClearedEvent -= Runtime::Delegate<void()>::Bind<&DeviceConsoleUI::RefreshLog>(this);
}

void DeviceConsoleUI::Build() {
    built_ = true;
    Canvas& canvas = gameObject().AddComponent<Canvas>();
    CanvasScaler& scaler = gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Sizes in this method are in units of a 1280 by 720 screen. A match of 0.5 weighs width and
    // height equally when the canvas is scaled to another resolution.
    scaler.referenceResolution = Engine::Vector2(1280.0f, 720.0f);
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
    // The part left of the widget column is 1180 - 380 = 800 wide, so its centre is at 400, and a
    // width of 770 leaves a margin of 15 on both sides. Vertically the log runs from 20 to 560
    // below the panel's top edge.
    RectTransform& logRect = Place(logObject, Engine::Vector2(0.0f, 1.0f),
                                   Engine::Vector2((PanelWidth - WidgetColumnWidth) / 2.0f, -290.0f),
                                   Engine::Vector2(PanelWidth - WidgetColumnWidth - 30.0f, 540.0f));
    // Aligned to the bottom and clipped to its rectangle, the text keeps the newest lines in view
    // and loses the oldest at the top when it grows too tall. Rich text is needed for the colour
    // markup of the entries.
    Text& log = AddLabel(logRect, "", 18.0f, TextAnchor::LowerLeft, Color::White());
    log.SetRichText(true);
    log.SetEnableWordWrapping(true);
    log.SetClipToRect(true);
    logText_ = Engine::Ref<Text>(&log);

    Engine::GameObject& suggestionsObject = CreateUiObject("Suggestions", &panelRect);
    RectTransform& suggestionsRect =
        Place(suggestionsObject, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(400.0f, 90.0f), Engine::Vector2(760.0f, 28.0f));
    Text& suggestions = AddLabel(suggestionsRect, "", 18.0f, TextAnchor::MiddleLeft, Color(0.6f, 0.8f, 1.0f, 1.0f));
    suggestions.SetRichText(true);
    suggestionsText_ = Engine::Ref<Text>(&suggestions);

    Engine::GameObject& fieldObject = CreateUiObject("Command Input", &panelRect);
    RectTransform& fieldRect =
        Place(fieldObject, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(400.0f, 44.0f), Engine::Vector2(770.0f, 48.0f));
    Image& fieldImage = fieldObject.AddComponent<Image>();
    fieldImage.SetColor(Color(0.9f, 0.92f, 0.95f, 1.0f));
    InputField& field = fieldObject.AddComponent<InputField>();
    field.SetTargetGraphic(&fieldImage);
    Text& placeholder = AddLabel(fieldRect, "Enter a command...", 20.0f, TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The placeholder and the typed text get the same inset of 10, so the text starts where the
    // placeholder did.
    GetRectTransform(placeholder)->SetOffsetMin(Engine::Vector2(10.0f, 0.0f));
    Text& fieldText = AddLabel(fieldRect, "", 20.0f, TextAnchor::MiddleLeft, Color(0.05f, 0.05f, 0.1f, 1.0f));
    GetRectTransform(fieldText)->SetOffsetMin(Engine::Vector2(10.0f, 0.0f));
    field.SetTextComponent(&fieldText);
    field.SetPlaceholder(&placeholder);
    // The submitted text is ignored because SubmitCommandLine reads the field itself, which also
    // lets it be called without a submit event.
    field.onSubmit.AddListener([this](const std::string&) { SubmitCommandLine(); });
    field.onValueChanged.AddListener([this](const std::string& text) { OnInputChanged(text); });
    commandInputField_ = Engine::Ref<InputField>(&field);

    Engine::GameObject& widgets = CreateUiObject("Widgets", &panelRect);
    Place(widgets, Engine::Vector2(1.0f, 1.0f), Engine::Vector2(-WidgetColumnWidth / 2.0f, -PanelHeight / 2.0f),
          Engine::Vector2(WidgetColumnWidth - 20.0f, PanelHeight - 20.0f));
    widgetsContainer_ = Engine::Ref<Engine::GameObject>(&widgets);

    // Sets the initial state directly, without Show or Hide, so OnChangeVisibility does not fire
    // for it.
    panel.SetActive(ShowCmdPanelByDefault);
}

void DeviceConsoleUI::BuildWidgetControls() {
    CommandWidgetsManager* const registry = CMD::Instance().Widgets();
    if (registry == nullptr) {
        return;
    }
    for (const std::shared_ptr<CMDWidget>& widget : registry->Widgets()) {
        // The try block sits inside the loop so that one failing widget is logged and the
        // remaining ones still get their controls.
        try {
            if (Engine::Ref<CommandWidgetUI> control = widget->CreateWidget(*this, *this)) {
                commandWidgetUIList_.push_back(control);
            }
        } catch (const std::exception& error) {
            // A widget this panel has no control for, or one declared on a wrong member.
            CMD::Instance().LogInternalException(error);
        }
    }
}

Engine::Ref<CommandWidgetUI> DeviceConsoleUI::GetWidgetTemplate(const CommandWidgetKind kind) {
    if (!widgetsContainer_) {
        return {};
    }
    RectTransform& parent = *GetRectTransform(*widgetsContainer_);
    Engine::GameObject& row = CreateUiObject("Widget", &parent);
    RectTransform& rowRect = *GetRectTransform(row);
    // Rows are stacked down from the container's top edge: with a RowHeight of 40 their centres
    // lie at -20, -60, -100 and so on, and a height of 34 leaves a gap of 6 between neighbours.
    rowRect.SetRectDrivenBy(Engine::Vector2(0.5f, 1.0f), Engine::Vector2(0.5f, 1.0f),
                            Engine::Vector2(0.0f, -RowHeight / 2.0f - widgetRowY_),
                            Engine::Vector2(WidgetColumnWidth - 30.0f, RowHeight - 6.0f));
    widgetRowY_ += RowHeight;
    const Color face(0.28f, 0.74f, 0.93f, 1.0f);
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
            image.SetColor(Color(0.2f, 0.22f, 0.28f, 1.0f));
            Toggle& toggle = row.AddComponent<Toggle>();
            toggle.SetTargetGraphic(&image);
            CommandToggleUI& control = row.AddComponent<CommandToggleUI>();
            control.toggle = Engine::Ref<Toggle>(&toggle);
            control.caption_ = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            // The callback holds a Ref and tests it on each call, so a change that arrives after
            // the control has been destroyed is dropped.
            toggle.onValueChanged.AddListener([ref = Engine::Ref<CommandToggleUI>(&control)](bool value) {
                if (ref) {
                    ref->OnValueChanged.Invoke(value);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Label: {
            CommandLabelUI& control = row.AddComponent<CommandLabelUI>();
            control.label = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        case CommandWidgetKind::Slider: {
            Image& track = row.AddComponent<Image>();
            track.SetColor(Color(0.2f, 0.22f, 0.28f, 1.0f));
            Slider& slider = row.AddComponent<Slider>();
            CommandSliderUI& control = row.AddComponent<CommandSliderUI>();
            control.slider = Engine::Ref<Slider>(&slider);
            // Caption and value share the same stretched rectangle and are kept apart only by left
            // and right alignment, so a long caption can run into the value.
            control.caption_ = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleLeft, Color::White()));
            control.valueText = Engine::Ref<Text>(&AddLabel(rowRect, "", 18.0f, TextAnchor::MiddleRight, Color::White()));
            slider.onValueChanged.AddListener([ref = Engine::Ref<CommandSliderUI>(&control)](float value) {
                if (ref) {
                    ref->OnValueChanged.Invoke(value);
                }
            });
            return Engine::Ref<CommandWidgetUI>(&control);
        }
        default:
            // Dropdowns, text inputs and groups have no control on this panel yet.
            Engine::Object::Destroy(row);
            // Gives back the slot reserved before the switch, so an unsupported kind leaves no
            // empty row between its neighbours.
            widgetRowY_ -= RowHeight;
            return {};
    }
}

// An inactive parent also counts as hidden here, whereas Show and Hide look only at the panel's
// own flag.
bool DeviceConsoleUI::IsConsoleVisible() const { return uiContainer_ && uiContainer_->activeInHierarchy(); }

// Testing the current state first means that repeated calls do not raise OnChangeVisibility again;
// Hide does the same.
void DeviceConsoleUI::Show() {
    if (uiContainer_ && !uiContainer_->activeSelf()) {
        uiContainer_->SetActive(true);
        OnChangeVisibility.Invoke(true);
    }
}

void DeviceConsoleUI::Hide() {
    if (uiContainer_ && uiContainer_->activeSelf()) {
        uiContainer_->SetActive(false);
        OnChangeVisibility.Invoke(false);
    }
}

void DeviceConsoleUI::Update() {
    if (!built_) {
        return;
    }
    // Comes before the visibility test, as a hidden panel could otherwise never be opened by its
    // key. Visibility is read again afterwards, so the frame that opens the panel already handles
    // the keys below, and the frame that closes it does not.
    if (useKeyboardToShowCmdPanel && Engine::Input::GetKeyDown(cmdPanelKey)) {
        IsConsoleVisible() ? Hide() : Show();
    }
    if (!IsConsoleVisible() || !commandInputField_) {
        return;
    }
    CommandHistory& history = CMD::Instance().GetCommandHistory();
    // At most one of these keys acts per frame, with Up before Down and Down before Tab.
    if (keyHandler_.IsKeyDown(Engine::KeyCode::UpArrow)) {
        commandInputField_->SetText(history.GetPreviousCommand());
    } else if (keyHandler_.IsKeyDown(Engine::KeyCode::DownArrow)) {
        commandInputField_->SetText(history.GetNextCommand());
    } else if (Engine::Input::GetKeyDown(Engine::KeyCode::Tab) && !suggestions_.empty()) {
        commandInputField_->SetText(CMDHelper::CompleteCommand(commandInputField_->text(), suggestions_.front().command));
    }
}

void DeviceConsoleUI::SubmitCommandLine() {
    if (!commandInputField_) {
        return;
    }
    // Copied out first, because the next step empties the field.
    const std::string line = commandInputField_->text();
    // The change handler is bypassed, so the suggestion list and its text are cleared by hand
    // below. An empty command line takes the same path and is passed on to CMD as well.
    commandInputField_->SetTextWithoutNotify("");
    suggestions_.clear();
    if (suggestionsText_) {
        suggestionsText_->SetText("");
    }
    CMD::Instance().ExecuteCommand(line);
}

void DeviceConsoleUI::OnInputChanged(const std::string& text) {
    const CommandsManager* const commands = CMD::Instance().Commands();
    // Without a command manager the list becomes empty, which also blanks the text shown from an
    // earlier input.
    suggestions_ = commands != nullptr ? commands->GetAvailableAutoCompletes(autoCompleteMethod, text)
                                       : std::vector<AutoCompleteResult>{};
    std::string shown;
    // Only the first six are displayed, but suggestions_ keeps the full result; Tab uses its first
    // element, which is also the first one shown.
    for (std::size_t i = 0; i < suggestions_.size() && i < 6; ++i) {
        shown += (i == 0 ? "" : "   ") +
                 SuggestionsUI::GetEntryText(suggestions_[i].command, suggestions_[i].matchPositions);
    }
    if (suggestionsText_) {
        suggestionsText_->SetText(shown);
    }
}

// A new entry can push the oldest visible line out, so the whole text is rebuilt rather than
// extended.
void DeviceConsoleUI::RefreshLogFor(const std::shared_ptr<LogEntry>& /*entry*/) { RefreshLog(); }

void DeviceConsoleUI::RefreshLog() {
    if (!logText_) {
        return;
    }
    const std::vector<std::shared_ptr<LogEntry>> entries = CMD::Instance().Logs().Entries();
    // A negative limit is raised to 0 before the cast, since it would otherwise turn into a huge
    // unsigned count. With 250 entries and a limit of 100, shown is 100 and the loop starts at
    // index 150; with 30 entries it starts at 0.
    const std::size_t shown = std::min(entries.size(), static_cast<std::size_t>(std::max(0, MaxLogsInDeviceConsole)));
    std::string text;
    for (std::size_t i = entries.size() - shown; i < entries.size(); ++i) {
        text += (text.empty() ? "" : "\n") + entries[i]->ColoredMessage();
    }
    logText_->SetText(text);
}

std::string DeviceConsoleUI::LogText() const { return logText_ ? logText_->text() : std::string(); }

Engine::UI::InputField* DeviceConsoleUI::CommandInput() const { return commandInputField_.Get(); }

void DeviceConsoleUI::OnLogMessageReceived(const std::string& message, const std::string& stackTrace,
                                           const Engine::LogType type) {
    // Nothing is redrawn here; the log's LogEntryCreatedEvent, subscribed in Awake, leads to
    // RefreshLog.
    CMD::Instance().Logs().CreateEntry(type, message, false, stackTrace);
}

void DeviceConsoleUI::OnLogMessageReceivedThreaded(const std::string& message, const std::string& stackTrace,
                                                   const Engine::LogType type) {
    // Keeps creation of entries, and the redraw that follows, on the main thread. A line from
    // another thread waits in the queue, so it can appear after main-thread lines that were logged
    // later.
    if (std::this_thread::get_id() == mainThreadId_) {
        OnLogMessageReceived(message, stackTrace, type);
        return;
    }
    const std::lock_guard<std::mutex> lock(logsFromThreadsLock_);
    // Stores copies of both strings, as the caller's references need not outlive this call.
    logsFromThreads_.emplace_back(message, stackTrace, type);
}

Engine::Routine DeviceConsoleUI::ProcessThreadedLogs() {
    while (true) {
        std::vector<std::tuple<std::string, std::string, Engine::LogType>> queued;
        {
            const std::lock_guard<std::mutex> lock(logsFromThreadsLock_);
            // Swapping takes the whole batch in one short step and leaves an empty queue behind.
            // The lock is released before the entries are created and before the coroutine
            // suspends, so logging threads do not wait for redraws or for the one-second pause.
            // Lines arriving meanwhile are taken in the next pass.
            queued.swap(logsFromThreads_);
        }
        for (const auto& [message, stackTrace, type] : queued) {
            OnLogMessageReceived(message, stackTrace, type);
        }
        co_yield Engine::WaitForSeconds{1.0f};
    }
}

}  // namespace Vesk::VeskConsole
