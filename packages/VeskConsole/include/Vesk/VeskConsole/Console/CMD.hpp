#pragma once
// The debug console's single entry object. In this build the console is dormant: the
// text-command entry points answer nothing, and no part of the game registers commands.
// The command registry is made on the first registration.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"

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

    CMD() = default;
    CMD(const CMD&) = delete;
    CMD& operator=(const CMD&) = delete;

    // Marks the console initialized once, while the application is playing.
    void Init();
    bool Initialized() const noexcept { return initialized_; }

    // Registers the owner's commands (see CommandsManager::AddCommandsFromObject).
    void AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase = false);

    template <typename T>
    void AddCommandsFromObject(T* owner, bool includeBase = false) {
        AddCommandsFromObject(MakeObjectRef(owner), ConsoleTypes::Of<T>(), includeBase);
    }

    void RemoveCommandsFromType(const TypeDescriptor& type);

    template <typename T>
    void RemoveCommandsFromType() {
        RemoveCommandsFromType(ConsoleTypes::Of<T>());
    }

    void RemoveAllCommands();

    // The command registry; null until something was registered.
    const CommandsManager* Commands() const noexcept { return commandsManager_.get(); }

    // Text entry points: they answer nothing in this build.
    std::any ExecuteCommand(std::string_view commandLine);
    std::optional<std::string> AutoCompleteCommand(std::string_view userInput);
    bool IsContextActive(std::string_view context) const;

    // Raised on user actions in the console's views; nothing raises it in this build.
    Runtime::Event<const std::string&> OnUserAction;

private:
    std::unique_ptr<CommandsManager> commandsManager_;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace Vesk::VeskConsole
