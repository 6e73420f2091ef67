/*
 * Turns state machine events into readable lines and hands each event to the shared debugger
 * controller. The controller receives every event given to the Add methods, while the engine
 * console gets a line only when outputLog_ is set and simplifyLog_ does not filter it out. The
 * ToString overloads build the text for both kinds of event.
 */
#include "Vesk/Stageflow/Debugger/StateMachineLog.hpp"

#include <Engine/Debug.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Format.hpp>

#include "Vesk/Stageflow/Debugger/DebuggerController.hpp"
#include "Vesk/Stageflow/Utility/Utils.hpp"

namespace Vesk::Stageflow {

namespace {

// Only the console format gets the coloured prefix; other formats return the line as it is.
std::string Framed(std::string line, const Engine::UI::Color& color, const LogEventFormat format) {
    return format == LogEventFormat::Console ? Utils::Colorize("Stageflow:", color) + " " + line : line;
}

std::string Stamps(const LogEvent& event, const Engine::UI::Color& color) {
    return " [frame: " + Utils::Colorize(std::to_string(event.m_frameStamp), color) +
           ", time: " + Utils::Colorize(Runtime::ToString(event.m_timeStamp), color) + "]";
}

}  // namespace

// Colour marks aside, a line reads like: State Menu received directive Exit on Point 2:'Main'
// [frame: 12, time: 3.5].
std::string StateMachineLog::ToString(const LogEventDirective& event, const Engine::UI::Color& color,
                                      const LogEventFormat format) {
    const auto c = [&color](const std::string_view text) { return Utils::Colorize(text, color); };
    return Framed("State " + c(event.m_stateName) + " received directive " +
                      c(Runtime::EnumName(event.m_directive)) + " on Point " + c(std::to_string(event.m_point)) +
                      ":'" + c(event.m_pointName) + "'" + Stamps(event, color),
                  color, format);
}

std::string StateMachineLog::ToString(const LogEventTransition& event, const Engine::UI::Color& color,
                                      const LogEventFormat format) {
    const auto c = [&color](const std::string_view text) { return Utils::Colorize(text, color); };
    return Framed("State " + c(event.m_stateName) + " transitioned from " + c(event.m_oldState) + " to " +
                      c(event.m_newState) + Stamps(event, color),
                  color, format);
}

void StateMachineLog::AddLogEventDirective(const LogEventDirective& event) {
    DebuggerController::Instance().UpdateLogDirective(event);
    // Simplified output leaves directives out of the console altogether, though the controller has
    // already recorded them.
    if (outputLog_ && !simplifyLog_) {
        Engine::Debug::Log(ToString(event, highlightColor_, LogEventFormat::Console));
    }
}

void StateMachineLog::AddLogEventTransition(const LogEventTransition& event) {
    DebuggerController::Instance().UpdateLogTransition(event);
    // Simplified output keeps only transitions into or out of "Active": "Idle" to "Active" is
    // printed, "Idle" to "Done" is not.
    if (outputLog_ && (!simplifyLog_ || event.m_oldState == "Active" || event.m_newState == "Active")) {
        Engine::Debug::Log(ToString(event, highlightColor_, LogEventFormat::Console));
    }
}

// Only logs an error; execution goes on after a failed condition, so callers still have to handle
// that case.
void DebugHelper::Assert(const bool condition, const std::string& text) {
    if (!condition) {
        Engine::Debug::LogError(text);
    }
}

}  // namespace Vesk::Stageflow
