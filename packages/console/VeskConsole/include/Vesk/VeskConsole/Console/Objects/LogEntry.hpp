#pragma once
// One line of the console's own log: text (may hold colour tags), severity, colour, time
// and stack trace.
#include <optional>
#include <string>

#include "Engine/Debug.hpp"
#include "Engine/UI/Color.hpp"
#include "Runtime/DateTime.hpp"

namespace Vesk::VeskConsole {

class LogEntry {
public:
    // A colour whose squared channels sum below 9.9999994e-11 counts as "none": the entry
    // then takes the colour of its kind (command echoes green).
    explicit LogEntry(Engine::LogType type = Engine::LogType::Log, std::string message = "",
                      std::optional<std::string> stackTrace = std::nullopt, bool command = false,
                      Engine::UI::Color color = Engine::UI::Color::Clear());

    Engine::LogType Type() const noexcept { return type_; }
    const Runtime::DateTime& PostTime() const noexcept { return postTime_; }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const std::optional<std::string>& StackTrace() const noexcept { return stackTrace_; }
    bool IsCommand() const noexcept { return command_; }
    const Engine::UI::Color& Color() const noexcept { return color_; }

    // "<color=#RRGGBB>" message "</color>".
    std::string ColoredMessage() const;
    // "<color=#RRGGBB>[post time] " message "</color>".
    std::string ColoredMessageWithTimeStamp() const;
    // The message with every tag ("<...>") removed.
    std::string SerializableMessage() const;

private:
    void ApplyColorByType();

    Engine::LogType type_;
    Engine::UI::Color color_;
    Runtime::DateTime postTime_;
    std::string message_;
    std::optional<std::string> stackTrace_;
    bool command_;
};

}  // namespace Vesk::VeskConsole
