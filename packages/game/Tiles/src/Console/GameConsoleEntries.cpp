/*
 * Connects the developer console with the objects whose commands it offers. Register resolves the
 * owners from the root container, the constructor adds their commands together with the default
 * and audio ones, and the destructor removes them by type. Level commands come and go separately
 * through AddLevelCommands and RemoveLevelCommands. A guard component on the game manager's object
 * marks them as added and removes them if that object is destroyed first.
 */
#include "Pemble/Tiles/Console/GameConsoleEntries.hpp"

#include <exception>

#include "Di/Container.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Vaula/Components/VaulaVeskConsole.hpp"
#include "Vaula/Console/VaulaConsolePage.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"

namespace Pemble::Tiles::Console {

namespace {

using Vesk::VeskConsole::CMD;

// A refused registration leaves the console as it was; the game goes on without it.
template <typename T>
void AddOwner(T* owner) {
    if (owner == nullptr) {
        return;
    }
    try {
        CMD::Instance().AddCommandsFromObject(owner);
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

}  // namespace

// Members are initialised in declaration order, so audioFlags_ must stay declared before
// audioPage_, which dereferences it.
GameConsoleEntries::GameConsoleEntries(GameConsoleOwners owners)
    : owners_(std::move(owners)),
      audioFlags_(std::make_unique<Vaula::VaulaVeskConsole>()),
      audioPage_(std::make_unique<Vaula::VaulaConsolePage>(*audioFlags_)) {
    try {
        CMD::Instance().AddStaticCommands<Vesk::VeskConsole::CMDDefaultCommands>();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
    AddOwner(owners_.lives.get());
    AddOwner(owners_.currency.get());
    AddOwner(owners_.identity.get());
    AddOwner(audioPage_.get());
}

// The body runs before the members are destroyed, so the commands go while the owners held here
// still exist.
GameConsoleEntries::~GameConsoleEntries() {
    CMD& console = CMD::Instance();
    console.RemoveCommandsFromType<Vaula::VaulaConsolePage>();
    console.RemoveCommandsFromType<Vesk::Pemble::Shared::IdentityManager>();
    console.RemoveCommandsFromType<Vesk::Pemble::Shared::CurrencyConsoleCommands>();
    console.RemoveCommandsFromType<::Pemble::Shared::LivesConsoleCommand>();
    console.RemoveCommandsFromType<Vesk::VeskConsole::CMDDefaultCommands>();
}

std::unique_ptr<GameConsoleEntries> GameConsoleEntries::Register(Di::Container& rootContainer) {
    GameConsoleOwners owners;
    owners.lives = rootContainer.Resolve<::Pemble::Shared::LivesConsoleCommand>();
    owners.currency = rootContainer.Resolve<Vesk::Pemble::Shared::CurrencyConsoleCommands>();
    // The cast gives null when the resolved service is of another class; AddOwner then skips it.
    owners.identity = std::dynamic_pointer_cast<Vesk::Pemble::Shared::IdentityManager>(
        rootContainer.Resolve<Vesk::Pemble::Shared::IIdentityManager>());
    return std::make_unique<GameConsoleEntries>(std::move(owners));
}

void GameConsoleEntries::AddLevelCommands(GameManager& gameManager) {
    Engine::GameObject& object = gameManager.gameObject();
    for (const LevelConsoleEntriesGuard* guard : object.GetComponents<LevelConsoleEntriesGuard>()) {
        // An armed guard means the entries are already there, so a repeated call adds nothing. A
        // disarmed one is only waiting for its destruction and does not count.
        if (guard->Armed()) {
            return;
        }
    }
    AddOwner(&gameManager);
    object.AddComponent<LevelConsoleEntriesGuard>();
}

void GameConsoleEntries::RemoveLevelCommands(GameManager& gameManager) {
    CMD::Instance().RemoveCommandsFromType<GameManager>();
    for (LevelConsoleEntriesGuard* guard : gameManager.gameObject().GetComponents<LevelConsoleEntriesGuard>()) {
        // Disarmed first: its destruction ends with the frame, after a new level may
        // already have added its entries.
        guard->Disarm();
        Engine::Object::Destroy(*guard);
    }
}

// Covers an object destroyed without RemoveLevelCommands. Removal goes by type, not by instance,
// so a disarmed guard must do nothing here or it would take a newer level's entries.
void LevelConsoleEntriesGuard::OnDestroy() {
    if (armed_) {
        CMD::Instance().RemoveCommandsFromType<GameManager>();
    }
}

}  // namespace Pemble::Tiles::Console
