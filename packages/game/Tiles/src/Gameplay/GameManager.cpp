#include "Pemble/Tiles/Gameplay/GameManager.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Di/Container.hpp"
#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Engine/Random.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/RUVO/Events/GameEndEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameStartEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GenericEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiInteractionEvent.hpp"
#include "Pemble/Shared/Services/Rng.hpp"
#include "Pemble/Tiles/Gameplay/EgpConstants.hpp"
#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/LosePopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"
#include "Runtime/EnumTraits.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Task.hpp"
#include "Vaula/Common/Events/VaulaEventsEnums.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

namespace Pemble::Tiles {

namespace {

using Vaula::Common::VaulaEventsEnums;
using Shared::RUVO::Events::GameEndEvent;
using Shared::RUVO::Events::GameStartEvent;
using Shared::RUVO::Events::GenericEvent;
using Shared::RUVO::Events::GuiInteractionEvent;
using Action = Runtime::Delegate<void()>;
using Json = nlohmann::ordered_json;

constexpr int Id(const VaulaEventsEnums id) noexcept { return static_cast<int>(id); }
constexpr int UiShow = Id(VaulaEventsEnums::Ui_Show);
constexpr int UiClick = Id(VaulaEventsEnums::Ui_Click);
constexpr int PopupOpen = Id(VaulaEventsEnums::Ui_Popup_Open);
constexpr int LevelLost = Id(VaulaEventsEnums::Level_Lost);
constexpr int LevelWon = Id(VaulaEventsEnums::Level_Won);

// The level's Pieces as the kit's dictionaries are serialized: parallel key and value lists.
std::string PiecesJson(const LevelConfig& level) {
    Json keys = Json::array();
    Json values = Json::array();
    for (const auto& [kind, amount] : level.Pieces) {
        keys.push_back(Json{{"value", ToInt(kind)}});
        values.push_back(Json{{"value", amount}});
    }
    return Json{{"keys", std::move(keys)}, {"values", std::move(values)}}.dump();
}

}  // namespace

std::string GameStartEventExtraInfo::ToJson() const {
    return Json{{"timeInit", timeInit}, {"totalInitialGoals", totalInitialGoals}, {"distinctGoals", distinctGoals}}.dump();
}

std::string GameStartEventGoals::ToJson() const {
    Json goals = Json::array();
    for (const LevelGoal& goal : Goals) {
        goals.push_back(Json{{"Tag", ToInt(goal.Tag)}, {"Amount", goal.Amount}, {"CustomAmount", goal.CustomAmount}});
    }
    return Json{{"Goals", std::move(goals)}}.dump();
}

std::string GameEndEventExtraInfo::ToJson() const {
    return Json{{"timeLeft", timeLeft},
                {"piecesLeftOnBoard", piecesLeftOnBoard},
                {"piecesLeftOnQueue", piecesLeftOnQueue},
                {"totalGoalsLeft", totalGoalsLeft},
                {"maxStreak", maxStreak},
                {"colorBombs", colorBombs},
                {"miniColorBombs", miniColorBombs},
                {"midColorBombs", midColorBombs},
                {"egpUsed", egpUsed},
                {"coinsUsed", coinsUsed},
                {"rewardCoins", rewardCoins},
                {"endCoins", endCoins},
                {"feverCollectCount", feverCollectCount}}
        .dump();
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// --- Creation ---

void GameManager::Inject(Services services) {
    services_ = std::move(services);
    gameSystem_ = std::make_unique<GameSystem>(services_.pieceModelCollection, services_.streakConfig,
                                               services_.timeProvider, services_.pieceSoundCollection);
    if (board) {
        gameSystem_->SetBoard(board.Get());
        board->SetGameSystem(gameSystem_.get());
        board->SetAudioServiceForSlots(services_.audioService.get());
    }
    AdjustCameraHeight();
}

void GameManager::Inject(Di::Container& container) {
    Services services;
    services.levelProgressionService = container.Resolve<Shared::ILevelProgressionService>();
    services.consoleCommandService = container.TryResolve<Shared::IConsoleCommandService>();
    if (const auto levels = container.TryResolve<LevelManager>()) {
        services.levelManager = Engine::Ref<LevelManager>(levels.get());
    }
    services.gameplayConfig = container.TryResolve<GameplayConfig>();
    services.eventService = container.Resolve<Shared::IEventService>();
    services.popupManager = container.Resolve<PopupManager>();
    services.timeProvider = container.Resolve<Vesk::Pemble::Shared::ITimeProvider>();
    services.identityManager = container.Resolve<Vesk::Pemble::Shared::IIdentityManager>();
    services.gameRoundIdGenerator = container.Resolve<Vesk::Pemble::Shared::GameRoundIdGenerator>();
    services.stateMachine = container.Resolve<Shared::IAppStateMachine>();
    services.lifeService = container.Resolve<Shared::ILifeService>();
    services.inventoryUpdater = container.Resolve<Shared::IInventoryUpdater<ItemType>>();
    services.inventoryProvider = container.Resolve<Shared::IInventoryProvider<ItemType>>();
    if (const auto camera = container.TryResolve<Engine::Camera>()) {
        services.camera = Engine::Ref<Engine::Camera>(camera.get());
    }
    services.audioService = container.Resolve<Vesk::Pemble::Shared::IAudioService>();
    services.pieceModelCollection = container.TryResolve<PieceModelCollection>();
    services.streakConfig = container.TryResolve<StreakConfig>();
    services.pieceSoundCollection = container.TryResolve<PieceSoundCollection>();
    if (const auto links = container.TryResolve<GameLinks>()) {
        services.links = *links;
    }
    Inject(std::move(services));
}

// The camera was placed for the reference screen shape; a taller or wider safe area moves
// it up or down so the board and tray keep filling the width.
void GameManager::AdjustCameraHeight() {
    Engine::Camera* const camera = services_.camera.Get();
    const Engine::Rect safe = Engine::Screen::safeArea();
    if (camera == nullptr || safe.width <= 0.0f || safe.height <= 0.0f || referenceResolution.x <= 0.0f) {
        return;
    }
    const float factor = (referenceResolution.y / referenceResolution.x) / (safe.height / safe.width);
    Engine::Transform& transform = camera->transform();
    Engine::Vector3 position = transform.position();
    position.y *= factor;
    transform.SetPosition(position);
}

// --- Level choice and set-up ---

void GameManager::FirstSetup() {
    egpUsed_ = 0;
    ChooseLevel();
    Setup();
    if (services_.consoleCommandService) {
        services_.consoleCommandService->AddCommand(*this);
    }
}

void GameManager::ChooseLevel() {
    CompleteHeldWin();
    const std::vector<LevelConfigPtr>& levels = services_.levelManager->GetLevelConfigs();
    const int configured = static_cast<int>(levels.size());
    levelId_ = services_.levelProgressionService->GetCurrentLevel();
    // A level whose file could not be read is passed over when the player reaches it.
    while (levelId_ >= 0 && levelId_ < configured && !levels[static_cast<std::size_t>(levelId_)]) {
        Engine::Debug::LogWarning(fmt::format("Level {} could not be loaded; it is passed over.", levelId_ + 1));
        services_.levelProgressionService->CompleteCurrentLevel();
        levelId_ = services_.levelProgressionService->GetCurrentLevel();
    }
    int index = levelId_;
    if (levelId_ >= configured) {
        // Past the last configured level: one random configuration per progression level,
        // the same on every retry until the level is completed.
        index = services_.levelProgressionService->GetLastPlayedId();
        if (index < 0 || index >= configured || !levels[static_cast<std::size_t>(index)]) {
            index = DrawPlayableLevel(levels);
            services_.levelProgressionService->SetLastPlayedId(index);
        }
    }
    levelDefinitionId_ = index;
    levelConfig_ = services_.levelManager->GetLevelConfig(index);
}

// A random index among the levels that loaded (every index when all did).
int GameManager::DrawPlayableLevel(const std::vector<LevelConfigPtr>& levels) {
    std::vector<int> playable;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i]) {
            playable.push_back(static_cast<int>(i));
        }
    }
    if (playable.empty()) {
        throw Runtime::InvalidOperationException("No level could be loaded.");
    }
    return playable[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(playable.size())))];
}

void GameManager::Setup() {
    gameSystem_->Init(services_.gameplayConfig, uiManager.Get(), services_.audioService.get(), boosterSoundCollection);
    gameSystem_->Pause(false);  // a level left behind a popup was paused
    offerOpen_ = false;
    SubscribeGameSystem();
    LoadLevel();
    inputHandler_ = std::make_unique<InputHandler>();
    inputHandler_->Init(services_.camera.Get(), gameSystem_.get(), services_.gameplayConfig, services_.audioService.get(),
                        gameSystem_->GetPieceSoundCollection(), inputLayerMask);
    inputHandler_->SetInputEnabled(true);
    if (developmentKeys) {
        inputHandler_->SetDevelopmentKeysEnabled(*developmentKeys);
    }
    inputHandler_->OnEndGameDebug += Runtime::Delegate<void(EndGameCondition)>::Bind<&GameManager::EndGame>(this);
    state_ = State::Setup;
}

void GameManager::SubscribeGameSystem() {
    gameSystem_->OnGameEnd += Runtime::Delegate<void(EndGameCondition)>::Bind<&GameManager::EndGame>(this);
    if (UIManager* const hud = uiManager.Get()) {
        gameSystem_->OnPieceAdded += Runtime::Delegate<void(Tag)>::Bind<&UIManager::AddToGoal>(hud);
        gameSystem_->OnPieceRemoved += Runtime::Delegate<void(Tag)>::Bind<&UIManager::RemoveFromGoal>(hud);
    }
}

void GameManager::LoadLevel() {
    levelStartTime_ = services_.timeProvider->GetCurrentTimeInSeconds();
    gameSystem_->LoadLevel(levelConfig_);
    if (UIManager* const hud = uiManager.Get()) {
        hud->SetLevel(std::to_string(levelId_ + 1));
        hud->SetupGoals(*levelConfig_);
    }
    gameRoundId_ = services_.gameRoundIdGenerator->NewGameRoundId();
    // The callers that start a level (meta screen, lose popup) check for a life first.
    services_.lifeService->UseLife(gameRoundId_, levelId_);
    TrackGameStart();
}

void GameManager::TrackGameStart() {
    GameStartEventExtraInfo extraInfo;
    extraInfo.timeInit = levelConfig_->Time;
    for (const LevelGoal& goal : levelConfig_->Goals) {
        extraInfo.totalInitialGoals += goal.Amount;
    }
    extraInfo.distinctGoals = static_cast<std::int32_t>(levelConfig_->Goals.size());
    const auto seed = static_cast<std::int64_t>(Shared::Rng::Seed());
    services_.eventService->Trigger(GameStartEvent(levelId_, gameRoundId_, seed, levelDefinitionId_, extraInfo.ToJson()));
    services_.eventService->Trigger(GenericEvent("LevelConfig", "StartGame", "1", PiecesJson(*levelConfig_),
                                                 fmt::format("{}", levelConfig_->Time),
                                                 GameStartEventGoals{levelConfig_->Goals}.ToJson(),
                                                 levelConfig_->EnableStreak ? "True" : "False",
                                                 std::to_string(gameRoundId_)));
}

// Leaving the game state however it happens (the B key included) leaves the level as
// Quit Level does: a level still open records its quit, every popup of the level closes,
// and the life stays used.
void GameManager::Teardown() {
    if (state_ == State::Setup || state_ == State::Playing) {
        if (gameSystem_ && levelConfig_) {
            TrackGameEnd(ReasonQuit);
        }
    }
    state_ = State::End;
    offerOpen_ = false;
    if (services_.popupManager) {
        Runtime::FireAndForget(services_.popupManager->CloseAll());
    }
    SetHudActive(true);
    if (services_.consoleCommandService) {
        services_.consoleCommandService->RemoveCommand(*this);
    }
    StopAllCoroutines();
    if (board) {
        board->Teardown();
    }
    if (gameSystem_) {
        gameSystem_->Teardown();
    }
}

void GameManager::Update() {
    if (!gameSystem_ || !levelConfig_) {
        return;  // no level set up yet
    }
    switch (state_) {
        case State::Setup:
            // The level was just loaded: nothing runs before the next frame.
            state_ = State::Playing;
            break;
        case State::Playing:
            if (inputHandler_) {
                inputHandler_->Update();
            }
            gameSystem_->UpdateTimer();
            break;
        default:
            break;
    }
}

// --- The end of the level ---

void GameManager::EndGame(const EndGameCondition condition) {
    // Once per level: a late second signal (a win raised again by a removal after the
    // last match, a development key after the end) must not pay or track twice. A level
    // whose goals are met is won, though, also when a booster's removals land after the
    // offer was declined.
    switch (condition) {
        case EndGameCondition::Win:
            if (state_ == State::Playing || state_ == State::Lose) {
                Win();
            }
            break;
        case EndGameCondition::LoseOutOfTime:
        case EndGameCondition::LoseOutOfSpace:
            if (state_ == State::Playing) {
                Lose(condition);
            }
            break;
        default:
            break;
    }
}

// A win reached while the end-of-game offer or the lose popup is open (the last match or
// a booster landing after the timer ran out) wins: the offer closes unpaid, and the win
// popup, shown on its own, closes the lose popup with the rest of the stack.
void GameManager::Win() {
    if (offerOpen_) {
        offerOpen_ = false;
        Hide(PopupId::EgpPopup, false);
    }
    SetHudActive(false);
    Trigger(PopupOpen);
    Trigger(UiShow);
    Trigger(LevelWon);
    WinPopup::Args winArgs{Shared::TwoButtonPopup::Args(Action::Bind<&GameManager::OnWinContinue>(this), Action()),
                           services_.levelProgressionService};
    winArgs.LevelNumber = levelId_ + 1;  // the progression moves on below
    Show(PopupId::WinPopup, std::any(std::move(winArgs)));
    // The life used at the start comes back.
    services_.lifeService->RegenLife(gameRoundId_, levelId_, true, std::string(), false);
    // Saved with the reward, not on Continue: a game closed over the win popup must not
    // replay a level it was paid for. The coins with their receipt are the win's one
    // commit: the completion follows only once they are on disk, so no save that fails
    // leaves a level done and its reward gone (the next level choice finishes it).
    if (PayWinReward()) {
        services_.levelProgressionService->CompleteCurrentLevel();
    } else {
        heldWin_ = levelId_;
        Engine::Debug::LogWarning(fmt::format(
            "Level {} was won but its reward could not be saved; it is completed once the inventory is.", levelId_ + 1));
    }
    state_ = State::Won;
    TrackGameEnd(ReasonWon);
}

// The coins and the receipt naming the won level go into one save, so a run killed
// before the progression's save never pays that level twice (see CompletePaidLevel).
// True when the inventory's file holds them.
bool GameManager::PayWinReward() {
    const auto coins = services_.inventoryProvider->GetItem(ItemType::QuorrelCurrency);
    std::int64_t amount = EgpConstants::WinCoin;
    if (coins.has_value()) {
        const std::int64_t balance = coins->Amount();
        amount = std::clamp<std::int64_t>(EgpConstants::CoinCap - balance, 0, EgpConstants::WinCoin);
    }
    services_.inventoryUpdater->ApplyRewardOnce(Shared::InventoryItem<ItemType>(ItemType::QuorrelCurrency, amount),
                                                Shared::RewardReceipt{WinRewardName, levelId_}, nullptr);
    return services_.inventoryUpdater->SavePending();
}

// A win held back because its reward could not be saved is completed before the next
// level is chosen, once the reward is on disk (else the level is played again, unpaid).
void GameManager::CompleteHeldWin() {
    if (!heldWin_ || !services_.inventoryUpdater->SavePending()) {
        return;
    }
    if (*heldWin_ == services_.levelProgressionService->GetCurrentLevel()) {
        services_.levelProgressionService->CompleteCurrentLevel();
    }
    heldWin_.reset();
}

// The receipt is the win's commit point; a progression behind it (a completion that was
// never saved, or a progression file kept aside as unreadable) is brought up to it.
void CompletePaidLevel(Shared::ILevelProgressionService& progression,
                       Shared::IInventoryProvider<GameManager::ItemType>& inventory) {
    const std::int32_t current = progression.GetCurrentLevel();
    const std::optional<std::int64_t> paid = inventory.LastPaidReward(GameManager::WinRewardName);
    if (!paid || *paid < current || *paid >= std::numeric_limits<std::int32_t>::max()) {
        return;
    }
    if (*paid == current) {
        Engine::Debug::LogWarning(fmt::format(
            "Level {} was won and paid but its completion was not saved; it is completed now.", current + 1));
        progression.CompleteCurrentLevel();
        return;
    }
    const auto next = static_cast<std::int32_t>(*paid + 1);
    Engine::Debug::LogWarning(fmt::format("The level progression stands at level {}, behind the last paid win (level "
                                          "{}); the player goes on at level {}.",
                                          current + 1, *paid + 1, next + 1));
    progression.SetLastPlayedId(-1);  // no stand-in chosen for the new level
    progression.SetCurrentLevel(next);
}

void GameManager::OnWinContinue() {
    if (levelId_ == SurveyLevelId && Engine::PlayerPrefs::GetInt(ShowedSurveyPopupKey, 0) == 0) {
        Engine::PlayerPrefs::SetInt(ShowedSurveyPopupKey, 1);
        Engine::PlayerPrefs::Save();
        Hide(PopupId::WinPopup, false);
        ShowSurveyPopup();
        return;
    }
    GoToMetaAfterWin();
}

void GameManager::GoToMetaAfterWin() {
    gameSystem_->Teardown();
    Trigger(UiClick);
    Hide(PopupId::WinPopup, false);
    SetHudActive(true);
    FireMeta();
}

void GameManager::ShowSurveyPopup() {
    Show(PopupId::SurveyPopup, std::any(Shared::TwoButtonPopup::Args(Action::Bind<&GameManager::OnSurveyLater>(this),
                                                                     Action::Bind<&GameManager::OnSurveyOpen>(this))));
}

void GameManager::OnSurveyLater() {
    Trigger(UiClick);
    Hide(PopupId::SurveyPopup, true);
    gameSystem_->Teardown();
    Trigger(UiClick);
    SetHudActive(true);
    FireMeta();
}

void GameManager::OnSurveyOpen() {
    services_.eventService->Trigger(
        GuiInteractionEvent(Runtime::EnumName(PopupId::SurveyPopup), std::string("OpenSurvey"), std::nullopt, std::nullopt));
    StartCoroutine(OpenSurveyRoutine());
}

Engine::Routine GameManager::OpenSurveyRoutine() {
    co_yield Engine::WaitForSeconds{0.5f};
    Engine::Application::OpenURL(services_.links.SurveyLink(CoreUserId()));
    OnSurveyLater();
}

void GameManager::Lose(const EndGameCondition condition) {
    SetHudActive(false);
    SetInputEnabled(false);
    gameSystem_->Pause(true);
    EgpPopup::Args args;
    args.buyEgp = [this, condition](std::int64_t /*price*/) { OnOfferBought(condition); };
    args.leave = [this, condition]() {
        offerOpen_ = false;
        ShowLosePopup(condition);
    };
    args.loseCondition = condition;
    // The state stays Playing: the level is paused behind the offer.
    offerOpen_ = true;
    Show(PopupId::EgpPopup, std::any(std::move(args)));
}

// The popup has spent the price and finished hiding (at once: it has no hide animation).
void GameManager::OnOfferBought(const EndGameCondition condition) {
    offerOpen_ = false;
    StartCoroutine(GrantEgpRoutine(condition));
}

Engine::Routine GameManager::GrantEgpRoutine(const EndGameCondition condition) {
    ++egpUsed_;
    SetHudActive(true);
    co_yield Engine::WaitForSeconds{0.1f};
    if (state_ != State::Playing) {
        co_return;  // won meanwhile: nothing to grant
    }
    if (condition == EndGameCondition::LoseOutOfSpace) {
        gameSystem_->ClearBoardAndRespawn();
    } else {
        gameSystem_->AddTime(60.0f);  // capped at the level's time
    }
    co_yield Engine::WaitForSeconds{1.0f};
    if (state_ != State::Playing) {
        co_return;
    }
    // The same level, round and state go on, and may end again.
    gameSystem_->ResumeAfterLoss();
    gameSystem_->Pause(false);
    SetInputEnabled(true);
}

void GameManager::ShowLosePopup(const EndGameCondition condition) {
    const PopupId popupId =
        condition == EndGameCondition::LoseOutOfSpace ? PopupId::LoseOutOfSpacePopup : PopupId::LoseOutOfTimePopup;
    Trigger(PopupOpen);
    Trigger(UiShow);
    Trigger(LevelLost);
    Show(popupId, std::any(LosePopup::Args([this, popupId]() { OnLoseTryAgain(popupId); },
                                           [this, popupId]() { OnLoseLeave(popupId); }, popupId, levelId_ + 1)));
    state_ = State::Lose;
    TrackGameEnd(condition == EndGameCondition::LoseOutOfSpace ? ReasonOutOfSpace : ReasonOutOfTime);
}

void GameManager::OnLoseLeave(const PopupId popupId) {
    Trigger(UiClick);
    Hide(popupId, false);
    SetHudActive(true);
    FireMeta();
}

void GameManager::OnLoseTryAgain(const PopupId popupId) {
    Trigger(UiClick);
    Hide(popupId, true);
    SetHudActive(true);
    gameSystem_->Teardown();
    Setup();
    gameSystem_->Pause(false);
    SetInputEnabled(true);
}

// --- Settings during a level ---

void GameManager::OnSettingsClicked() {
    if (state_ != State::Playing) {
        return;  // only a level in play pauses behind the settings
    }
    Trigger(UiClick);
    SetInputEnabled(false);
    gameSystem_->Pause(true);
    SetHudActive(false);
    Trigger(PopupOpen);
    Trigger(UiShow);
    Clicker::SettingsPopup::Args args;
    args.Source = Clicker::SettingsPopup::SettingSource::Game;
    args.OnClose = [this]() {
        Trigger(UiClick);
        SetInputEnabled(true);
        gameSystem_->Pause(false);
        SetHudActive(true);
        Hide(PopupId::SettingsPopup, true);
    };
    args.OnQuit = [this]() {
        TrackGameEnd(ReasonQuit);
        state_ = State::End;  // left: leaving the game state records nothing more
        Trigger(UiClick);
        SetInputEnabled(true);
        gameSystem_->Pause(false);
        SetHudActive(true);
        Hide(PopupId::SettingsPopup, false);
        // Left without completion: the life stays used.
        FireMeta();
    };
    args.OnSupport = [this]() {
        Trigger(UiClick);
        Engine::Application::OpenURL(services_.links.SupportMailLink(CoreUserId()));
    };
    args.OnQuitConfirm = [this]() {
        Trigger(UiClick);
        Trigger(PopupOpen);
        Trigger(UiShow);
    };
    args.OnQuitCancel = [this]() { Trigger(UiClick); };
    Show(PopupId::SettingsPopup, std::any(std::move(args)));
}

// --- Tracking ---

void GameManager::TrackGameEnd(const std::int32_t reason) {
    const std::int64_t now = services_.timeProvider->GetCurrentTimeInSeconds();
    const std::int64_t duration = now - levelStartTime_;
    const bool ended = reason != ReasonWon;
    const std::int32_t inTray = board ? board->FullSlotCount() : 0;
    GameEndEventExtraInfo info;
    info.timeLeft = levelConfig_->Time - static_cast<float>(duration);
    info.piecesLeftOnBoard = ended ? gameSystem_->ViewsCount() - inTray : 0;
    info.piecesLeftOnQueue = ended ? inTray : 0;
    info.totalGoalsLeft = static_cast<std::int32_t>(levelConfig_->Goals.size());
    info.maxStreak = gameSystem_->MaxTier();
    info.colorBombs = gameSystem_->GetDestroyedCount(Tag::ColorBomb);
    info.miniColorBombs = gameSystem_->GetDestroyedCount(Tag::MiniColorBomb);
    info.midColorBombs = gameSystem_->GetDestroyedCount(Tag::MidColorBomb);
    info.egpUsed = egpUsed_;
    info.coinsUsed = egpUsed_ * EgpConstants::EgpCost;
    info.rewardCoins = reason == ReasonWon ? EgpConstants::WinCoin : 0;
    info.endCoins = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(CoinBalance())));
    info.feverCollectCount = gameSystem_->FeverCollectCount();
    const auto seed = static_cast<std::int64_t>(Shared::Rng::Seed());
    services_.eventService->Trigger(GameEndEvent(levelId_, gameRoundId_, seed, levelDefinitionId_, reason, 0,
                                                 static_cast<std::int32_t>(duration), info.ToJson()));
}

// --- Helpers ---

std::int64_t GameManager::CoinBalance() const {
    const auto coins = services_.inventoryProvider->GetItem(ItemType::QuorrelCurrency);
    return coins.has_value() ? coins->Amount() : 0;
}

std::int64_t GameManager::CoreUserId() const {
    return services_.identityManager ? services_.identityManager->GetCoreUserId() : 0;
}

void GameManager::FireMeta() {
    services_.stateMachine->Transition(Shared::AppStateEvents::Meta, nullptr, false);
}

void GameManager::SetInputEnabled(const bool enabled) {
    if (inputHandler_) {
        inputHandler_->SetInputEnabled(enabled);
    }
}

void GameManager::SetHudActive(const bool active) {
    if (UIManager* const hud = uiManager.Get()) {
        hud->SetMainCanvasActive(active);
    }
}

void GameManager::Trigger(const int id) const {
    if (services_.audioService) {
        services_.audioService->TriggerEvent(id);
    }
}

// Popup calls are not awaited; a failure is logged by the task.
void GameManager::Show(const PopupId id, std::any args) {
    Runtime::FireAndForget(services_.popupManager->ShowAsync(id, false, true, std::move(args)));
}

void GameManager::Hide(const PopupId id, const bool animate) {
    Runtime::FireAndForget(services_.popupManager->HideAsync(id, animate));
}

void GameManager::DescribeConsole(Vesk::VeskConsole::TypeBuilder<GameManager>& type) {
    type.Method("ShowSurveyPopup", &GameManager::ShowSurveyPopup)
        .With(Vesk::VeskConsole::CMDCommand("Show Survey Popup", false, Engine::KeyCode::None))
        .With(Vesk::VeskConsole::CMDButton("Show Survey Popup", 446, std::string("Debug"), false));
}

}  // namespace Pemble::Tiles
