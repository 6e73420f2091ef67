#pragma once
// The console's command registry: the commands found on each registered type, their
// shortcut keys, and lookup by name.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/KeyCode.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/FuzzyMatching.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

enum class AutoCompleteMethod { Contains = 0, FuzzyMatching = 1 };

// One completion candidate with its matched [start, end) ranges; higher scores are better.
struct AutoCompleteResult {
    MatchRanges matchPositions;
    std::string command;
    int score = 0;
    friend bool operator==(const AutoCompleteResult&, const AutoCompleteResult&) = default;
};

class CommandsManager {
public:
    CommandsManager() = default;

    // A copy of every registered command, type by type in registration order.
    std::vector<std::shared_ptr<CMDCommand>> Commands() const { return mCommandsList; }

    // Registers the commands of the type on the owner. Everything is checked before
    // anything is stored, so a refused registration leaves the registry as it was:
    //   - the type already registered: "The commands for the type: {0} is already added";
    //   - a shortcut key taken: "Error adding command: ${0}. A command was already defined
    //     with shortcut: {1}." (the command's description, the key's name);
    //   - a command name already present (exact case): "Duplicated command detected. The
    //     command <name> is already added".
    void AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase = false);

    template <typename T>
    void AddCommandsFromObject(T* owner, bool includeBase = false) {
        AddCommandsFromObject(MakeObjectRef(owner), ConsoleTypes::Of<T>(), includeBase);
    }

    // Forgets the type's commands and their shortcut keys; nothing when it is not registered.
    void RemoveCommandsFromType(const TypeDescriptor& type);

    template <typename T>
    void RemoveCommandsFromType() {
        RemoveCommandsFromType(ConsoleTypes::Of<T>());
    }

    void RemoveAllCommands();

    // The first command whose name, trimmed, equals name ignoring case; null when none.
    std::shared_ptr<CMDCommand> FindCommand(std::string_view name) const;

    // The command registered for a shortcut key; null when none.
    std::shared_ptr<CMDCommand> FindByShortcut(Engine::KeyCode key) const;

    // Completions of the word being typed (the last word of the input, split at spaces),
    // best first, equal scores in option order. Fuzzy matching only for words of at most 32
    // characters; containment otherwise. An empty input answers none.
    std::vector<AutoCompleteResult> GetAvailableAutoCompletes(AutoCompleteMethod method,
                                                              const std::string& userInput) const;
    // One word: the names of the listed commands, sorted; more: the options of the command
    // named by the first word for the word being typed.
    std::vector<std::string> GetOptions(const std::vector<std::string>& args) const;
    // An empty typed word matches with score 0 and no ranges.
    static std::optional<AutoCompleteResult> GetMatch(AutoCompleteMethod method, const std::string& str,
                                                      const std::string& userInput);

    // The alias name for an alias, else the method's name.
    static std::string GetCommandName(const CMDCommand& command);

private:
    using TypeCommands = std::pair<std::type_index, std::vector<std::shared_ptr<CMDCommand>>>;

    void RebuildList();
    bool IsRegistered(std::type_index type) const;

    std::vector<std::shared_ptr<CMDCommand>> mCommandsList;
    std::map<Engine::KeyCode, std::shared_ptr<CMDCommand>> mCommandsByShortcut;
    // In registration order, as the list is rebuilt type by type.
    std::vector<TypeCommands> mCommandsByType;
};

}  // namespace Vesk::VeskConsole
