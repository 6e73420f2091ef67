#pragma once
// GameManager: the level controller, the component of the game scene that runs one level
// from its start to its end. It picks the level from the progression, sets up the game
// system, the HUD and the touch input, drives input and timer once a frame, and answers
// the level's end: a win pays coins and gives the life back, a loss pauses the level
// behind the end-of-game offer, a declined offer leads to the lose popup (try again or
// leave), and the settings button pauses the level behind the settings popup. It sends
// the game-start and game-end tracking events on the bus and leaves for the meta screen
// through the application state machine.
//
//   manager.Inject(services);   // creates the game system; the camera height adjustment
//   manager.FirstSetup();       // when the game state is entered
//   ...                         // frames
//   manager.Teardown();         // when it is left
//
// The level ends once, except that a level whose goals are met is won: a loss ends it
// only while it is being played (Playing), and a win also after the offer was declined
// (Lose), so a second win signal in one level never pays coins, gives a life or tracks
// again. A win reached behind the end-of-game offer or the lose popup still wins: the
// popup closes (the offer unpaid), and a grant bought just before stops. The win saves
// the life, the coins with a receipt naming the level, then the completed progression;
// CompletePaidLevel finishes the last step at start-up when a run ended between them.
// The receipt is the win's commit point: the progression is completed only once the
// receipt is on disk, so a save that fails (a full disk) keeps the level to play and its
// reward together in memory.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Camera.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/Math.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Shared/Root/GameRoundIdGenerator.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/IConsoleCommandService.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/IInventoryUpdater.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/EndGameCondition.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Input/InputHandler.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/UI/Popups/GameLinks.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Pemble/Tiles/UI/UIManager.hpp"
#include "Pemble/Tiles/View/PieceModelCollection.hpp"
#include "Runtime/TypeName.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

// Sent as JSON with the game-start event.
struct GameStartEventExtraInfo {
    float timeInit = 0.0f;               // the level's time
    std::int32_t totalInitialGoals = 0;  // the sum of the goals' amounts
    std::int32_t distinctGoals = 0;      // the number of goal entries
    std::string ToJson() const;
};

// The level's goals, sent as JSON with the level-configuration event.
struct GameStartEventGoals {
    std::vector<LevelGoal> Goals;
    std::string ToJson() const;
};

// Sent as JSON with the game-end event. The names are the tracking's; some values are
// not what the names say, kept so for the reports built on them: timeLeft is the level's
// time minus the wall-clock seconds since the start, totalGoalsLeft the number of goal
// entries, rewardCoins 20 for any win (also when the cap paid less).
struct GameEndEventExtraInfo {
    float timeLeft = 0.0f;
    std::int32_t piecesLeftOnBoard = 0;
    std::int32_t piecesLeftOnQueue = 0;
    std::int32_t totalGoalsLeft = 0;
    std::int32_t maxStreak = 0;
    std::int32_t colorBombs = 0;
    std::int32_t miniColorBombs = 0;
    std::int32_t midColorBombs = 0;
    std::int32_t egpUsed = 0;
    std::int32_t coinsUsed = 0;
    std::int32_t rewardCoins = 0;
    std::int32_t endCoins = 0;
    std::int32_t feverCollectCount = 0;
    std::string ToJson() const;
};

class GameManager : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Setup = 0, Playing = 1, Idle = 2, Won = 3, Lose = 4, End = 5 };
    using ItemType = Vesk::Constants::QuorrelItemType;

    // The levels past which the survey is offered (index 49: the fiftieth level), and the
    // stored setting that remembers it was.
    static constexpr std::int32_t SurveyLevelId = 49;
    static constexpr const char* ShowedSurveyPopupKey = "ShowedSurveyPopup";
    // Game-end reasons of the tracking.
    static constexpr std::int32_t ReasonWon = 0;
    static constexpr std::int32_t ReasonQuit = 1;
    static constexpr std::int32_t ReasonOutOfTime = 4;
    static constexpr std::int32_t ReasonOutOfSpace = 6;
    // The inventory receipt of a level's win reward; its id is the progression level.
    static constexpr const char* WinRewardName = "LevelWin";

    // What the game root's container provides.
    struct Services {
        std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService;
        std::shared_ptr<Shared::IConsoleCommandService> consoleCommandService;
        Engine::Ref<LevelManager> levelManager;
        GameplayConfigPtr gameplayConfig;
        std::shared_ptr<Shared::IEventService> eventService;
        std::shared_ptr<PopupManager> popupManager;
        std::shared_ptr<Vesk::Pemble::Shared::ITimeProvider> timeProvider;
        std::shared_ptr<Vesk::Pemble::Shared::IIdentityManager> identityManager;
        std::shared_ptr<Vesk::Pemble::Shared::GameRoundIdGenerator> gameRoundIdGenerator;
        std::shared_ptr<Shared::IAppStateMachine> stateMachine;
        std::shared_ptr<Shared::ILifeService> lifeService;
        std::shared_ptr<Shared::IInventoryUpdater<ItemType>> inventoryUpdater;
        std::shared_ptr<Shared::IInventoryProvider<ItemType>> inventoryProvider;
        Engine::Ref<Engine::Camera> camera;
        std::shared_ptr<Vaula::IVaulaAudioService> audioService;
        // What the game system is made with.
        PieceModelCollectionPtr pieceModelCollection;
        StreakConfigPtr streakConfig;
        PieceSoundCollectionPtr pieceSoundCollection;
        // The survey page and the support mail (settings).
        GameLinks links;
    };

    // --- Set in the scene ---
    // The screen shape the camera height was tuned for.
    Engine::Vector2 referenceResolution{720.0f, 1280.0f};
    Engine::Ref<UIManager> uiManager;
    Engine::Ref<Board> board;
    Engine::LayerMask inputLayerMask = Engine::LayerMask::AllLayers;
    BoosterVoiceOverSoundCollectionPtr boosterSoundCollection;
    // The development keys' setting for every level's touch input; none keeps the
    // input's default (on only in a development build).
    std::optional<bool> developmentKeys;

    GameManager();
    ~GameManager() override;

    // The creation step: stores the services, creates the game system (given the tray,
    // the tray given the game system and the audio service), then adjusts the camera
    // height to the safe area's shape.
    void Inject(Services services);
    // Resolves the services from the container; the links and the game system's
    // collections are optional bindings there.
    void Inject(Di::Container& container);

    // The game state was entered: egpUsed = 0, the level chosen, Setup.
    void FirstSetup();
    // The game state is left (Quit Level, the B key, the end of a level): a level still
    // open records its quit; the level's popups close.
    void Teardown();
    // Sets up the chosen level (also a retry): game system, level, touch input.
    void Setup();

    void Update() override;

    // The game system's end and the touch input's development keys. A loss acts only while
    // the level is played, a win also behind the lose popup; a value outside the
    // enumeration does nothing.
    void EndGame(EndGameCondition condition);
    // The HUD's settings button.
    void OnSettingsClicked();
    void ShowSurveyPopup();

    static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<GameManager>& type);

    // --- State (tests, tools) ---
    State GetState() const noexcept { return state_; }
    std::int32_t LevelId() const noexcept { return levelId_; }
    std::int64_t LevelDefinitionId() const noexcept { return levelDefinitionId_; }
    std::int64_t GameRoundId() const noexcept { return gameRoundId_; }
    std::int32_t EgpUsed() const noexcept { return egpUsed_; }
    const std::shared_ptr<LevelConfig>& CurrentLevelConfig() const noexcept { return levelConfig_; }
    GameSystem* GetGameSystem() const noexcept { return gameSystem_.get(); }
    InputHandler* GetInputHandler() const noexcept { return inputHandler_.get(); }

private:
    void ChooseLevel();
    void CompleteHeldWin();
    static int DrawPlayableLevel(const std::vector<LevelConfigPtr>& levels);
    void LoadLevel();
    void TrackGameStart();
    void TrackGameEnd(std::int32_t reason);
    bool PayWinReward();
    void OnOfferBought(EndGameCondition condition);
    void Win();
    void Lose(EndGameCondition condition);
    void OnWinContinue();
    void GoToMetaAfterWin();
    void OnSurveyLater();
    void OnSurveyOpen();
    Engine::Routine OpenSurveyRoutine();
    Engine::Routine GrantEgpRoutine(EndGameCondition condition);
    void ShowLosePopup(EndGameCondition condition);
    void OnLoseLeave(PopupId popupId);
    void OnLoseTryAgain(PopupId popupId);
    void FireMeta();
    void SetInputEnabled(bool enabled);
    void SetHudActive(bool active);
    void Trigger(int id) const;
    void Show(PopupId id, std::any args);
    void Hide(PopupId id, bool animate);
    std::int64_t CoinBalance() const;
    std::int64_t CoreUserId() const;
    void AdjustCameraHeight();
    void SubscribeGameSystem();

    Services services_;
    std::unique_ptr<GameSystem> gameSystem_;
    std::unique_ptr<InputHandler> inputHandler_;
    State state_ = State::Setup;
    std::shared_ptr<LevelConfig> levelConfig_;
    std::int32_t levelId_ = 0;
    std::int64_t levelDefinitionId_ = 0;
    std::int64_t gameRoundId_ = 0;
    std::int64_t levelStartTime_ = 0;
    std::int32_t egpUsed_ = 0;
    // The end-of-game offer is shown and not yet answered.
    bool offerOpen_ = false;
    // A won level whose reward could not be saved yet, so its completion waits for it.
    std::optional<std::int32_t> heldWin_;
};

// Start-up: a progression at or behind the last level whose win reward the inventory
// holds (its receipt: a completion that was not saved, or a progression kept aside as
// unreadable) goes on at the level after it, with a warning.
void CompletePaidLevel(Shared::ILevelProgressionService& progression,
                       Shared::IInventoryProvider<GameManager::ItemType>& inventory);

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::GameManager, "Pemble.Tiles.GameManager");
RUNTIME_ENUM_NAMES(Pemble::Tiles::GameManager::State, {Pemble::Tiles::GameManager::State::Setup, "Setup"},
                   {Pemble::Tiles::GameManager::State::Playing, "Playing"},
                   {Pemble::Tiles::GameManager::State::Idle, "Idle"}, {Pemble::Tiles::GameManager::State::Won, "Won"},
                   {Pemble::Tiles::GameManager::State::Lose, "Lose"}, {Pemble::Tiles::GameManager::State::End, "End"});
