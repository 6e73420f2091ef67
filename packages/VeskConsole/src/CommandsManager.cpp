/*
 * Registers commands per type and keeps three views of them: by type in registration order, by
 * shortcut key, and one flat list rebuilt from the first. Adding works on local copies until its
 * checks have passed, so a rejected type leaves the three views as they were. Lookups by name walk
 * the flat list, so registration order decides between equal matches.
 */
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"

#include <algorithm>
#include <set>

#include "Runtime/Format.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Helpers/CMDHelper.hpp"

namespace Vesk::VeskConsole {

// Registration is keyed by type alone: a second owner of an already registered type is refused,
// even if it is a different object.
void CommandsManager::AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase) {
    if (IsRegistered(type.Type())) {
        throw Runtime::Exception(Runtime::Format("The commands for the type: {0} is already added", type.Name()));
    }
    std::vector<std::shared_ptr<CMDCommand>> commands = CMDHelper::FindCommands(owner, type, includeBase);

    // Shortcut keys: taken ones, and ones the new commands would take twice.
    std::map<Engine::KeyCode, std::shared_ptr<CMDCommand>> shortcuts = mCommandsByShortcut;
    // The map starts as a copy of the registered shortcuts, so one failed insertion catches both a
    // key taken earlier and a key used twice in this batch. Commands without a shortcut are left
    // out, as they would all collide on None.
    for (const std::shared_ptr<CMDCommand>& command : commands) {
        if (command->Shortcut == Engine::KeyCode::None) {
            continue;
        }
        if (!shortcuts.try_emplace(command->Shortcut, command).second) {
            throw Runtime::Exception(Runtime::Format(
                "Error adding command: ${0}. A command was already defined with shortcut: {1}.", command->Description,
                std::string(Engine::KeyCodeName(command->Shortcut))));
        }
    }

    // Names, exact case, across every registered command and the new ones in list order.
    std::set<std::string> names;
    // Two commands that both lack an alias and a method have the empty name and count as
    // duplicates too.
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

    mCommandsByShortcut = std::move(shortcuts);
    mCommandsByType.emplace_back(type.Type(), std::move(commands));
    RebuildList();
}

void CommandsManager::RemoveCommandsFromType(const TypeDescriptor& type) {
    // A type that was never registered is ignored.
    const auto entry = std::find_if(mCommandsByType.begin(), mCommandsByType.end(),
                                    [&type](const TypeCommands& registered) { return registered.first == type.Type(); });
    if (entry == mCommandsByType.end()) {
        return;
    }
    for (const std::shared_ptr<CMDCommand>& command : entry->second) {
        const auto shortcut = mCommandsByShortcut.find(command->Shortcut);
        // The entry is erased only if it still points at this very command, so another command's
        // shortcut survives.
        if (shortcut != mCommandsByShortcut.end() && shortcut->second == command) {
            mCommandsByShortcut.erase(shortcut);
        }
    }
    mCommandsByType.erase(entry);
    RebuildList();
}

void CommandsManager::RemoveAllCommands() {
    mCommandsByType.clear();
    mCommandsByShortcut.clear();
    mCommandsList.clear();
}

// Stored names are trimmed and compared without case, while registration compares them exactly.
// "Run" and "run" can therefore both be registered, and a search for "RUN" returns whichever comes
// first in the list. The name passed in is not trimmed here.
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

std::string CommandsManager::GetCommandName(const CMDCommand& command) {
    if (const auto* const alias = dynamic_cast<const CMDCommandAlias*>(&command)) {
        return alias->AliasName;
    }
    const MethodInfo* const method = command.GetMethodInfo();
    return method != nullptr ? method->name : std::string();
}

// Must run after each change to mCommandsByType, since name checks and lookups read only the flat
// list.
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
