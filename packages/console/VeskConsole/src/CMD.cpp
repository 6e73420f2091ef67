/*
 * Runs console commands and owns the registries behind them: commands, widgets and logs, each
 * created on first need. A typed line is trimmed, put in the history, looked up by its first word,
 * converted to typed arguments and invoked; an alias sends its own line through the same path
 * again. Faults of a typed line become console log entries, while ExecuteCMDCommand lets them
 * reach its caller. The enabled flag and the alias depth are file-level state shared by successive
 * instances, and no lock is taken here.
 */
#include "Vesk/VeskConsole/Console/CMD.hpp"

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/Routine.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDStrings.hpp"

namespace Vesk::VeskConsole {

namespace {

std::unique_ptr<CMD>& Singleton() {
    static std::unique_ptr<CMD> instance;
    return instance;
}

// Kept outside the instance, so replacing the singleton in InitializeOnLoad leaves the setting as
// it was. It gates typed lines and completion, but not ExecuteCMDCommand.
bool commandLineEnabled = false;

// Alias command lines may name other aliases; a cycle stops here.
constexpr int MaxAliasDepth = 8;
// Counts the aliases now being expanded. Eight may nest; the ninth finds the depth at 8 and
// returns an empty result.
int aliasDepth = 0;

// A routine is handed back for the caller to deal with, so its value is not printed as text.
bool IsRoutine(const std::any& value) { return value.type() == typeid(ConsoleRoutine); }

}  // namespace

CMD& CMD::Instance() {
    std::unique_ptr<CMD>& instance = Singleton();
    if (!instance) {
        instance = std::make_unique<CMD>();
    }
    return *instance;
}

// Replaces an existing instance together with its managers; references obtained earlier from
// Instance() dangle afterwards.
void CMD::InitializeOnLoad() { Singleton() = std::make_unique<CMD>(); }

void CMD::ResetForTests() {
    Singleton().reset();
    commandLineEnabled = false;
    CMDWidget::SetViewsEnabled(false);
}

CMD::CMD() = default;

void CMD::SetCommandLineEnabled(const bool enabled) noexcept { commandLineEnabled = enabled; }

bool CMD::CommandLineEnabled() noexcept { return commandLineEnabled; }

void CMD::Init() {
    if (Engine::Application::isPlaying() && !initialized_ && !initializing_) {
        initialized_ = true;
        initializing_ = false;
    }
}

CommandsManager& CMD::EnsureCommands() {
    if (!commandsManager_) {
        commandsManager_ = std::make_unique<CommandsManager>();
    }
    return *commandsManager_;
}

CommandWidgetsManager& CMD::EnsureWidgets() {
    if (!commandWidgetsManager_) {
        commandWidgetsManager_ = std::make_unique<CommandWidgetsManager>();
    }
    return *commandWidgetsManager_;
}

LogManager& CMD::Logs() {
    if (!logManager_) {
        logManager_ = std::make_unique<LogManager>();
    }
    return *logManager_;
}

void CMD::AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase) {
    // The command registry checks everything before it stores anything; the widgets are
    // added only once the commands were accepted.
    EnsureCommands().AddCommandsFromObject(owner, type, includeBase);
    EnsureWidgets().AddCommandsWidgetsFromObject(owner, type);
}

// Does not create the managers: one that was never built has nothing to remove.
void CMD::RemoveCommandsFromType(const TypeDescriptor& type) {
    if (commandsManager_) {
        commandsManager_->RemoveCommandsFromType(type);
    }
    if (commandWidgetsManager_) {
        commandWidgetsManager_->RemoveCommandsButtonsFromType(type);
    }
}

void CMD::RemoveAllCommands() {
    if (commandsManager_) {
        commandsManager_->RemoveAllCommands();
    }
}

void CMD::RemoveAllCommandWidgets() {
    CommandWidgetsManager& widgets = EnsureWidgets();
    // The default commands' widgets are added back right after the clearing, with no owner
    // instance, so they survive a full removal.
    widgets.RemoveAllCommandWidgets();
    const TypeDescriptor& defaults = ConsoleTypes::Of<CMDDefaultCommands>();
    widgets.AddCommandsWidgetsFromObject(ObjectRef{nullptr, &defaults}, defaults);
}

void CMD::AddWidgetAlias(const std::string& commandToRun, const std::string& commandPath) {
    EnsureWidgets().AddWidgetAlias(commandToRun, commandPath);
}

void CMD::RemoveWidgetAlias(const std::string& absPath) { EnsureWidgets().RemoveWidgetAlias(absPath); }

void CMD::SetContextActive(const std::string& context, const bool active) {
    EnsureWidgets().SetContextActive(context, active);
}

void CMD::UpdateWidgets() {
    if (commandWidgetsManager_) {
        commandWidgetsManager_->UpdateWidgets();
    }
}

bool CMD::IsContextActive(std::string_view context) const {
    // Until a widgets manager exists, just the empty context counts as active, and then only with
    // the command line enabled. Afterwards the manager alone decides.
    if (!commandWidgetsManager_) {
        return commandLineEnabled && context.empty();
    }
    return commandWidgetsManager_->IsContextActive(std::string(context));
}

std::any CMD::ExecuteCMDCommand(const CMDCommand& command, const bool logResultsInTheConsole) {
    // No arguments are passed and no default values are filled in on this path; that happens in
    // CMDHelper::CastParameters, for typed lines.
    return InternalExecuteCommand(command, CMDHelper::GetCommandName(command), {}, logResultsInTheConsole);
}

std::any CMD::InternalExecuteCommand(const CMDCommand& command, const std::string& commandName,
                                     std::span<const std::any> args, const bool logResultsInTheConsole) {
    // Echoed before the call, so a command that throws still leaves its name in the log.
    Engine::Debug::Log(CMDStrings::Command(commandName, args));
    const MethodInfo* const method = command.GetMethodInfo();
    if (method == nullptr) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    const bool isVoid = method->ReturnsVoid();
    std::any result = method->Invoke(command.ObjectInstance(), args);
    if (isVoid) {
        return {};
    }
    if (!IsRoutine(result) && logResultsInTheConsole) {
        Engine::Debug::Log(ValueTypes::ToText(result));
    }
    return result;
}

void CMD::LogInternalException(const std::exception& error) {
    // Shown in red but with the type Log, so it does not count as an error entry.
    Logs().CreateEntry(Engine::LogType::Log, error.what(), false, std::nullopt, Engine::UI::Color(1, 0, 0, 1));
}

void CMD::Log(const std::string& message) { Logs().CreateEntry(Engine::LogType::Log, message, false); }

void CMD::Warning(const std::string& message) { Logs().CreateEntry(Engine::LogType::Warning, message, false); }

void CMD::Error(const std::string& message) {
    Logs().CreateEntry(Engine::LogType::Error, message, false, std::string());
}

std::any CMD::ExecuteCommand(std::string_view commandLine) { return InternalExecuteCommand(commandLine, true); }

// An empty result can mean a disabled command line, a blank line, an unknown command, a void
// method or a logged fault; callers cannot tell these apart from the return value.
std::any CMD::InternalExecuteCommand(std::string_view commandLine, const bool logResultsInTheConsole) {
    if (!commandLineEnabled) {
        return {};
    }
    const std::string line(Runtime::Trim(commandLine));
    if (line.empty()) {
        return {};
    }
    // Recorded before the lookup, so mistyped and failing lines can be recalled too. Lines run by
    // an alias pass here as well and are recorded after the alias itself.
    commandHistory_.CommandExecuted(line);
    // Only spaces separate words and quotes do not group them: say "a b" gives three words. The
    // line is not blank here, so front() below has a word to return.
    std::vector<std::string> words = Runtime::Split(line, ' ', Runtime::SplitOptions::RemoveEmptyEntries);
    // The shared pointer keeps the command alive during the call, even if the command removes
    // itself from the registry.
    const std::shared_ptr<CMDCommand> command = commandsManager_ ? commandsManager_->FindCommand(words.front()) : nullptr;
    if (!command) {
        LogInternalException(CMDUnkownCommandException(words.front()));
        return {};
    }
    if (const auto* const alias = dynamic_cast<const CMDCommandAlias*>(command.get())) {
        Engine::Debug::Log(CMDStrings::Command(alias->AliasName));
        if (aliasDepth >= MaxAliasDepth) {
            return {};
        }
        ++aliasDepth;
        std::any result;
        try {
            // Only the stored line runs; words typed after the alias name are not passed on.
            result = InternalExecuteCommand(alias->CommandToRun, logResultsInTheConsole);
        } catch (...) {
            // Without this, a throwing alias would leave the depth raised, and after eight of them
            // no alias would expand.
            --aliasDepth;
            throw;
        }
        --aliasDepth;
        return result;
    }
    // Drops the command's name so that word i lines up with parameter i.
    words.erase(words.begin());
    try {
        const std::vector<std::any> args = CMDHelper::CastParameters(line, *command->GetMethodInfo(), words);
        const std::string name = CMDHelper::GetCommandName(*command);
        // The echo goes to the engine log, which the device panel feeds into the console log.
        std::any result = InternalExecuteCommand(*command, name, args, false);
        // The call above was told not to log the result, so it is written once, straight to the
        // console log.
        if (result.has_value() && !IsRoutine(result) && logResultsInTheConsole) {
            Logs().CreateEntry(Engine::LogType::Log, ValueTypes::ToText(result), false);
        }
        return result;
    } catch (const std::exception& error) {
        // A command line typed by hand: its fault is shown, not thrown at the panel.
        LogInternalException(error);
        return {};
    }
}

std::optional<std::string> CMD::AutoCompleteCommand(std::string_view userInput) {
    if (!commandLineEnabled || !commandsManager_) {
        return std::nullopt;
    }
    const std::vector<AutoCompleteResult> results =
        commandsManager_->GetAvailableAutoCompletes(AutoCompleteMethod::FuzzyMatching, std::string(userInput));
    if (results.empty()) {
        return std::nullopt;
    }
    // The first result is the one taken; CompleteCommand combines it with what the user typed.
    return CMDHelper::CompleteCommand(std::string(userInput), results.front().command);
}

}  // namespace Vesk::VeskConsole
