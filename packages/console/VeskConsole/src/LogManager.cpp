/*
 * Holds the console's log entries and renders them as coloured rich text, plain text or HTML.
 * LogManager creates each entry, stores it and then tells its listeners. An entry takes its
 * timestamp on construction and picks a colour from its kind when none was given.
 */
#include "Vesk/VeskConsole/Console/LogManager.hpp"

#include <algorithm>
#include <regex>

#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

namespace Vesk::VeskConsole {

LogEntry::LogEntry(Engine::LogType type, std::string message, std::optional<std::string> stackTrace, bool command,
                   Engine::UI::Color color)
    : type_(type),
      color_(color),
      postTime_(Runtime::DateTime::Now()),
      message_(std::move(message)),
      stackTrace_(std::move(stackTrace)),
      command_(command) {
    const float squared = color.r * color.r + color.g * color.g + color.b * color.b + color.a * color.a;
    // A colour with all four components about zero counts as not given. Opaque black has an alpha
    // of 1 and is kept.
    if (squared < 9.9999994e-11f) {
        ApplyColorByType();
    }
}

void LogEntry::ApplyColorByType() {
    constexpr Engine::UI::Color red(1.0f, 0.1544118f, 0.1544118f, 1.0f);
    // The command flag wins over the log type, so a command entry is green even when logged as an
    // error.
    if (command_) {
        color_ = Engine::UI::Color(0.0f, 1.0f, 0.0f, 1.0f);
        return;
    }
    switch (type_) {
        case Engine::LogType::Error:
        case Engine::LogType::Exception:
            color_ = red;
            break;
        case Engine::LogType::Warning:
            color_ = Engine::UI::Color(0.8358191f, 0.8823529f, 0.0389273f, 1.0f);
            break;
        default:
            color_ = Engine::UI::Color::White();
            break;
    }
}

std::string LogEntry::ColoredMessage() const {
    return "<color=#" + CMDHelper::ColorToHex(color_) + ">" + message_ + "</color>";
}

std::string LogEntry::ColoredMessageWithTimeStamp() const {
    return "<color=#" + CMDHelper::ColorToHex(color_) + ">[" + postTime_.ToString() + "] " + message_ + "</color>";
}

std::string LogEntry::SerializableMessage() const {
    static const std::regex tag("<.*?>");
    // Strips each shortest run from "<" to the next ">", turning "<b>hi</b>" into "hi". Ordinary
    // text between such signs goes too, so "a < b > c" loses its middle.
    return std::regex_replace(message_, tag, "");
}

std::shared_ptr<LogEntry> LogManager::CreateEntry(Engine::LogType type, std::string message, bool isCommand,
                                                  std::optional<std::string> stackTrace, Engine::UI::Color color) {
    auto entry = std::make_shared<LogEntry>(type, std::move(message), std::move(stackTrace), isCommand, color);
    // Stored before the event is raised, so listeners already find the entry in the list.
    entries_.push_back(entry);
    LogEntryCreatedEvent.Invoke(entry);
    return entry;
}

void LogManager::ClearEntries() {
    entries_.clear();
    LogClearedEvent.Invoke();
}

void LogManager::RemoveEntry(const std::shared_ptr<LogEntry>& entry) {
    // Compares pointers, not contents: an equal-looking entry stays, and an unknown one changes
    // nothing.
    const auto found = std::find(entries_.begin(), entries_.end(), entry);
    if (found != entries_.end()) {
        entries_.erase(found);
    }
}

std::string CMDHelper::GetHTMLToSendToWebConsole(const LogEntry& entry) {
    // Tries a carriage return with its line feed first, so a Windows line end becomes one break,
    // not two.
    static const std::regex lineBreak("\\r\\n?|\\n");
    std::string html = entry.ColoredMessageWithTimeStamp();
    if (entry.Type() == Engine::LogType::Error || entry.Type() == Engine::LogType::Exception) {
        html += "<br>";
        if (entry.StackTrace()) {
            html += std::regex_replace(*entry.StackTrace(), lineBreak, "<br>");
        }
    }
    return html + "<br>";
}

}  // namespace Vesk::VeskConsole
