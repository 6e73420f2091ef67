#pragma once
// The flow log: every directive and inner-state change of a tree whose context carries
// it. Each event goes to the session recorder (DebuggerController); with console output
// on, a line with colour tags goes to the engine's log as well. With simplify on, no
// directive lines are written and only transitions into or out of Active are.
#include <Engine/UI/Color.hpp>

#include <string>

#include "Vesk/Stageflow/Core/StateMachineLogSink.hpp"

namespace Vesk::Stageflow {

enum class LogEventType : std::int32_t { Transition = 0, Directive = 1 };
enum class LogEventFormat : std::int32_t { Console = 0, Debugger = 1 };

class StateMachineLog final : public IStateMachineLogSink {
public:
    StateMachineLog(const Engine::UI::Color& highlightColor, bool outputLog, bool simplifyLog)
        : highlightColor_(highlightColor), simplifyLog_(simplifyLog), outputLog_(outputLog) {}

    void AddLogEventDirective(const LogEventDirective& event) override;
    void AddLogEventTransition(const LogEventTransition& event) override;

    // "State <name> received directive <directive> on Point <index>:'<point name>' [frame: <f>, time: <t>]",
    // every variable piece tagged; the Console format starts with a tagged "Stageflow:" and a blank.
    static std::string ToString(const LogEventDirective& event, const Engine::UI::Color& color, LogEventFormat format);
    // "State <name> transitioned from <old> to <new> [frame: <f>, time: <t>]".
    static std::string ToString(const LogEventTransition& event, const Engine::UI::Color& color, LogEventFormat format);

private:
    Engine::UI::Color highlightColor_;
    bool simplifyLog_;
    bool outputLog_;
};

// Logs the formatted text as an error when the condition is false.
class DebugHelper {
public:
    static void Assert(bool condition, const std::string& text);
};

}  // namespace Vesk::Stageflow
