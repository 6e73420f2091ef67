#pragma once
// The on-device console: the console log, a command line with suggestions and history
// completion, and the widget controls, on an engine canvas.
//
// In this build the panel removes itself: created, it destroys its own object. The
// development setting SetKeptForDevelopment(true) keeps it; it then builds its canvas and
// runs as below (console_demo shows it in a window, tests drive it):
//   - the summoning key (F1 by default) shows and hides the panel;
//   - Return runs the command line through CMD, Up and Down step through the history,
//     Tab takes the first suggestion;
//   - the console log shows its newest MaxLogsInDeviceConsole lines;
//   - engine log lines from other threads are queued and drained once a second.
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

    // The command line as typed and the log as shown (tests, demo).
    Engine::UI::InputField* CommandInput() const;
    std::string LogText() const;
    const std::vector<AutoCompleteResult>& Suggestions() const noexcept { return suggestions_; }
    void SubmitCommandLine();

private:
    void Build();
    void BuildWidgetControls();
    void RefreshLog();
    void RefreshLogFor(const std::shared_ptr<LogEntry>& entry);
    void OnInputChanged(const std::string& text);

    Engine::Ref<Engine::GameObject> uiContainer_;
    Engine::Ref<Engine::GameObject> widgetsContainer_;
    Engine::Ref<Engine::UI::Text> logText_;
    Engine::Ref<Engine::UI::Text> suggestionsText_;
    Engine::Ref<Engine::UI::InputField> commandInputField_;
    std::vector<Engine::Ref<CommandWidgetUI>> commandWidgetUIList_;
    std::vector<AutoCompleteResult> suggestions_;
    std::mutex logsFromThreadsLock_;
    std::vector<std::tuple<std::string, std::string, Engine::LogType>> logsFromThreads_;
    std::thread::id mainThreadId_;
    KeyHandler keyHandler_;
    float widgetRowY_ = 0.0f;
    bool built_ = false;
};

}  // namespace Vesk::VeskConsole
