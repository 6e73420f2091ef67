#pragma once
// The game's entries in the debug console, for development builds: the life and coin
// cheats, the identity manager's command and button, the audio library's debug toggles,
// the console's own commands, and, while a level runs, the game manager's survey command.
// The console holds its owners by address, so this object keeps them alive and takes
// their entries out again when it goes.
//
//   // in the composition root, development builds only:
//   gameConsole_ = Console::GameConsoleEntries::Register(*rootContainer);
//   // when the game state starts and ends:
//   Console::GameConsoleEntries::AddLevelCommands(gameManager);
//   Console::GameConsoleEntries::RemoveLevelCommands(gameManager);
#include <memory>

#include "Engine/Behaviour.hpp"

namespace Di {
class Container;
}
namespace Pemble::Shared {
class LivesConsoleCommand;
}
namespace Vesk::Pemble::Shared {
class CurrencyConsoleCommands;
class IdentityManager;
}  // namespace Vesk::Pemble::Shared
namespace Vaula {
class VaulaConsolePage;
class VaulaVeskConsole;
}  // namespace Vaula

namespace Pemble::Tiles {
class GameManager;
}

namespace Pemble::Tiles::Console {

struct GameConsoleOwners {
    std::shared_ptr<::Pemble::Shared::LivesConsoleCommand> lives;
    std::shared_ptr<Vesk::Pemble::Shared::CurrencyConsoleCommands> currency;
    // Absent with the identity stand-in, which declares nothing.
    std::shared_ptr<Vesk::Pemble::Shared::IdentityManager> identity;
};

class GameConsoleEntries {
public:
    // Registers the owners' entries; an owner the console refuses (a clash) is logged and
    // left out, the others still register.
    explicit GameConsoleEntries(GameConsoleOwners owners);
    ~GameConsoleEntries();
    GameConsoleEntries(const GameConsoleEntries&) = delete;
    GameConsoleEntries& operator=(const GameConsoleEntries&) = delete;

    // The owners as the game's root container binds them.
    static std::unique_ptr<GameConsoleEntries> Register(Di::Container& rootContainer);

    // The survey command and button of the running level; they leave the console with the
    // game manager's object at the latest.
    static void AddLevelCommands(GameManager& gameManager);
    static void RemoveLevelCommands(GameManager& gameManager);

private:
    GameConsoleOwners owners_;
    std::unique_ptr<Vaula::VaulaVeskConsole> audioFlags_;
    std::unique_ptr<Vaula::VaulaConsolePage> audioPage_;
};

// Takes the game manager's entries out of the console when its object is destroyed.
class LevelConsoleEntriesGuard final : public Engine::Behaviour {
public:
    bool Armed() const noexcept { return armed_; }
    void Disarm() noexcept { armed_ = false; }
    void OnDestroy() override;

private:
    bool armed_ = true;
};

}  // namespace Pemble::Tiles::Console
