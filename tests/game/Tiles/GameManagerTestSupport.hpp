/*
 * Builds the level controller and its services afresh for a test, then gives the test short
 * helpers to play and read the result. Process-wide state is reset first, then the scene, the
 * services and the event subscriptions are made, and the controller last. A test passes levels to
 * Start, or to UseLevels followed by FirstSetup, and then collects pieces, steps frames or presses
 * buttons. What the controller tracks arrives over the event bus in vectors, the state changes it
 * asks for stay in a recording state machine, and coins, lives and progression are read back from
 * the services.
 */
#pragma once
// A level controller over the real game: the scene (camera, board, tray, HUD), the game
// system, the popups made from their templates by the real popup manager, and the
// player's real lives, progression and coins saved under a temporary folder. The clocks
// are manual, frames are stepped with a fixed delta, and buttons are pressed through
// their click handler with the throttle's clock moved on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/Input.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/RUVO/Events/GameEndEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GameStartEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GenericEvent.hpp"
#include "Pemble/Shared/RUVO/Events/GuiInteractionEvent.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/Life/LifeService.hpp"
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"
#include "Pemble/Shared/Services/Life/TilesLifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Rng.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"
#include "Runtime/Clock.hpp"
#include "Runtime/MainThreadQueue.hpp"
#include "TilesTestSupport.hpp"

namespace TilesTest {

using Vesk::Constants::QuorrelItemType;

// The shell's audio service as the popups and the controller see it: triggers recorded,
// mixer levels kept in memory.
class RecordingShellAudio final : public Vesk::Pemble::Shared::IAudioService {
public:
    // Holds the triggers given by number, in order; those given by name are dropped.
    std::vector<int> ids;
    std::map<std::string, float> mixer;

    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string&) override {}
    void TriggerEvent(const std::string&, Engine::GameObject&) override {}
    void TriggerEvent(const int id) override { ids.push_back(id); }
    void TriggerEvent(const int id, Engine::GameObject&) override { ids.push_back(id); }
    // A parameter that was not set before gives false and leaves value as the caller had it.
    bool GetMixerFloat(const std::string& parameter, float& value) override {
        const auto found = mixer.find(parameter);
        if (found == mixer.end()) return false;
        value = found->second;
        return true;
    }
    void SetMixerFloat(const std::string& parameter, const float value) override { mixer[parameter] = value; }
    void Setup(std::shared_ptr<Vaula::VaulaInitPack>, std::shared_ptr<Engine::AudioMixer>) override {}
};

// A player who is logged in from the start under a constant id. Login and logout do nothing, and
// callbacks handed to the setters are dropped, so code waiting for a login callback would wait for
// good.
class FixedIdentity final : public Vesk::Pemble::Shared::IIdentityManager {
public:
    // The tests count on this number: the round id is expected to be the clock's seconds plus
    // 4242, and the survey link to end in 4242.
    std::int64_t coreUserId = 4242;
    const Action& LoginErrorAction() const override { return none_; }
    void SetLoginErrorAction(Action) override {}
    const Action& LoginSuccessAction() const override { return none_; }
    void SetLoginSuccessAction(Action) override {}
    const Action& LogoutAction() const override { return none_; }
    void SetLogoutAction(Action) override {}
    std::int64_t GetCoreUserId() const override { return coreUserId; }
    std::int64_t GetSignInSource() const override { return 0; }
    bool IsPlayerLoggedIn() const override { return true; }
    void LogRuntimeIdentity() override {}
    std::optional<std::string> GetSessionKey() const override { return std::nullopt; }
    void LoginPlayer() override {}
    void Dispose() override {}

private:
    // The getters return a reference, so the empty action has to be a member that outlives the
    // call.
    Action none_;
};

// Records the transitions asked for.
class RecordingStateMachine final : public Pemble::Shared::IAppStateMachine {
public:
    using E = Pemble::Shared::AppStateEvents;
    using I = Pemble::Shared::AppStates;
    std::vector<E> transitions;
    void Init(std::shared_ptr<State>, std::shared_ptr<const Pemble::Shared::IStateContext>) override {}
    void RegisterState(std::shared_ptr<State>) override {}
    void RegisterTransition(E, I, I) override {}
    // Only the event is kept; the context and the flag are ignored. Nothing leaves the game, so a
    // test can go on with the same controller after a transition to the meta screen.
    void Transition(const E event, std::shared_ptr<const Pemble::Shared::IStateContext>, bool) override {
        transitions.push_back(event);
    }
    // Stays Game whatever transitions were recorded.
    I GetCurrentState() const override { return I::Game; }
    State* CurrentState() const override { return nullptr; }
    void TearDown() override {}
    void Update() override {}
};

// Registers the test's containers process-wide, as the game's roots do.
class TestContextRoot final : public Di::ContextRoot {};

// GoogleTest constructs a new fixture for each test, so members start fresh by themselves; only
// state held outside the object depends on ResetAll.
class GameManagerFixture : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;
    using PopupId = Pemble::Tiles::PopupId;
    using GameManager = Pemble::Tiles::GameManager;

    // The order matters: the popup canvas and the popup templates must exist before BuildServices
    // hands them to the popup manager, and the bus before Record subscribes to it.
    void SetUp() override {
        // Also run at the start, because another test in the same process may have left its state
        // behind.
        ResetAll();
        log_.emplace();
        // Fixes the draw of a random level past the end; tests that need another draw seed it
        // again.
        Engine::Random::InitState(1234);
        // The process id and the test's name keep tests running side by side out of each other's
        // saves.
        root_ = std::filesystem::temp_directory_path() /
                ("tiles_gm_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run may have left under the same name, so the player starts with
        // no saved coins, lives or progression.
        std::filesystem::remove_all(root_);
        Engine::Application::SetPersistentDataPathForTests(root_.string());
        // This clock stands still until Press moves it on. It is separate from clock_, which feeds
        // the tracking times.
        utc_ = std::make_shared<Runtime::ManualClock>(
            Runtime::DateTime(2026, 12, 27, 12, 0, 0, Runtime::DateTimeKind::Utc));
        Runtime::SetClock(utc_);
        // The start and end events are expected to report this seed, 777.
        Pemble::Shared::Rng::Initialize(777);

        models_ = PieceTemplates::RegisterAll();
        popups_ = PopupTemplates::RegisterAll();
        scene_ = BuildLevelScene();
        Engine::GameObject& canvasObject = Engine::UI::CreateUiObject("PopupCanvas");
        Engine::UI::Canvas& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
        canvas.SetSortingOrder(20);
        Engine::UI::CanvasScaler& scaler = canvasObject.AddComponent<Engine::UI::CanvasScaler>();
        scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = Engine::Vector2(720.0f, 1280.0f);
        // No frame has run since the reset, so the placement is worked out here, once the scaler
        // has its settings.
        canvas.UpdateScreenPlacement();
        popupCanvas_ = canvas;

        BuildServices();
        Record(starts_);
        Record(endEvents_);
        Record(generics_);
        Record(guis_);
        Engine::GameObject& levelsObject = Engine::GameObject::Create("Levels");
        // The list of levels stays empty until UseLevels fills it.
        levels_ = levelsObject.AddComponent<LevelManager>();

        Engine::GameObject& managerObject = Engine::GameObject::Create("GameManager");
        manager_ = managerObject.AddComponent<GameManager>();
        manager_->uiManager = scene_.hud;
        manager_->board = scene_.board;
        // Runs before the injection, so it takes nothing from a level: a 60 second timer still
        // reads 60 after the first frame that follows FirstSetup.
        Engine::RunFrame(Dt);
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed, possibly before the controller was
        // made.
        if (manager_) {
            // Comes before ResetAll, while the scene and services still exist. Some tests have
            // already torn the controller down themselves, so a second call must do no harm.
            manager_->Teardown();
        }
        ResetAll();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(root_);
    }

    // Clears the process-wide state the fixture touches, at both ends of a test. Anything new that
    // outlives the fixture object belongs here too, or results would depend on the order of the
    // tests.
    static void ResetAll() {
        Engine::Reset();
        Engine::Physics::Reset();
        PieceLooks::Reset();
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        Runtime::MainThreadQueue::ResetForTests();
        Runtime::ResetClockForTests();
        Pemble::Shared::ValdryButton::ResetForTests();
        Pemble::Shared::Rng::ResetForTests();
        Di::ContextRoot::ResetForTests();
        // The survey's "shown" setting is kept here; left at 1 by one test, it would stop the
        // survey from opening in the next.
        Engine::PlayerPrefs::DeleteAll();
    }

    // Each service is made after those it takes: the persister and the bus first, and the
    // progression before the lives that use it. clock_ and audio_ already exist through their
    // member initialisers.
    void BuildServices() {
        // One persister serves progression, lives and coins. A test can build a second storage on
        // it to check that a value was really saved and not just held in memory.
        persister_ = std::make_shared<Pemble::Shared::LocalPersister>(
            std::make_shared<Pemble::Shared::ApplicationPathsProvider>("tiles"));
        bus_ = std::make_shared<Pemble::Shared::EventService>();
        progression_ = std::make_shared<Pemble::Tiles::LevelProgressionStorage>(persister_);
        auto lifeConfig = std::make_shared<Pemble::Shared::TilesLifeConfigProvider>();
        lives_ = std::make_shared<Pemble::Shared::LifeService>(
            std::make_shared<Pemble::Shared::LocalLifeStorage>(persister_, lifeConfig), bus_,
            std::make_shared<Pemble::Shared::TimeService>(), progression_, lifeConfig);
        inventory_ = std::make_shared<Pemble::Shared::InventoryProvider<QuorrelItemType>>(
            std::make_shared<Pemble::Shared::InventoryStorage<QuorrelItemType>>(persister_), bus_);
        identity_ = std::make_shared<FixedIdentity>();
        roundIds_ = std::make_shared<Vesk::Pemble::Shared::GameRoundIdGenerator>(clock_, identity_);
        stateMachine_ = std::make_shared<RecordingStateMachine>();
        popupManager_ = std::make_shared<Pemble::Tiles::PopupManager>(
            popupCanvas_, popups_,
            std::make_shared<Pemble::Shared::StackedPanelVisibilityStrategy<PopupId, Pemble::Shared::PanelBase>>(), bus_);

        // What the popups are injected from when they are made.
        container_ = std::make_shared<Di::Container>(Pemble::Shared::InjectionContainers::TilesRoot);
        // These bindings cover the popups but not the whole controller. The test that injects from
        // the container adds the levels, camera, clock, round ids, state machine, piece models and
        // links itself.
        container_->Bind<Pemble::Tiles::PopupManager>().FromInstance(popupManager_);
        container_->Bind<Pemble::Shared::ILifeService>().FromInstance(
            std::static_pointer_cast<Pemble::Shared::ILifeService>(lives_));
        container_->Bind<Pemble::Shared::IEventService>().FromInstance(
            std::static_pointer_cast<Pemble::Shared::IEventService>(bus_));
        container_->Bind<Vesk::Pemble::Shared::IAudioService>().FromInstance(
            std::static_pointer_cast<Vesk::Pemble::Shared::IAudioService>(audio_));
        container_->Bind<Pemble::Shared::IInventoryProvider<QuorrelItemType>>().FromInstance(
            std::static_pointer_cast<Pemble::Shared::IInventoryProvider<QuorrelItemType>>(inventory_));
        // The same inventory object stands behind both interfaces, so coins written through one
        // are read through the other. FixtureServices keeps to this as well.
        container_->Bind<Pemble::Shared::IInventoryUpdater<QuorrelItemType>>().FromInstance(
            std::static_pointer_cast<Pemble::Shared::IInventoryUpdater<QuorrelItemType>>(inventory_));
        container_->Bind<Vesk::Pemble::Shared::IIdentityManager>().FromInstance(
            std::static_pointer_cast<Vesk::Pemble::Shared::IIdentityManager>(identity_));
        container_->Bind<Pemble::Shared::ILevelProgressionService>().FromInstance(
            std::static_pointer_cast<Pemble::Shared::ILevelProgressionService>(progression_));
        contextRoot_.AddContainer(container_);
    }

    // The levels the controller chooses from, then the creation step.
    void UseLevels(const std::vector<std::shared_ptr<LevelConfig>>& levels) {
        // An empty place in the list stands for a level whose file could not be read. After a
        // Teardown this can be called again with another list, followed by FirstSetup.
        levels_->levelConfigs = levels;
        manager_->Inject(FixtureServices());
    }

    // What the controller is injected with: the fixture's services.
    GameManager::Services FixtureServices() {
        GameManager::Services services;
        services.levelProgressionService = progression_;
        services.levelManager = levels_;
        // Made new on every call with its default values, unlike the shared services around it.
        services.gameplayConfig = std::make_shared<GameplayConfig>();
        services.eventService = bus_;
        services.popupManager = popupManager_;
        services.timeProvider = clock_;
        services.identityManager = identity_;
        services.gameRoundIdGenerator = roundIds_;
        services.stateMachine = stateMachine_;
        services.lifeService = lives_;
        services.inventoryUpdater = inventory_;
        services.inventoryProvider = inventory_;
        services.camera = scene_.camera;
        services.audioService = audio_;
        services.pieceModelCollection = models_;
        services.streakConfig = ThreeTierStreak();
        return services;
    }

    void Start(const std::vector<std::shared_ptr<LevelConfig>>& levels) {
        UseLevels(levels);
        manager_->FirstSetup();
        // The first frame only moves the state from Setup to Playing and the second runs the
        // timer, so a 60 second level returns from here with 60 - 1/60 seconds left and one life
        // used.
        Frames(2);
    }

    // A larger dt passes game time in fewer frames; neither of the two manual clocks moves with
    // it.
    static void Frames(const int count, const float dt = Dt) {
        for (int i = 0; i < count; ++i) {
            Engine::RunFrame(dt);
        }
    }

    // Call it before the win under test. With 480 set on a new player, a win that pays 20 leaves
    // 500.
    void SetCoins(const std::int64_t coins) {
        inventory_->UpdateItem(Pemble::Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, coins),
                               nullptr);
    }
    std::int64_t Coins() {
        const auto item = inventory_->GetItem(QuorrelItemType::QuorrelCurrency);
        // -1 means that no coin entry is stored, which a test can tell from a balance of 0.
        return item ? item->Amount() : -1;
    }
    // For a new player this is 4 after Start and 5 once a win has given the life back.
    int Lives() const { return lives_->GetData().LifeAmount; }

    // Needs a controller that already has its game system, as it does after Start.
    GameSystem& Game() const { return *manager_->GetGameSystem(); }

    // Returns the first piece of the kind that is a BasicPieceView and skips other views. When
    // none is left it throws, which fails the test at once with a clear reason.
    BasicPieceView& PilePiece(const Tag kind) {
        for (PieceView* view : Game().GetPieceViewsByTag(ToInt(kind), true)) {
            if (auto* basic = dynamic_cast<BasicPieceView*>(view)) {
                return *basic;
            }
        }
        throw std::runtime_error("no piece of that kind in the pile");
    }
    // The piece is looked up anew on each call, so three calls for A take three different pieces.
    // A fourth would throw in a level that holds only three.
    void Collect(const Tag kind) { Game().TryCollectPiece(PilePiece(kind)); }

    // A win by collecting a run of A (the level's only goal).
    void WinByCollecting() {
        Collect(A);
        Collect(A);
        Collect(A);
        // A third of a second at Dt, enough for the match to finish and the win to be handled;
        // tests check the Won state and the reward directly afterwards.
        Frames(20);
    }
    // Seven kinds side by side fill the tray.
    void LoseBySpace() {
        // One of each kind, so no three alike can match and free a place in the tray.
        for (const Tag kind : {A, B, C, D, E, F, G}) {
            Collect(kind);
        }
        Frames(3);
    }
    // The timer is read once, before the frames run. With 59.98 seconds left, 59.98 / 0.25 is cut
    // to 239, and 3 more make 242 frames or 60.5 seconds. The extra frames cover the part lost in
    // rounding down and leave time for the loss to be handled.
    void LoseByTime() { Frames(static_cast<int>(Game().Timer() / 0.25f) + 3, 0.25f); }

    // Gives null when the popup has not been made or is of another type than P.
    template <typename P>
    P* Popup(const PopupId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = popupManager_->Panels().GetSpawnedPanel(id);
        return panel ? dynamic_cast<P*>(panel.Get()) : nullptr;
    }
    bool Shown(const PopupId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = popupManager_->Panels().GetSpawnedPanel(id);
        // A popup that was made and then hidden still exists, so its active state decides,
        // including that of its parents.
        return panel && panel->gameObject().activeInHierarchy();
    }

    // A tap on the button, a second after the last one (the throttle lets it through).
    void Press(Pemble::Shared::ValdryButton& button) {
        // Must come before the click: utc_ does not move with frames, so a second press would
        // otherwise fall at the same instant as the first.
        utc_->Advance(Runtime::TimeSpan::FromSeconds(1.0));
        Engine::UI::PointerEventData data;
        data.button = Engine::UI::InputButton::Left;
        // Goes straight to the handler without a hit test, so a press here does not prove that the
        // button is visible or uncovered.
        button.OnPointerClick(data);
        // Only a twentieth of a second, enough for a popup to close. Slower effects need more
        // frames from the test, such as the survey page that opens half a second later.
        Frames(3);
    }

    template <typename E>
    void Record(std::vector<E>& into) {
        // Events are copied, so they can be examined after the publisher is done. The vector is
        // held by reference and must outlive the subscription, so pass a member and not a local.
        bus_->Subscribe<E>(Pemble::Shared::EventDelegate<E>([&into](const E& e) { into.push_back(e); }));
    }

    // Declared first and so destroyed last, after the services that may still log.
    std::optional<LogCapture> log_;
    std::filesystem::path root_;
    std::shared_ptr<Runtime::ManualClock> utc_;
    // Tests set its seconds by hand, apart from the frames: adding 7 makes a 60 second level
    // report a duration of 7 and 53.0 seconds left, however few frames ran.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    PieceModelCollectionPtr models_;
    Pemble::Tiles::PopupCollection popups_;
    LevelScene scene_;
    Engine::Ref<Engine::UI::Canvas> popupCanvas_;
    std::shared_ptr<Pemble::Shared::LocalPersister> persister_;
    std::shared_ptr<Pemble::Shared::EventService> bus_;
    std::shared_ptr<Pemble::Tiles::LevelProgressionStorage> progression_;
    std::shared_ptr<Pemble::Shared::LifeService> lives_;
    std::shared_ptr<Pemble::Shared::InventoryProvider<QuorrelItemType>> inventory_;
    std::shared_ptr<FixedIdentity> identity_;
    std::shared_ptr<Vesk::Pemble::Shared::GameRoundIdGenerator> roundIds_;
    std::shared_ptr<RecordingStateMachine> stateMachine_;
    std::shared_ptr<RecordingShellAudio> audio_ = std::make_shared<RecordingShellAudio>();
    std::shared_ptr<Pemble::Tiles::PopupManager> popupManager_;
    std::shared_ptr<Di::Container> container_;
    TestContextRoot contextRoot_;
    Engine::Ref<LevelManager> levels_;
    Engine::Ref<GameManager> manager_;
    // These four lists fill in order of arrival and are not cleared between levels, so a test that
    // plays twice finds the events of both rounds.
    std::vector<Pemble::Shared::RUVO::Events::GameStartEvent> starts_;
    std::vector<Pemble::Shared::RUVO::Events::GameEndEvent> endEvents_;
    std::vector<Pemble::Shared::RUVO::Events::GenericEvent> generics_;
    std::vector<Pemble::Shared::RUVO::Events::GuiInteractionEvent> guis_;
};

}  // namespace TilesTest
