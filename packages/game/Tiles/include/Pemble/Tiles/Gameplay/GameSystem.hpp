#pragma once
// GameSystem: the simulation of one level. It owns the pieces in play (pile and tray),
// spawns them, runs the level timer, the time freeze, the streak, the hunter and fever
// timers, collects a tapped piece into the tray, takes pieces out of play, decides the
// win and the two losses and counts what was destroyed. A plain object, not a component.
//
// Per level: Init (a fresh goal keeper), LoadLevel, then UpdateTimer once a frame while
// the level is played. Events are raised synchronously on the caller's stack.
//
// Once-only rules that keep a level's counts right:
//  - a view is taken out of play once: a second Remove of it (a late removal, two
//    blasts reaching one piece) counts nothing and checks nothing;
//  - the level ends once: after OnGameEnd was raised, further signals do nothing, until
//    the level is loaded again or a loss is bought out of (ResumeAfterLoss); the one
//    exception is a win after a loss, raised so that a level whose goals are met is won.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Ref.hpp"
#include "Engine/Rigidbody.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Tiles/Gameplay/EndGameCondition.hpp"
#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Gameplay/GoalKeeper.hpp"
#include "Pemble/Tiles/Gameplay/LevelConfig.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/Util/ServiceRef.hpp"
#include "Pemble/Tiles/View/PieceModelCollection.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"
#include "Runtime/Event.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Pemble::Tiles {

class Board;
class UIManager;

class GameSystem {
public:
    using TimeProviderPtr = std::shared_ptr<const Vesk::Pemble::Shared::ITimeProvider>;

    // What the game root's container injects.
    GameSystem(PieceModelCollectionPtr pieceModelCollection, StreakConfigPtr streakConfig, TimeProviderPtr timeProvider,
               PieceSoundCollectionPtr pieceSoundCollection);
    ~GameSystem();
    // Held weakly by the views, which may outlive the game system (a booster's routine).
    std::weak_ptr<GameSystem* const> Lifetime() const noexcept { return lifetime_; }
    GameSystem(const GameSystem&) = delete;
    GameSystem& operator=(const GameSystem&) = delete;

    Runtime::Event<EndGameCondition> OnGameEnd;
    Runtime::Event<Tag> OnPieceAdded;    // a piece entered the tray
    Runtime::Event<Tag> OnPieceRemoved;  // a piece left the tray back to the pile

    // The tray; the level controller sets it.
    void SetBoard(Board* board);
    Board* GetBoard() const noexcept;

    // --- Set-up and level ---
    void Init(GameplayConfigPtr gameplayConfig, UIManager* uiManager, Vaula::IVaulaAudioService* audioService,
              BoosterVoiceOverSoundCollectionPtr boosterSoundCollection);
    void LoadLevel(std::shared_ptr<const LevelConfig> level);
    // Drops every subscriber of the three events, forgets the voice-over times, removes
    // every piece from the scene (OnRemove) and empties the list.
    void Teardown();
    void Reload();
    void Pause(bool pause) noexcept { pause_ = pause; }
    bool IsPaused() const noexcept { return pause_; }
    // The per-frame step.
    void UpdateTimer();

    // Whether OnGameEnd was raised for the level being played, and with what.
    bool HasLevelEnded() const noexcept { return endCondition_.has_value(); }
    std::optional<EndGameCondition> EndCondition() const noexcept { return endCondition_; }
    // After a loss the player bought out of (more time, a cleared tray), the level goes
    // on and may end again. A win is final.
    void ResumeAfterLoss() noexcept;

    // --- Pieces ---
    PieceView& SpawnPieceByTag(Tag tag, const Engine::Vector3& position);
    void TryCollectPiece(PieceView& view);
    void AddToBoard(PieceView& view);
    void FeverCollect(PieceView& view);
    // Takes a piece out of play: goal update, win check and count (once per view).
    void Remove(PieceView& view);
    // Out of the lists only: no goal update, no win check, no count.
    void RemoveOnly(PieceView& view);
    void ClearBoardAndRespawn();
    std::vector<PieceView*> GetPieceViewsByTag(std::int32_t tag, bool ignoreBoard) const;
    std::vector<PieceView*> GetTargetableViewsByTag(std::int32_t tag, bool ignoreBoard) const;
    // How many pieces of exactly this kind are in play (no list is built).
    int CountPieceViewsByTag(std::int32_t tag) const noexcept;
    std::vector<std::int32_t> GetPieceTags() const;
    bool TryGetPieceViewById(std::int32_t id, PieceView*& view) const;
    void AddUntargetablePiece(std::int32_t id);
    bool IsTargetablePiece(std::int32_t id) const;
    std::int32_t GetDestroyedCount(Tag tag) const;
    void CheckBoardForRemainders();
    void AddToGoal(Tag tag);
    void AddSpawnForce(Engine::Rigidbody& body);

    // --- Timers and modes ---
    void AddTime(float seconds);
    void FreezeTime(float seconds);
    void ActivateHunter(float seconds, std::int32_t targetCount);
    bool IsHunted(std::int32_t id) const;
    void RemoveHuntedId(std::int32_t id);
    void FeverTime(float seconds, PieceView& feverView);
    void UpdateFeverCollectCount() noexcept { ++feverCollectCount_; }
    void IncrementStreakTier();
    void OnMatchMade() { IncrementStreakTier(); }
    void ResetStreakTimer();
    void AddPauseStreakTimer(bool pause);
    void TriggerVoiceOverSound(Tag tag);
    void PlayFeverTimeVoiceOver();

    // --- State ---
    int ViewsCount() const noexcept { return static_cast<int>(views_.size()); }
    const std::vector<Engine::Ref<PieceView>>& Views() const noexcept { return views_; }
    GoalKeeper& GetGoalKeeper() noexcept { return *goalKeeper_; }
    const GoalKeeper& GetGoalKeeper() const noexcept { return *goalKeeper_; }
    void SetGoalKeeper(std::shared_ptr<GoalKeeper> goalKeeper) { goalKeeper_ = std::move(goalKeeper); }
    const std::shared_ptr<const LevelConfig>& CurrentLevel() const noexcept { return currLevelConfig_; }
    const PieceSoundCollectionPtr& GetPieceSoundCollection() const noexcept { return pieceSoundCollection_; }
    const GameplayConfigPtr& GetGameplayConfig() const noexcept { return gameplayConfig_; }
    float Timer() const noexcept { return timer_; }
    bool IsTimeFrozen() const noexcept { return timeFreeze_; }
    float FreezeTimer() const noexcept { return freezeTimer_; }
    bool hunterActive = false;
    float HunterTimer() const noexcept { return hunterTimer_; }
    const std::vector<std::int32_t>& HuntedIds() const noexcept { return huntedIds_; }
    bool IsFeverActive() const noexcept { return feverActive_; }
    float FeverTimer() const noexcept { return feverTimer_; }
    std::int32_t FeverCollectCount() const noexcept { return feverCollectCount_; }
    std::int32_t CurrentTier() const noexcept { return currentTier_; }
    std::int32_t MaxTier() const noexcept { return maxTier_; }
    bool IsStreakActive() const noexcept { return streakActive_; }
    float StreakTimer() const noexcept { return streakTimer_; }
    std::int32_t StreakTimerPaused() const noexcept { return streakTimerPaused_; }

private:
    void RaiseGameEnd(EndGameCondition condition);
    void ResetStreak();
    void SetHunterTargets();
    void ResetHunter();
    void UpdateFreeze(float deltaTime, bool& frozen);
    void UpdateFeverTime(float deltaTime);
    Engine::Vector3 DrawSpawnPosition(Tag tag, int heightIndex) const;
    void TriggerNumbered(std::int32_t id) const;
    UIManager* Hud() const noexcept { return uiManager_.Get(); }
    bool InPlay(const PieceView& view) const;

    // Booster kind -> whole seconds at which its voice-over last played.
    TagTable<std::int64_t> lastPlayedSound_;
    BoosterVoiceOverSoundCollectionPtr boosterSoundCollection_;
    bool hasCollectedAnyPieceDuringFever_ = false;
    std::shared_ptr<const LevelConfig> currLevelConfig_;
    std::vector<Engine::Ref<PieceView>> views_;
    std::vector<std::int32_t> untargetableViews_;
    Engine::Ref<Board> board_;
    std::shared_ptr<GoalKeeper> goalKeeper_;
    float timer_ = 0.0f;
    PieceModelCollectionPtr pieceModelCollection_;
    StreakConfigPtr streakConfig_;
    PieceSoundCollectionPtr pieceSoundCollection_;
    GameplayConfigPtr gameplayConfig_;
    Engine::Ref<UIManager> uiManager_;
    ServiceRef<Vaula::IVaulaAudioService> audioService_;
    TimeProviderPtr timeProvider_;
    TagTable<std::int32_t> destroyedViews_;
    bool pause_ = false;
    float freezeTimer_ = 0.0f;
    bool timeFreeze_ = false;
    float hunterTimer_ = 0.0f;
    std::int32_t hunterTargetCount_ = 0;
    std::vector<std::int32_t> huntedIds_;
    bool feverActive_ = false;
    float feverTimer_ = 0.0f;
    Engine::Ref<PieceView> feverBoosterView_;
    std::int32_t feverCollectCount_ = 0;
    bool isStreakEnabled_ = true;
    const StreakTier* streakTier_ = nullptr;
    std::int32_t currentTier_ = -1;
    float streakTimer_ = 0.0f;
    bool streakActive_ = false;
    std::int32_t streakTimerPaused_ = 0;
    std::int32_t maxTier_ = -1;
    std::optional<EndGameCondition> endCondition_;
    std::shared_ptr<GameSystem* const> lifetime_ = std::make_shared<GameSystem* const>(this);
};

}  // namespace Pemble::Tiles
