#pragma once
// The on-device console: the console log, a command line with suggestions and history
// completion, and the widget controls, on an engine canvas.
//
// In this build the panel removes itself: created, it destroys its own object. The
// development setting SetKeptForDevelopment(true) keeps it; it then builds its canvas and
// runs as below (console_demo shows it in a window, tests drive it):
//   - the summoning key (F1 by default) shows and hides the panel, and so do, when their
//     settings are on, a tap of fingersTap fingers at once, tappingTimes taps inside the
//     tapping area within tappingWindowTime seconds, and one finger held longTapHoldTime
//     seconds inside the long-tap area (areas in screen fractions, y up);
//   - Return runs the command line through CMD, Up and Down step through the history,
//     with suggestions shown Up and Down walk them instead and Tab takes the selected one;
//   - the console log shows its newest MaxLogsInDeviceConsole lines;
//   - the widget controls stand in a column, grouped by their group paths: a group is a
//     header that opens and closes its controls (closed at first); the column is built
//     again at the next frame after the widget list changes;
//   - engine log lines from other threads are queued and drained once a second.
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Debug.hpp"
#include "Engine/KeyCode.hpp"
#include "Engine/Math.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Routine.hpp"
#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/CommandWidgetsManager.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"
#include "Vesk/VeskConsole/View/Scripts/CommandWidgetUI.hpp"
#include "Vesk/VeskConsole/View/Scripts/KeyHandler.hpp"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class InputField;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Vesk::VeskConsole {

class FocusedInputField;
class SuggestionsUI;
class LogEntry;

class DeviceConsoleUI : public Engine::Behaviour, public ICommandWidgetUIFactory, public ICommandWidgetUIContainer {
public:
    enum class Fingers { Two = 2, Three = 3, Four = 4, Five = 5 };

    // Configuration, with its defaults.
    bool ShowCmdPanelByDefault = false;
    bool AlternatePanels = true;
    int MaxLogsInDeviceConsole = 100;
    bool listenToLogsFromThreads = false;
    bool RunInBackground = true;
    bool AutoIncrementPort = true;
    unsigned Port = 55055;
    bool useLongTapToShowCmdPanel = false;
    float longTapHoldTime = 1.0f;
    Engine::Vector2 longTapAnchorMin{0.0f, 0.6f};
    Engine::Vector2 longTapAnchorMax{1.0f, 1.0f};
    bool useKeyboardToShowCmdPanel = true;
    Engine::KeyCode cmdPanelKey = Engine::KeyCode::F1;
    bool useFingersToShowCmdPanel = true;
    AutoCompleteMethod autoCompleteMethod = AutoCompleteMethod::FuzzyMatching;
    Fingers fingersTap = Fingers::Three;
    bool useTappingToShowCmdPanel = false;
    int tappingTimes = 3;
    float tappingWindowTime = 1.0f;
    Engine::Vector2 tappingAnchorMin{0.0f, 0.0f};
    Engine::Vector2 tappingAnchorMax{1.0f, 1.0f};

    // The development setting that keeps the panel (off: it removes itself).
    static void SetKeptForDevelopment(bool kept) noexcept;
    static bool KeptForDevelopment() noexcept;

    Runtime::Event<bool> OnChangeVisibility;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsConsoleVisible() const;
    void Show();
    void Hide() override;

    Engine::Ref<CommandWidgetUI> GetWidgetTemplate(CommandWidgetKind kind) override;

    // Adds the engine log line to the console log.
    void OnLogMessageReceived(const std::string& message, const std::string& stackTrace, Engine::LogType type);
    // On the main thread at once; from other threads queued for ProcessThreadedLogs.
    void OnLogMessageReceivedThreaded(const std::string& message, const std::string& stackTrace, Engine::LogType type);
    // Hands the queued lines over in order, then waits a second; never ends.
    Engine::Routine ProcessThreadedLogs();

    // The command line as typed, the suggestion list and the log as shown (tests, demo).
    Engine::Ref<SuggestionsUI> SuggestionList() const { return suggestionsList_; }
    Engine::UI::InputField* CommandInput() const;
    std::string LogText() const;
    const std::vector<AutoCompleteResult>& Suggestions() const noexcept { return suggestions_; }
    void SubmitCommandLine();
    // The widget controls as made, and the header control of a group path ("/A/B").
    const std::vector<Engine::Ref<CommandWidgetUI>>& WidgetControls() const noexcept { return commandWidgetUIList_; }
    Engine::Ref<CommandGroupUI> GroupControl(const std::string& path) const;

private:
    // A row of the widget column: a control, or a group header with its rows below it.
    // Lists, so that the group map's pointers stay valid as rows are added.
    struct WidgetRow {
        Engine::Ref<Engine::GameObject> object;
        Engine::Ref<CommandGroupUI> group;
        std::list<WidgetRow> rows;
    };

    void Build();
    void BuildWidgetControls();
    void ClearWidgetControls();
    void AddWidgetControl(const std::shared_ptr<CMDWidget>& widget, std::list<WidgetRow>& rows);
    void AddTreeNode(const std::shared_ptr<HtmlConvertible>& node, std::list<WidgetRow>& rows);
    WidgetRow& MakeGroupRow(const std::string& path, std::list<WidgetRow>& rows);
    std::list<WidgetRow>& RowsOfGroup(const std::vector<std::string>& parentGroups);
    void LayoutWidgetRows();
    float LayoutRows(std::list<WidgetRow>& rows, float y);
    void WatchWidgetList();
    void OnWidgetListChanged() { widgetsDirty_ = true; }
    void UpdateSummoning();
    bool FingersTapped();
    bool TappedInArea(float deltaTime);
    bool LongPressed(float deltaTime);
    static bool InArea(const Engine::Vector2& position, const Engine::Vector2& anchorMin,
                       const Engine::Vector2& anchorMax);
    void RefreshLog();
    void RefreshLogFor(const std::shared_ptr<LogEntry>& entry);
    void OnInputChanged(const std::string& text);
    // Completes the command line with the chosen suggestion.
    void TakeSuggestion(const std::string& command);

    Engine::Ref<Engine::GameObject> uiContainer_;
    Engine::Ref<Engine::GameObject> widgetsContainer_;
    Engine::Ref<Engine::UI::Text> logText_;
    Engine::Ref<SuggestionsUI> suggestionsList_;
    Engine::Ref<Engine::UI::InputField> commandInputField_;
    Engine::Ref<FocusedInputField> focusedInputField_;
    std::vector<Engine::Ref<CommandWidgetUI>> commandWidgetUIList_;
    std::vector<AutoCompleteResult> suggestions_;
    std::mutex logsFromThreadsLock_;
    std::vector<std::tuple<std::string, std::string, Engine::LogType>> logsFromThreads_;
    std::thread::id mainThreadId_;
    KeyHandler keyHandler_;
    std::list<WidgetRow> widgetRows_;
    std::map<std::string, WidgetRow*> commandGroupsByPath_;
    // Where GetWidgetTemplate puts the next control.
    Engine::Ref<Engine::GameObject> nextControlParent_;
    CommandWidgetsManager* watchedRegistry_ = nullptr;
    bool widgetsDirty_ = false;
    int fingersDownBefore_ = 0;
    float longTapTime_ = 0.0f;
    bool longTapFired_ = false;
    float tappingTime_ = 0.0f;
    int currentTappingTimes_ = 0;
    bool built_ = false;
};

}  // namespace Vesk::VeskConsole
