#pragma once
// The debug console's single entry object: the command history, the console log list,
// the command registry and the widget registry.
//
// In this build the console is dormant: the load hook makes the console with its history
// only, and the text-command entry points answer nothing. The registries are made on
// first use by a registration. A development setting (SetCommandLineEnabled) turns the
// text entry points on, as the device panel of console_demo and the tests use them.
#include <any>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/UI/Color.hpp"
#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/CommandHistory.hpp"
#include "Vesk/VeskConsole/Console/CommandWidgetsManager.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"
#include "Vesk/VeskConsole/Console/LogManager.hpp"

namespace Vesk::VeskConsole {

class CMD {
public:
    // The singleton; made on first use and kept for the rest of the run. Never fails.
    static CMD& Instance();

    // The load-time hook: makes a new console and stores it as the singleton, replacing
    // any. The application calls it once before the first scene.
    static void InitializeOnLoad();

    // Drops the singleton (tests).
    static void ResetForTests();

    // Loads the stored history.
    CMD();
    CMD(const CMD&) = delete;
    CMD& operator=(const CMD&) = delete;

    CommandHistory& GetCommandHistory() noexcept { return commandHistory_; }

    // Marks the console initialized once, while the application is playing.
    void Init();
    bool Initialized() const noexcept { return initialized_; }

    // Registers the owner's commands, then its widgets. A refused registration leaves
    // both registries as they were.
    void AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase = false);

    template <typename T>
    void AddCommandsFromObject(T* owner, bool includeBase = false) {
        AddCommandsFromObject(MakeObjectRef(owner), ConsoleTypes::Of<T>(), includeBase);
    }

    // A type's static members only.
    template <typename T>
    void AddStaticCommands() {
        AddCommandsFromObject(ObjectRef{nullptr, &ConsoleTypes::Of<T>()}, ConsoleTypes::Of<T>());
    }

    void RemoveCommandsFromType(const TypeDescriptor& type);

    template <typename T>
    void RemoveCommandsFromType() {
        RemoveCommandsFromType(ConsoleTypes::Of<T>());
    }

    // Commands only; widgets stay.
    void RemoveAllCommands();
    // Widgets, then the built-in widgets again.
    void RemoveAllCommandWidgets();
    void AddWidgetAlias(const std::string& commandToRun, const std::string& commandPath);
    void RemoveWidgetAlias(const std::string& absPath);
    void SetContextActive(const std::string& context, bool active);
    void UpdateWidgets();

    // The registries; null until something was registered.
    const CommandsManager* Commands() const noexcept { return commandsManager_.get(); }
    CommandWidgetsManager* Widgets() noexcept { return commandWidgetsManager_.get(); }
    // The console log list, made on first use.
    LogManager& Logs();

    // Runs a registered command without arguments, as a shortcut key or button does.
    std::any ExecuteCMDCommand(const CMDCommand& command, bool logResultsInTheConsole);
    // Echoes the command to the engine log, runs it, and logs a non-void result that is no
    // routine when asked. The command's own error passes to the caller.
    std::any InternalExecuteCommand(const CMDCommand& command, const std::string& commandName,
                                    std::span<const std::any> args, bool logResultsInTheConsole);

    void LogInternalException(const std::exception& error);
    void Log(const std::string& message);
    void Warning(const std::string& message);
    void Error(const std::string& message);

    // Text entry points. Dormant (they answer nothing) unless the development setting is on;
    // then a command line is split at spaces, its command found and its words converted,
    // and the echo, the result or the error go to the console log.
    std::any ExecuteCommand(std::string_view commandLine);
    std::any InternalExecuteCommand(std::string_view commandLine, bool logResultsInTheConsole = true);
    std::optional<std::string> AutoCompleteCommand(std::string_view userInput);
    bool IsContextActive(std::string_view context) const;

    static void SetCommandLineEnabled(bool enabled) noexcept;
    static bool CommandLineEnabled() noexcept;

    // Raised on user actions in the console's views; nothing raises it in this build.
    Runtime::Event<const std::string&> OnUserAction;

private:
    CommandsManager& EnsureCommands();
    CommandWidgetsManager& EnsureWidgets();

    CommandHistory commandHistory_;
    std::unique_ptr<LogManager> logManager_;
    std::unique_ptr<CommandsManager> commandsManager_;
    std::unique_ptr<CommandWidgetsManager> commandWidgetsManager_;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace Vesk::VeskConsole
