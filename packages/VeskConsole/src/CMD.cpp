/*
 * Keeps one shared CMD object, built on first use, and passes command registration and removal on
 * to its CommandsManager, which AddCommandsFromObject creates if there is none yet. Removing
 * commands while there is no manager does nothing. ExecuteCommand, AutoCompleteCommand and
 * IsContextActive ignore their arguments and return an empty value, no completion and false.
 */
#include "Vesk/VeskConsole/Console/CMD.hpp"

#include "Engine/Application.hpp"

namespace Vesk::VeskConsole {

namespace {

std::unique_ptr<CMD>& Singleton() {
    static std::unique_ptr<CMD> instance;
    return instance;
}

}  // namespace

CMD& CMD::Instance() {
    std::unique_ptr<CMD>& instance = Singleton();
    if (!instance) {
        instance = std::make_unique<CMD>();
    }
    return *instance;
}

// Replaces an existing object and destroys it, so a reference taken earlier from Instance must not
// be used after this call.
void CMD::InitializeOnLoad() { Singleton() = std::make_unique<CMD>(); }

void CMD::ResetForTests() { Singleton().reset(); }

void CMD::Init() {
    if (Engine::Application::isPlaying() && !initialized_ && !initializing_) {
        initialized_ = true;
        initializing_ = false;
    }
}

void CMD::AddCommandsFromObject(const ObjectRef& owner, const TypeDescriptor& type, bool includeBase) {
    if (!commandsManager_) {
        commandsManager_ = std::make_unique<CommandsManager>();
    }
    commandsManager_->AddCommandsFromObject(owner, type, includeBase);
}

void CMD::RemoveCommandsFromType(const TypeDescriptor& type) {
    if (commandsManager_) {
        commandsManager_->RemoveCommandsFromType(type);
    }
}

void CMD::RemoveAllCommands() {
    if (commandsManager_) {
        commandsManager_->RemoveAllCommands();
    }
}

std::any CMD::ExecuteCommand(std::string_view /*commandLine*/) { return {}; }

std::optional<std::string> CMD::AutoCompleteCommand(std::string_view /*userInput*/) { return std::nullopt; }

bool CMD::IsContextActive(std::string_view /*context*/) const { return false; }

}  // namespace Vesk::VeskConsole
