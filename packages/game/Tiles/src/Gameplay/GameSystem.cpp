/*
 * Runs one level of a piece-matching game: it spawns the pieces, sends collected ones to the
 * board, counts them off against the goals and decides when the level is won or lost. Init
 * supplies the services and a fresh goal keeper, LoadLevel then fills views_ and sets the clock,
 * and UpdateTimer advances the countdowns. The piece methods, timers and boosters share views_,
 * the list of pieces in play, and their win and loss conditions meet in RaiseGameEnd. Audio and
 * the HUD are optional; calls to them are skipped when they are absent.
 */
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/Random.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "Pemble/Tiles/UI/UIManager.hpp"
#include "Pemble/Tiles/View/IFeverView.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles {

using Vaula::Common::VaulaEventsEnums;

// The goal keeper is created here as well as in Init because LoadLevel and Remove use it without a
// null check.
GameSystem::GameSystem(PieceModelCollectionPtr pieceModelCollection, StreakConfigPtr streakConfig,
                       TimeProviderPtr timeProvider, PieceSoundCollectionPtr pieceSoundCollection)
    : goalKeeper_(std::make_shared<GoalKeeper>()),
      pieceModelCollection_(std::move(pieceModelCollection)),
      streakConfig_(std::move(streakConfig)),
      pieceSoundCollection_(std::move(pieceSoundCollection)),
      timeProvider_(std::move(timeProvider)) {}

GameSystem::~GameSystem() {
    // Views and the tray may outlive the game system at shut-down: they must not reach it.
    for (const Engine::Ref<PieceView>& view : views_) {
        // The owner is compared first, so a view that has since been bound to another game system
        // keeps its link.
        if (view && view->GetGameSystem() == this) {
            view->ForgetGameSystem();
        }
    }
    if (board_ && board_->GetGameSystem() == this) {
        board_->SetGameSystem(nullptr);
    }
}

void GameSystem::SetBoard(Board* board) { board_ = board; }
Board* GameSystem::GetBoard() const noexcept { return board_.Get(); }

// Must run before LoadLevel: the new goal keeper has no goals from an earlier load. A null config
// is replaced by a default one, while the audio service and UI manager may stay null.
void GameSystem::Init(GameplayConfigPtr gameplayConfig, UIManager* uiManager, Vaula::IVaulaAudioService* audioService,
                      BoosterVoiceOverSoundCollectionPtr boosterSoundCollection) {
    goalKeeper_ = std::make_shared<GoalKeeper>();
    gameplayConfig_ = gameplayConfig ? std::move(gameplayConfig) : std::make_shared<const GameplayConfig>();
    uiManager_ = uiManager;
    audioService_ = audioService;
    boosterSoundCollection_ = std::move(boosterSoundCollection);
}

// The upper height bound cycles with heightIndex instead of growing with the number of pieces:
// index 2 gives a bound of 5, index 5 gives 8, and index 6 is back at 3.
Engine::Vector3 GameSystem::DrawSpawnPosition(const Tag tag, const int heightIndex) const {
    // Draw order y, x, z; a booster's height is fixed and draws nothing.
    const int y = IsBooster(tag) ? 10 : Engine::Random::Range(3, 3 + heightIndex % 6);
    const int x = Engine::Random::Range(-4, 4);
    const int z = Engine::Random::Range(-3, 5);
    return Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Earlier views are only dropped from the list here. Teardown is what calls OnRemove on them,
// which is why Reload runs it first. The null check comes before any change, so a failed call
// leaves the current level as it was.
void GameSystem::LoadLevel(std::shared_ptr<const LevelConfig> level) {
    if (!level) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "level");
    }
    currLevelConfig_ = std::move(level);
    views_.clear();
    untargetableViews_.clear();
    destroyedViews_.Clear();
    lastPlayedSound_.Clear();
    endCondition_.reset();
    for (const auto& [kind, count] : currLevelConfig_->Pieces) {
        // The index restarts for each kind, so every kind begins again at the lowest height bound.
        for (int i = 0; i < count; ++i) {
            SpawnPieceByTag(kind, DrawSpawnPosition(kind, i));
        }
    }
    timer_ = currLevelConfig_->Time;
    goalKeeper_->SetGoals(currLevelConfig_->Goals);
    // This also switches off a fever left over from the previous level, because ResetStreak clears
    // feverActive_.
    ResetStreak();
    // Minus one means that no tier has been reached; the first IncrementStreakTier raises it to 0.
    maxTier_ = -1;
    feverCollectCount_ = 0;
    isStreakEnabled_ = currLevelConfig_->EnableStreak;
}

// Listeners are cleared first, so nothing that OnRemove sets off can reach them through these
// events. Whoever still needs the events has to subscribe again afterwards, also after Reload.
void GameSystem::Teardown() {
    OnGameEnd.Clear();
    OnPieceAdded.Clear();
    OnPieceRemoved.Clear();
    lastPlayedSound_.Clear();
    // The list is moved into a local so that a removal which edits views_ cannot disturb the loop.
    const std::vector<Engine::Ref<PieceView>> inPlay = std::move(views_);
    views_.clear();
    for (const Engine::Ref<PieceView>& view : inPlay) {
        if (view) {
            view->OnRemove();
        }
    }
}

void GameSystem::Reload() {
    const std::shared_ptr<const LevelConfig> level = currLevelConfig_;
    Teardown();
    if (level) {
        LoadLevel(level);
    }
}

// Lifts a loss but leaves a win in place. It adds no time: if the clock is still at or below zero,
// the next UpdateTimer that is neither paused nor frozen raises the loss again, so time has to be
// added as well.
void GameSystem::ResumeAfterLoss() noexcept {
    if (endCondition_ && *endCondition_ != EndGameCondition::Win) {
        endCondition_.reset();
    }
}

// A loss followed by a win notifies listeners twice; a win followed by a loss, or a second loss,
// is ignored. This lets callers report the same condition repeatedly, as UpdateTimer does while
// the clock stays at zero or below.
void GameSystem::RaiseGameEnd(const EndGameCondition condition) {
    // Ended already; but goals met after a loss (the last match landing after the timer,
    // a booster's removal behind the offer) still win: a met level is won.
    const bool winAfterLoss =
        endCondition_ && *endCondition_ != EndGameCondition::Win && condition == EndGameCondition::Win;
    if (endCondition_ && !winAfterLoss) {
        return;
    }
    // Stored before the listeners run, so a listener that calls back in sees the level as ended
    // and can lift a loss with ResumeAfterLoss.
    endCondition_ = condition;
    OnGameEnd.Invoke(condition);
}

void GameSystem::TriggerNumbered(const std::int32_t id) const {
    if (Vaula::IVaulaAudioService* const audio = audioService_.Get()) {
        audio->TriggerEvent(id);
    }
}

// Each call takes off one frame's deltaTime, so a second call in the same frame would make every
// countdown run twice as fast. Pausing stops all of them, whereas a freeze holds only the level
// clock: streak, hunter and fever keep running.
void GameSystem::UpdateTimer() {
    if (pause_) {
        return;
    }
    const float deltaTime = Engine::Time::deltaTime();
    bool frozen = false;
    UpdateFreeze(deltaTime, frozen);
    if (!frozen) {
        timer_ -= deltaTime;
        if (UIManager* const hud = Hud()) {
            hud->SetTimer(timer_);
        }
        if (timer_ <= 0.0f) {
            RaiseGameEnd(EndGameCondition::LoseOutOfTime);
        }
    }
    // ResetStreak leaves streakTier_ pointing at the last tier, so streakActive_ is what tells
    // whether a streak is running. The pointer check covers a streak started without any
    // configured tiers.
    if (isStreakEnabled_ && streakActive_ && streakTimerPaused_ <= 0 && streakTier_ != nullptr) {
        streakTimer_ -= deltaTime;
        if (UIManager* const hud = Hud()) {
            hud->SetStreakTimer(streakTimer_, streakTier_->time);
        }
        if (streakTimer_ <= 0.0f) {
            ResetStreak();
            TriggerNumbered(ToInt(VaulaEventsEnums::Streak_Lost));
        }
    }
    // Expiry is acted on one call after the timer crosses zero. The else branch also runs on each
    // call while no hunter is active, which costs little because ResetHunter returns at once when
    // nothing is marked.
    if (hunterActive && hunterTimer_ > 0.0f) {
        hunterTimer_ -= deltaTime;
    } else {
        hunterActive = false;
        hunterTimer_ = 0.0f;
        ResetHunter();
    }
    UpdateFeverTime(deltaTime);
}

// Only ever sets frozen to true, so the caller must start it as false. With 0.01 s left and a
// frame of 0.02 s, that frame still counts as frozen; the next call removes the overlay and the
// level clock runs again in that same call.
void GameSystem::UpdateFreeze(const float deltaTime, bool& frozen) {
    if (!timeFreeze_) {
        return;
    }
    if (freezeTimer_ > 0.0f) {
        freezeTimer_ -= deltaTime;
        frozen = true;
        return;
    }
    timeFreeze_ = false;
    freezeTimer_ = 0.0f;
    if (UIManager* const hud = Hud()) {
        hud->SetIceOverlay(false);
    }
    TriggerNumbered(ToInt(VaulaEventsEnums::Freeze_Stop));
}

// When the time is up, the booster piece itself leaves play through Remove, so it is counted like
// other pieces and may trigger the win check. If the booster is already gone, fever still ends and
// the voice-over step still runs.
void GameSystem::UpdateFeverTime(const float deltaTime) {
    if (!feverActive_) {
        return;
    }
    if (feverTimer_ > 0.0f) {
        feverTimer_ -= deltaTime;
        return;
    }
    feverActive_ = false;
    feverTimer_ = 0.0f;
    if (PieceView* const feverView = feverBoosterView_.Get()) {
        Remove(*feverView);
        if (auto* const fever = dynamic_cast<IFeverView*>(feverView)) {
            fever->MarkForRemove();
        }
    }
    PlayFeverTimeVoiceOver();
}

// The voice-over is played only if something was collected during the fever. The flag is cleared
// in either case, so one fever cannot trigger it for the next.
void GameSystem::PlayFeverTimeVoiceOver() {
    if (hasCollectedAnyPieceDuringFever_) {
        TriggerVoiceOverSound(Tag::Fever);
    }
    hasCollectedAnyPieceDuringFever_ = false;
}

// --- Pieces ---

PieceView& GameSystem::SpawnPieceByTag(const Tag tag, const Engine::Vector3& position) {
    if (!pieceModelCollection_) {
        throw Runtime::InvalidOperationException("The game system has no piece model collection.");
    }
    const std::string& templateName = pieceModelCollection_->Pieces.Item(tag);
    Engine::GameObject& object = Engine::Instantiate(templateName, position, Engine::Math::Identity());
    PieceView* const view = object.GetComponent<PieceView>();
    // The object already exists at this point, so it is destroyed before throwing; otherwise a
    // piece that views_ does not know would stay in the scene.
    if (view == nullptr) {
        Engine::Destroy(object);
        throw Runtime::InvalidOperationException("The piece template " + templateName + " has no PieceView.");
    }
    view->Bind(std::make_shared<BasicPiece>(tag), this, audioService_.Get(), pieceSoundCollection_);
    view->SetupMesh(tag);
    views_.emplace_back(view);
    return *view;
}

// During fever a piece goes to the fever booster instead of the board, so neither the pair and
// triple sounds nor the full-board check here apply to it.
void GameSystem::TryCollectPiece(PieceView& view) {
    if (feverActive_) {
        FeverCollect(view);
    } else {
        AddToBoard(view);
    }
}

// A rejected piece is pushed upwards instead of being placed. The full-board check runs in both
// cases, so a rejected piece can end the level too; if the level is already won, RaiseGameEnd
// ignores that loss.
void GameSystem::AddToBoard(PieceView& view) {
    Board* const board = board_.Get();
    if (board == nullptr) {
        return;
    }
    const Board::AddResult result = board->Add(view);
    if (result.added) {
        OnPieceAdded.Invoke(view.GetTag());
        // The count refers to pieces of the kind besides the new one: 1 makes it a pair, 2 a
        // triple.
        if (result.existingCount == 1) {
            TriggerNumbered(ToInt(VaulaEventsEnums::Kind_Pair));
        } else if (result.existingCount == 2) {
            TriggerNumbered(ToInt(VaulaEventsEnums::Kind_Triple));
        }
    } else if (Engine::Rigidbody* const body = view.rigidbody()) {
        const float force = gameplayConfig_ ? gameplayConfig_->pickupFailedForce : GameplayConfig{}.pickupFailedForce;
        body->AddForce(Engine::Vector3(0.0f, force, 0.0f), Engine::ForceMode::Impulse);
    }
    if (result.isFull) {
        RaiseGameEnd(EndGameCondition::LoseOutOfSpace);
    }
}

// Does nothing once the fever booster's view is gone, since the cast of a null pointer is null as
// well.
void GameSystem::FeverCollect(PieceView& view) {
    auto* const fever = dynamic_cast<IFeverView*>(feverBoosterView_.Get());
    if (fever == nullptr) {
        return;
    }
    hasCollectedAnyPieceDuringFever_ = true;
    fever->FeverCollect(view);
}

// Takes a piece out of play without touching goals, win check or destroyed counts; Remove adds
// those. The id is dropped from the untargetable list too, but huntedIds_ is left to
// RemoveHuntedId.
void GameSystem::RemoveOnly(PieceView& view) {
    view.MarkOutOfPlay();
    const std::int32_t id = view.ActorId();
    std::erase_if(views_, [&view](const Engine::Ref<PieceView>& held) { return held.Unchecked() == &view; });
    std::erase(untargetableViews_, id);
}

void GameSystem::Remove(PieceView& view) {
    if (view.IsOutOfPlay()) {
        return;  // taken out of play before: counting it again would count one piece twice
    }
    // Has to precede the check for remaining basic pieces, or the piece being removed would still
    // be found in views_ and the last one could not win the level.
    RemoveOnly(view);
    const Tag kind = view.GetTag();
    const bool goalChanged = goalKeeper_->UpdateGoal(kind, 1);
    const bool noBasicLeft = std::none_of(views_.begin(), views_.end(), [](const Engine::Ref<PieceView>& held) {
        return held && IsBasic(held->GetTag());
    });
    // The level is won when the goals are met or when no basic piece is left. With one basic piece
    // and two boosters in play, removing the basic piece wins even if a goal is still open.
    if ((goalChanged && goalKeeper_->CheckWin()) || noBasicLeft) {
        RaiseGameEnd(EndGameCondition::Win);
    }
    // Counted after the win check, so an OnGameEnd listener that reads GetDestroyedCount does not
    // yet see this piece.
    if (std::int32_t* const count = destroyedViews_.Find(kind)) {
        ++*count;
    } else {
        destroyedViews_.Add(kind, 1);
    }
}

// Returns the pieces on the board to the field as new pieces of the same kinds. Listeners hear of
// all removals before the first spawn.
void GameSystem::ClearBoardAndRespawn() {
    Board* const board = board_.Get();
    if (board == nullptr) {
        return;
    }
    const std::vector<Tag> kinds = board->ClearBoard();
    for (const Tag kind : kinds) {
        OnPieceRemoved.Invoke(kind);
    }
    // Continues from the number of views so that the height bounds differ: with 20 views, three
    // pieces get indices 20, 21 and 22 and upper bounds of 5, 6 and 7.
    int heightIndex = ViewsCount();
    for (const Tag kind : kinds) {
        SpawnPieceByTag(kind, DrawSpawnPosition(kind, heightIndex));
        ++heightIndex;
    }
}

bool GameSystem::InPlay(const PieceView& view) const { return view.IsAlive() && !view.IsOutOfPlay(); }

// With ignoreBoard set, pieces lying on the board are left out. The result holds plain pointers in
// the order of views_, meant for immediate use because they do not keep a piece alive.
std::vector<PieceView*> GameSystem::GetPieceViewsByTag(const std::int32_t tag, const bool ignoreBoard) const {
    std::vector<PieceView*> result;
    const Board* const board = board_.Get();
    for (const Engine::Ref<PieceView>& held : views_) {
        PieceView* const view = held.Get();
        if (view == nullptr || ToInt(view->GetTag()) != tag) {
            continue;
        }
        if (ignoreBoard && board != nullptr && board->HasId(view->ActorId())) {
            continue;
        }
        result.push_back(view);
    }
    return result;
}

std::vector<PieceView*> GameSystem::GetTargetableViewsByTag(const std::int32_t tag, const bool ignoreBoard) const {
    std::vector<PieceView*> result = GetPieceViewsByTag(tag, ignoreBoard);
    std::erase_if(result, [this](const PieceView* view) { return !IsTargetablePiece(view->ActorId()); });
    return result;
}

int GameSystem::CountPieceViewsByTag(const std::int32_t tag) const noexcept {
    int count = 0;
    for (const Engine::Ref<PieceView>& held : views_) {
        const PieceView* const view = held.Get();
        count += view != nullptr && ToInt(view->GetTag()) == tag ? 1 : 0;
    }
    return count;
}

// Lists each basic kind once, in the order first met. Pieces on the board count too, so a kind may
// be listed that has no piece left on the field.
std::vector<std::int32_t> GameSystem::GetPieceTags() const {
    std::vector<std::int32_t> tags;
    for (const Engine::Ref<PieceView>& held : views_) {
        const PieceView* const view = held.Get();
        if (view == nullptr || !IsBasic(view->GetTag())) {
            continue;
        }
        const std::int32_t tag = ToInt(view->GetTag());
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(tag);
        }
    }
    return tags;
}

bool GameSystem::TryGetPieceViewById(const std::int32_t id, PieceView*& view) const {
    for (const Engine::Ref<PieceView>& held : views_) {
        if (held && held->ActorId() == id) {
            view = held.Get();
            return true;
        }
    }
    view = nullptr;
    return false;
}

void GameSystem::AddUntargetablePiece(const std::int32_t id) {
    if (IsTargetablePiece(id)) {
        untargetableViews_.push_back(id);
    }
}

// The list holds the exceptions, so an id that was never added counts as targetable.
bool GameSystem::IsTargetablePiece(const std::int32_t id) const {
    return std::find(untargetableViews_.begin(), untargetableViews_.end(), id) == untargetableViews_.end();
}

std::int32_t GameSystem::GetDestroyedCount(const Tag tag) const {
    const std::int32_t* const count = destroyedViews_.Find(tag);
    return count != nullptr ? *count : 0;
}

void GameSystem::CheckBoardForRemainders() {
    if (Board* const board = board_.Get()) {
        board->CheckMatches();
    }
}

// Only informs the HUD; the goal keeper's own count changes in Remove.
void GameSystem::AddToGoal(const Tag tag) {
    if (UIManager* const hud = Hud()) {
        hud->AddToGoal(tag);
    }
}

// Only the z push varies, between half and full strength: a maximum of 4 gives 2 to 4. The x and y
// push are taken from the config unchanged.
void GameSystem::AddSpawnForce(Engine::Rigidbody& body) {
    const GameplayConfig config = gameplayConfig_ ? *gameplayConfig_ : GameplayConfig{};
    const float z = config.boosterSpawnMaxForce.z;
    const float r1 = Engine::Random::Range(z / 2.0f, z);
    const float r2 = Engine::Random::Range(0.0f, config.boosterSpawnMaxTorque);
    const float r3 = Engine::Random::Range(-config.boosterSpawnMaxTorque, config.boosterSpawnMaxTorque);
    body.AddForce(Engine::Vector3(config.boosterSpawnMaxForce.x, config.boosterSpawnMaxForce.y, r1),
                  Engine::ForceMode::Impulse);
    body.AddTorque(Engine::Vector3(r2, 0.0f, r3), Engine::ForceMode::Impulse);
}

// --- Timers and modes ---

void GameSystem::AddTime(const float seconds) {
    // The clock never rises above the level's starting time: with a 60 s level and 50 s left,
    // adding 20 s gives 60. With no level loaded the cap equals the sum and has no effect.
    const float cap = currLevelConfig_ ? currLevelConfig_->Time : timer_ + seconds;
    timer_ = std::min(timer_ + seconds, cap);
}

// Replaces any remaining freeze instead of extending it: 5 s applied with 8 s left leaves 5.
// ActivateHunter, by contrast, adds its seconds to the time left.
void GameSystem::FreezeTime(const float seconds) {
    timeFreeze_ = true;
    freezeTimer_ = seconds;
    if (UIManager* const hud = Hud()) {
        hud->SetIceOverlay(true);
    }
    TriggerNumbered(ToInt(VaulaEventsEnums::Freeze_Start));
}

void GameSystem::ActivateHunter(const float seconds, const std::int32_t targetCount) {
    TriggerNumbered(ToInt(VaulaEventsEnums::Hunter_Mark));
    hunterActive = true;
    hunterTimer_ += seconds;
    hunterTargetCount_ = targetCount;
    // Old outlines must go before new targets are drawn, because ResetHunter clears whatever is in
    // huntedIds_.
    ResetHunter();
    SetHunterTargets();
}

bool GameSystem::IsHunted(const std::int32_t id) const {
    return std::find(huntedIds_.begin(), huntedIds_.end(), id) != huntedIds_.end();
}

// Once the last marked piece is gone, a new set is drawn, so the hunter moves on to another group
// while it lasts.
void GameSystem::RemoveHuntedId(const std::int32_t id) {
    std::erase(huntedIds_, id);
    if (huntedIds_.empty()) {
        SetHunterTargets();
    }
}

// Picks a random basic kind and marks a run of neighbouring candidates from a random start. Pieces
// of that kind already on the board reduce the number: with a target count of 3 and one on the
// board, two are marked. The start leaves room for a full run, so the index stays within the
// candidates.
void GameSystem::SetHunterTargets() {
    const std::vector<std::int32_t> kinds = GetPieceTags();
    if (kinds.empty()) {
        return;
    }
    const std::int32_t kind = kinds[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(kinds.size())))];
    const std::vector<PieceView*> candidates = GetTargetableViewsByTag(kind, true);
    const int available = static_cast<int>(candidates.size());
    const int start = available > hunterTargetCount_ ? Engine::Random::Range(0, available - hunterTargetCount_) : 0;
    const Board* const board = board_.Get();
    std::int32_t inTray = 0;
    if (board != nullptr) {
        board->HasTag(kind, inTray);
    }
    const int marks = std::min(available, hunterTargetCount_ - inTray);
    for (int i = 0; i < marks; ++i) {
        PieceView* const view = candidates[static_cast<std::size_t>(start + i)];
        view->SetHunterOutline(true);
        if (board == nullptr || !board->HasId(view->ActorId())) {
            huntedIds_.push_back(view->ActorId());
        }
    }
}

void GameSystem::ResetHunter() {
    if (huntedIds_.empty()) {
        return;
    }
    // Pieces are looked up by id because a marked one may have left play since; those are skipped.
    for (const std::int32_t id : huntedIds_) {
        PieceView* view = nullptr;
        if (TryGetPieceViewById(id, view)) {
            view->SetHunterOutline(false);
        }
    }
    huntedIds_.clear();
}

void GameSystem::FeverTime(const float seconds, PieceView& feverView) {
    feverTimer_ = seconds;
    feverActive_ = true;
    feverBoosterView_ = feverView;
}

void GameSystem::ResetStreak() {
    currentTier_ = -1;
    streakTimer_ = 0.0f;
    streakActive_ = false;
    streakTimerPaused_ = 0;
    // Fever stops counting down; its view and timer stay as they are.
    feverActive_ = false;
    if (UIManager* const hud = Hud()) {
        hud->StreakTimer(false);
    }
}

// currentTier_ keeps growing past the last configured tier while the lookup is clamped: with 4
// tiers, a value of 6 uses entry 3, so the last tier's time and reward repeat. The HUD receives
// the unclamped number.
void GameSystem::IncrementStreakTier() {
    if (!isStreakEnabled_) {
        return;
    }
    streakActive_ = true;
    TriggerNumbered(ToInt(VaulaEventsEnums::Streak_Up));
    ++currentTier_;
    maxTier_ = std::max(maxTier_, currentTier_);
    if (!streakConfig_ || streakConfig_->streakTiers.empty()) {
        return;  // content fault: a streak asset needs at least one tier
    }
    const std::vector<StreakTier>& tiers = streakConfig_->streakTiers;
    // Points into the vector owned by streakConfig_, so that config must neither be replaced nor
    // have its tiers changed while the pointer is in use.
    streakTier_ = &tiers[static_cast<std::size_t>(std::min<int>(currentTier_, static_cast<int>(tiers.size()) - 1))];
    streakTimer_ = streakTier_->time;
    if (UIManager* const hud = Hud()) {
        hud->StreakTimer(true);
    }
    const bool grantReward = streakTier_->reward != Tag::None;
    if (grantReward) {
        const GameplayConfig config = gameplayConfig_ ? *gameplayConfig_ : GameplayConfig{};
        PieceView& reward = SpawnPieceByTag(streakTier_->reward, config.boosterSpawnPosition);
        if (Engine::Rigidbody* const body = reward.rigidbody()) {
            AddSpawnForce(*body);
        }
        const PieceSoundCollection::PieceAudioEvents* const events =
            pieceSoundCollection_ ? pieceSoundCollection_->Sounds.Find(streakTier_->reward) : nullptr;
        if (events != nullptr && events->OnInventoryEvent) {
            if (Vaula::IVaulaAudioService* const audio = audioService_.Get()) {
                audio->TriggerEvent(*events->OnInventoryEvent);
            }
        } else {
            TriggerNumbered(ToInt(VaulaEventsEnums::Ui_Show));
        }
    }
    if (UIManager* const hud = Hud()) {
        hud->SetStreakTier(currentTier_, streakTier_->RewardSprite, streakTier_->RewardAnimClip, grantReward);
    }
}

// Refills the time of the current tier without raising the tier or granting a reward.
void GameSystem::ResetStreakTimer() {
    if (isStreakEnabled_ && streakActive_ && streakTier_ != nullptr) {
        streakTimer_ = streakTier_->time;
        if (UIManager* const hud = Hud()) {
            hud->SetStreakTimer(streakTimer_, streakTier_->time);
        }
    }
}

// Pauses are counted, so overlapping ones nest: after two pauses, two resumes are needed before
// the streak timer runs again.
void GameSystem::AddPauseStreakTimer(const bool pause) {
    if (isStreakEnabled_) {
        streakTimerPaused_ += pause ? 1 : -1;
    }
}

void GameSystem::TriggerVoiceOverSound(const Tag tag) {
    const BoosterVoiceOverSoundCollection::BoosterSoundData* const entry =
        boosterSoundCollection_ ? boosterSoundCollection_->Sounds.Find(tag) : nullptr;
    if (entry == nullptr) {
        return;
    }
    // Without a time provider the time stays 0, so an entry with a cooldown of 0 or more plays
    // once and then stays silent until LoadLevel or Teardown clears the record.
    const std::int64_t now = timeProvider_ ? timeProvider_->GetCurrentTimeInSeconds() : 0;
    if (const std::int64_t* const last = lastPlayedSound_.Find(tag)) {
        // The gap must be longer than the cooldown, not equal to it: with a cooldown of 10 and a
        // last play at 100, a request at 110 is dropped and one at 111 goes through.
        if (!(now - *last > entry->coolDown)) {
            return;
        }
    }
    if (entry->playSound) {
        if (Vaula::IVaulaAudioService* const audio = audioService_.Get(); audio != nullptr && entry->soundEvent) {
            audio->TriggerEvent(*entry->soundEvent);
        }
        // The time is recorded even when no audio service or event was there to play, so the
        // cooldown starts regardless.
        lastPlayedSound_.Set(tag, now);
    }
}

}  // namespace Pemble::Tiles
