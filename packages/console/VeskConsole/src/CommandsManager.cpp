/*
 * Registers console commands per owner type and looks them up by name, by shortcut key or by
 * partly typed input. Three members share the state: commands grouped by type, a shortcut map and
 * a flat list rebuilt from the groups. Adding checks everything against copies first, then commits
 * and rebuilds the list that name lookup and completion walk. Completion splits the input into
 * words, collects options for the last one, scores each option and sorts by score.
 */
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"

#include <algorithm>
#include <set>

#include "Runtime/Format.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/AutoCompleteHandler.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

namespace Vesk::VeskConsole {

// Both checks finish before a member changes, so a throw for a taken shortcut or name leaves the
// manager as it was. A type can be added again after RemoveCommandsFromType.
void CommandsManager::AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase) {
    if (IsRegistered(type.Type())) {
        throw Runtime::Exception(Runtime::Format("The commands for the type: {0} is already added", type.Name()));
    }
    std::vector<std::shared_ptr<CMDCommand>> commands = CMDHelper::FindCommands(owner, type, includeBase);

    // Shortcut keys: taken ones, and ones the new commands would take twice.
    std::map<Engine::KeyCode, std::shared_ptr<CMDCommand>> shortcuts = mCommandsByShortcut;
    for (const std::shared_ptr<CMDCommand>& command : commands) {
        // Many commands may have no shortcut, so None must stay out of the map or the second such
        // command would be rejected.
        if (command->Shortcut == Engine::KeyCode::None) {
            continue;
        }
        // try_emplace leaves an existing entry alone and reports false, which catches a clash with
        // a registered command and one within the new batch alike.
        if (!shortcuts.try_emplace(command->Shortcut, command).second) {
            throw Runtime::Exception(Runtime::Format(
                "Error adding command: ${0}. A command was already defined with shortcut: {1}.", command->Description,
                std::string(Engine::KeyCodeName(command->Shortcut))));
        }
    }

    // Names, exact case, across every registered command and the new ones in list order.
    std::set<std::string> names;
    const auto checkName = [&names](const CMDCommand& command) {
        const std::string name = GetCommandName(command);
        if (!names.insert(name).second) {
            throw Runtime::Exception("Duplicated command detected. The command " + name + " is already added");
        }
    };
    for (const std::shared_ptr<CMDCommand>& command : mCommandsList) {
        checkName(*command);
    }
    for (const std::shared_ptr<CMDCommand>& command : commands) {
        checkName(*command);
    }

    // Commit step: the group takes over the commands, and RebuildList has to come last because it
    // reads the groups.
    mCommandsByShortcut = std::move(shortcuts);
    mCommandsByType.emplace_back(type.Type(), std::move(commands));
    RebuildList();
}

void CommandsManager::RemoveCommandsFromType(const TypeDescriptor& type) {
    const auto entry = std::find_if(mCommandsByType.begin(), mCommandsByType.end(),
                                    [&type](const TypeCommands& registered) { return registered.first == type.Type(); });
    if (entry == mCommandsByType.end()) {
        return;
    }
    for (const std::shared_ptr<CMDCommand>& command : entry->second) {
        const auto shortcut = mCommandsByShortcut.find(command->Shortcut);
        // The entry goes only if it points at this very command. A command without a shortcut
        // finds nothing here, as None is not stored.
        if (shortcut != mCommandsByShortcut.end() && shortcut->second == command) {
            mCommandsByShortcut.erase(shortcut);
        }
    }
    // Erasing invalidates the iterator, so the shortcuts in its group have to be released first.
    mCommandsByType.erase(entry);
    RebuildList();
}

void CommandsManager::RemoveAllCommands() {
    mCommandsByType.clear();
    mCommandsByShortcut.clear();
    mCommandsList.clear();
}

// Ignores case and returns the first hit in list order, while registration compares exact case.
// With both "Help" and "help" registered, the one added earlier answers to either spelling. The
// stored name is trimmed but the argument is not, so callers pass it without surrounding spaces.
std::shared_ptr<CMDCommand> CommandsManager::FindCommand(std::string_view name) const {
    for (const std::shared_ptr<CMDCommand>& command : mCommandsList) {
        if (Runtime::EqualsOrdinalIgnoreCase(CMDHelper::Trim(GetCommandName(*command)), name)) {
            return command;
        }
    }
    return nullptr;
}

std::shared_ptr<CMDCommand> CommandsManager::FindByShortcut(Engine::KeyCode key) const {
    const auto entry = mCommandsByShortcut.find(key);
    return entry == mCommandsByShortcut.end() ? nullptr : entry->second;
}

std::vector<AutoCompleteResult> CommandsManager::GetAvailableAutoCompletes(const AutoCompleteMethod method,
                                                                          const std::string& userInput) const {
    if (userInput.empty()) {
        return {};
    }
    const std::vector<std::string> words = Runtime::Split(userInput, ' ');
    // The last word is the one being completed; the words before it just select where the options
    // come from.
    const std::string& typed = words.back();
    // Fuzzy matching records one position per typed character and gives up beyond MAX_MATCHES, so
    // longer words fall back to a substring search.
    const AutoCompleteMethod used =
        method == AutoCompleteMethod::FuzzyMatching && typed.size() <= static_cast<std::size_t>(FuzzyMatching::MAX_MATCHES)
            ? AutoCompleteMethod::FuzzyMatching
            : AutoCompleteMethod::Contains;
    std::vector<AutoCompleteResult> results;
    for (const std::string& option : GetOptions(words)) {
        if (std::optional<AutoCompleteResult> match = GetMatch(used, option, typed)) {
            results.push_back(std::move(*match));
        }
    }
    // Highest score first. The stable sort keeps equal scores in the order GetOptions gave, which
    // is alphabetical for command names.
    std::stable_sort(results.begin(), results.end(),
                     [](const AutoCompleteResult& a, const AutoCompleteResult& b) { return a.score > b.score; });
    return results;
}

std::vector<std::string> CommandsManager::GetOptions(const std::vector<std::string>& args) const {
    if (args.empty()) {
        return {};
    }
    // A single word means the command name itself is still being typed, so the options are the
    // names of commands not hidden in the list.
    if (args.size() == 1) {
        std::vector<std::string> names;
        for (const std::shared_ptr<CMDCommand>& command : mCommandsList) {
            if (!command->IsHiddenInList) {
                names.push_back(GetCommandName(*command));
            }
        }
        std::stable_sort(names.begin(), names.end());
        return names;
    }
    const std::shared_ptr<CMDCommand> command = FindCommand(args.front());
    if (!command || !command->autoCompleteHandler) {
        return {};
    }
    // The handler sees the arguments without the command name: {"give", "sword"} becomes
    // {"sword"}. A handler that returns no value counts as having no options.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    return command->autoCompleteHandler->GetOptions(rest).value_or(std::vector<std::string>{});
}

std::optional<AutoCompleteResult> CommandsManager::GetMatch(const AutoCompleteMethod method, const std::string& str,
                                                            const std::string& userInput) {
    // Nothing typed yet for this word: every option matches with no highlighted range and an equal
    // score.
    if (userInput.empty()) {
        return AutoCompleteResult{{}, str, 0};
    }
    switch (method) {
        case AutoCompleteMethod::FuzzyMatching: {
            FuzzyMatching::MatchResult match = FuzzyMatching::Match(userInput, str);
            if (!match.doesMatch) {
                return std::nullopt;
            }
            return AutoCompleteResult{std::move(match.matches), str, match.score};
        }
        case AutoCompleteMethod::Contains: {
            const std::string haystack = Runtime::ToLowerInvariant(str);
            const std::size_t at = haystack.find(Runtime::ToLowerInvariant(userInput));
            if (at == std::string::npos) {
                return std::nullopt;
            }
            const int start = static_cast<int>(at);
            // The range is half-open and the score is the negated offset, so earlier hits rank
            // higher. Typing "set" against "AppReset" finds offset 5, giving the range 5 to 8 and
            // a score of -5.
            return AutoCompleteResult{{{start, start + static_cast<int>(userInput.size())}}, str, -start};
        }
    }
    throw Runtime::Exception("Invalid method");
}

// An alias is known by its own name, even when it also has a method behind it. A command with
// neither yields an empty name, and the duplicate check then allows just one of those.
std::string CommandsManager::GetCommandName(const CMDCommand& command) {
    if (const auto* const alias = dynamic_cast<const CMDCommandAlias*>(&command)) {
        return alias->AliasName;
    }
    const MethodInfo* const method = command.GetMethodInfo();
    return method != nullptr ? method->name : std::string();
}

// Keeps registration order across types and the given order within a type; FindCommand relies on
// it to decide which of several matches wins. Must run after each change to the groups.
void CommandsManager::RebuildList() {
    mCommandsList.clear();
    for (const TypeCommands& registered : mCommandsByType) {
        mCommandsList.insert(mCommandsList.end(), registered.second.begin(), registered.second.end());
    }
}

bool CommandsManager::IsRegistered(std::type_index type) const {
    return std::any_of(mCommandsByType.begin(), mCommandsByType.end(),
                       [type](const TypeCommands& registered) { return registered.first == type; });
}

}  // namespace Vesk::VeskConsole
