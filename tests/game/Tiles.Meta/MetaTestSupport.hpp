/*
 * Builds a playable meta shell for each test: SetUp wires storage, services, both panel managers
 * and two containers, and tests then show screens, press buttons and read what the doubles
 * recorded. Two times run apart: Frames steps the engine, while utc_ stands still until it is
 * advanced. The services share one persister and one event bus, so a change made through a helper
 * reaches the widgets on screen. Audio, app state and the terms-of-use flow are replaced by
 * doubles that only note calls. Global engine state is cleared before and after each test, so the
 * order inside SetUp matters.
 */
#pragma once
// The meta screens over the player's real lives, progression and coins (saved under a
// folder of this test's own), with the real popup and screen managers on their canvases
// and the screens made from their templates. The clock is manual, frames are stepped
// with a fixed delta, and buttons are pressed through their click handler with the
// throttle's clock moved on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/Input.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/PointerEventData.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/Life/LifeService.hpp"
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"
#include "Pemble/Shared/Services/Life/TilesLifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/UI/Panel/SinglePanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenTemplates.hpp"
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"
#include "Runtime/Clock.hpp"
#include "Runtime/MainThreadQueue.hpp"
#include "TestSupport/LoggedInPlayer.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"

namespace MetaTest {

using Vesk::Constants::QuorrelItemType;
using Pemble::Tiles::PopupId;
using Pemble::Tiles::ScreenId;

// The shell's audio service as the screens see it: numbered triggers recorded, mixer
// levels kept in memory.
class RecordingAudio final : public Vesk::Pemble::Shared::IAudioService {
public:
    // Ids in call order, from both integer overloads of TriggerEvent. The GameObject is dropped,
    // so a test cannot tell a sound tied to an object from one without.
    std::vector<int> ids;
    std::map<std::string, float> mixer;

    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    // Triggers named by string leave no trace here, so an empty ids does not prove that no named
    // event was raised.
    void TriggerEvent(const std::string&) override {}
    void TriggerEvent(const std::string&, Engine::GameObject&) override {}
    void TriggerEvent(const int id) override { ids.push_back(id); }
    void TriggerEvent(const int id, Engine::GameObject&) override { ids.push_back(id); }
    // Returns false and leaves value untouched until the parameter has been set once, so a
    // caller's own default survives.
    bool GetMixerFloat(const std::string& parameter, float& value) override {
        const auto found = mixer.find(parameter);
        if (found == mixer.end()) return false;
        value = found->second;
        return true;
    }
    void SetMixerFloat(const std::string& parameter, const float value) override { mixer[parameter] = value; }
    void Setup(std::shared_ptr<Vaula::VaulaInitPack>, std::shared_ptr<Engine::AudioMixer>) override {}
};

// Records the state events fired, with the engine time of each.
class RecordingStateMachine final : public Pemble::Shared::IAppStateMachine {
public:
    using E = Pemble::Shared::AppStateEvents;
    using I = Pemble::Shared::AppStates;
    // The context handed to Transition is not kept; only the event and the synchronous flag can be
    // checked.
    struct Fired {
        E event;
        bool synchronous;
    };
    std::vector<Fired> fired;
    void Init(std::shared_ptr<State>, std::shared_ptr<const Pemble::Shared::IStateContext>) override {}
    void RegisterState(std::shared_ptr<State>) override {}
    void RegisterTransition(E, I, I) override {}
    // Nothing is entered or left: the call is only appended, so firing the same event twice gives
    // two entries.
    void Transition(const E event, std::shared_ptr<const Pemble::Shared::IStateContext>, const bool synchronous) override {
        fired.push_back({event, synchronous});
    }
    // Stays Meta whatever has been fired, so code that asks for the state after a transition still
    // sees Meta.
    I GetCurrentState() const override { return I::Meta; }
    State* CurrentState() const override { return nullptr; }
    void TearDown() override {}
    void Update() override {}
    // Drops the synchronous flags so that a test can compare the whole sequence of events in one
    // matcher; read fired itself when the flag matters.
    std::vector<E> Events() const {
        std::vector<E> events;
        for (const Fired& f : fired) events.push_back(f.event);
        return events;
    }
};

// Counts the flows started.
class CountingTermsOfUse final : public Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews {
public:
    int flows = 0;
    // Returns the new count, so the first flow gets 1 and the second 2. The callback is never
    // invoked, which means that a started flow never reports an end.
    std::int64_t TriggerFlow(Vesk::RUVO::TermsOfUseViews::Data::TermsOfUseViewsTriggerFlowCallback,
                             std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
                             std::shared_ptr<Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) override {
        return ++flows;
    }
    std::intptr_t NativeInstancePtr() const override { return 0; }
    bool IsNativeInstanceAvailable() const override { return false; }
    void Dispose() override {}
};

// Adds nothing to its base; the fixture holds one as a member and hands it both containers.
class TestContextRoot final : public Di::ContextRoot {};

class MetaFixture : public ::testing::Test {
protected:
    // One frame at 60 per second, so Frames(3) is 0.05 s of engine time.
    static constexpr float Dt = 1.0f / 60.0f;

    // ResetAll comes first because it also resets the clock and would undo the manual one. The
    // data path has to be set before BuildServices creates the persister, and the canvases must
    // exist before the managers receive them.
    void SetUp() override {
        ResetAll();
        // The process id keeps test processes running side by side out of each other's saves, and
        // the test name separates tests within one process.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("tiles_meta_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, and files left under the same name would be loaded as
        // this player's progress.
        std::filesystem::remove_all(folder_);
        Engine::Application::SetPersistentDataPathForTests(folder_.string());
        // A fixed start makes life countdowns independent of the machine's time.
        utc_ = std::make_shared<Runtime::ManualClock>(Runtime::DateTime(2026, 12, 27, 12, 0, 0, Runtime::DateTimeKind::Utc));
        Runtime::SetClock(utc_);
        // Returning true reports the link as opened, while it only lands in opened_. The lambda
        // captures this, so TearDown has to remove it before the fixture is destroyed.
        Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        // The higher sorting order draws popups over the screens, which sit at 0.
        popupCanvas_ = MakeCanvas("PopupCanvas", 20);
        screenCanvas_ = MakeCanvas("ScreenCanvas", 0);
        BuildServices();
    }

    void TearDown() override {
        ResetAll();
        Engine::Application::SetUrlOpener(nullptr);
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(folder_);
    }

    // Touches only process-wide state, hence static. It runs at both ends of a test, so leftovers
    // of an earlier test in the same process do not leak in and this test leaves none.
    static void ResetAll() {
        Engine::Reset();
        Engine::Input::Reset();
        Engine::UI::EventSystem::Reset();
        Runtime::MainThreadQueue::ResetForTests();
        Runtime::ResetClockForTests();
        Pemble::Shared::ValdryButton::ResetForTests();
        Di::ContextRoot::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
    }

    static Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name, const int order) {
        Engine::GameObject& object = Engine::UI::CreateUiObject(name);
        Engine::UI::Canvas& canvas = object.AddComponent<Engine::UI::Canvas>();
        canvas.SetSortingOrder(order);
        Engine::UI::CanvasScaler& scaler = object.AddComponent<Engine::UI::CanvasScaler>();
        scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = Engine::Vector2(720.0f, 1280.0f);
        // Comes after the scaler has its mode and resolution; SetUp steps no frame that could do
        // the placement later.
        canvas.UpdateScreenPlacement();
        return Engine::Ref<Engine::UI::Canvas>(&canvas);
    }

    // Follows the dependencies: persister and bus first, then the services built on them, then the
    // managers, and the containers last. Passing a second bus or persister anywhere would cut that
    // service off from the others.
    void BuildServices() {
        namespace Shared = Pemble::Shared;
        namespace Sdk = Vesk::Pemble::Shared;
        persister_ = std::make_shared<Shared::LocalPersister>(std::make_shared<Shared::ApplicationPathsProvider>("tiles"));
        bus_ = std::make_shared<Shared::EventService>();
        progression_ = std::make_shared<Pemble::Tiles::LevelProgressionStorage>(persister_);
        lifeConfig_ = std::make_shared<Shared::TilesLifeConfigProvider>();
        // The storage and the service receive the same lifeConfig_, so they agree on the maximum
        // and on the regeneration time.
        lives_ = std::make_shared<Shared::LifeService>(std::make_shared<Shared::LocalLifeStorage>(persister_, lifeConfig_),
                                                       bus_, std::make_shared<Shared::TimeService>(), progression_,
                                                       lifeConfig_);
        inventory_ = std::make_shared<Shared::InventoryProvider<QuorrelItemType>>(
            std::make_shared<Shared::InventoryStorage<QuorrelItemType>>(persister_), bus_);
        popupManager_ = std::make_shared<Pemble::Tiles::PopupManager>(
            popupCanvas_, Pemble::Tiles::PopupTemplates::RegisterAll(),
            std::make_shared<Shared::StackedPanelVisibilityStrategy<PopupId, Shared::PanelBase>>(), bus_);
        // Registers the default stages; a test that needs its own registers the templates again
        // before the map is first shown.
        screenManager_ = std::make_shared<Pemble::Tiles::ScreenManager>(
            screenCanvas_, Pemble::Tiles::ScreenTemplates::RegisterAll(),
            std::make_shared<Shared::SinglePanelVisibilityStrategy<ScreenId, Shared::PanelBase>>(), bus_);

        // The shell's root container holds what the terms-of-use handler needs.
        rootContainer_ = std::make_shared<Di::Container>(Shared::InjectionContainers::Root);
        // The cast only changes the pointer's type to the bound interface. It is still the
        // fixture's object, so counts read from termsOfUse_ are those of the flows the screens
        // start. The same holds for the casts of members below.
        rootContainer_->Bind<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>().FromInstance(
            std::static_pointer_cast<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>(termsOfUse_));
        container_ = rootContainer_->CreateSubContainer(Shared::InjectionContainers::TilesRoot);
        container_->Bind<Pemble::Tiles::PopupManager>().FromInstance(popupManager_);
        container_->Bind<Pemble::Tiles::ScreenManager>().FromInstance(screenManager_);
        container_->Bind<Shared::IAppStateMachine>().FromInstance(std::static_pointer_cast<Shared::IAppStateMachine>(stateMachine_));
        container_->Bind<Shared::ILifeService>().FromInstance(std::static_pointer_cast<Shared::ILifeService>(lives_));
        container_->Bind<Shared::ILifeConfigProvider>().FromInstance(
            std::static_pointer_cast<Shared::ILifeConfigProvider>(lifeConfig_));
        container_->Bind<Shared::IEventService>().FromInstance(std::static_pointer_cast<Shared::IEventService>(bus_));
        container_->Bind<Sdk::IAudioService>().FromInstance(std::static_pointer_cast<Sdk::IAudioService>(audio_));
        // Made only for the binding; the fixture keeps no pointer to it.
        container_->Bind<Sdk::ITimeProvider>().FromInstance(
            std::static_pointer_cast<Sdk::ITimeProvider>(std::make_shared<Sdk::TrackingTimeUtil>()));
        container_->Bind<Shared::IInventoryProvider<QuorrelItemType>>().FromInstance(
            std::static_pointer_cast<Shared::IInventoryProvider<QuorrelItemType>>(inventory_));
        container_->Bind<Sdk::IIdentityManager>().FromInstance(std::static_pointer_cast<Sdk::IIdentityManager>(identity_));
        container_->Bind<Shared::ILevelProgressionService>().FromInstance(
            std::static_pointer_cast<Shared::ILevelProgressionService>(progression_));
        contextRoot_.AddContainer(rootContainer_);
        contextRoot_.AddContainer(container_);
    }

    // Moves engine time only. Anything that depends on the UTC clock, such as a life coming due,
    // needs utc_->Advance as well.
    static void Frames(const int count, const float dt = Dt) {
        for (int i = 0; i < count; ++i) {
            Engine::RunFrame(dt);
        }
    }

    // The show is not awaited; the two frames give it time to spawn and activate the panel. A
    // failure is not returned, so check with ScreenShown or Screen.
    void ShowScreen(const ScreenId id) {
        Runtime::FireAndForget(screenManager_->ShowAsync(id, true, true, std::any()));
        Frames(2);
    }

    // Gives null when the panel has not been spawned or is not an S. A panel that was spawned and
    // then hidden is still returned, so non-null does not mean visible.
    template <typename S>
    S* Screen(const ScreenId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = screenManager_->Panels().GetSpawnedPanel(id);
        return panel ? dynamic_cast<S*>(panel.Get()) : nullptr;
    }
    // Tests the whole hierarchy: a panel that is active itself under an inactive parent counts as
    // hidden.
    bool ScreenShown(const ScreenId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = screenManager_->Panels().GetSpawnedPanel(id);
        return panel && panel->gameObject().activeInHierarchy();
    }
    template <typename P>
    P* Popup(const PopupId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = popupManager_->Panels().GetSpawnedPanel(id);
        return panel ? dynamic_cast<P*>(panel.Get()) : nullptr;
    }
    bool PopupShown(const PopupId id) const {
        const Engine::Ref<Pemble::Shared::PanelBase> panel = popupManager_->Panels().GetSpawnedPanel(id);
        return panel && panel->gameObject().activeInHierarchy();
    }

    // A tap on the button, a second after the last one (the throttle lets it through).
    void Press(Pemble::Shared::ValdryButton& button) {
        // This also moves the clock the lives run on: ten presses bring the next life ten seconds
        // closer.
        utc_->Advance(Runtime::TimeSpan::FromSeconds(1.0));
        Engine::UI::PointerEventData data;
        data.button = Engine::UI::InputButton::Left;
        // The click goes straight to the button without a raycast, so a button covered by a popup
        // receives it too.
        button.OnPointerClick(data);
        Frames(3);
    }

    // Sets the balance rather than adding to it: 100 followed by 120 leaves 120.
    void SetCoins(const std::int64_t coins) {
        inventory_->UpdateItem(Pemble::Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, coins),
                               nullptr);
    }
    // Asks the service each time instead of counting, so it works for any configured maximum. The
    // clock stands still meanwhile, so no life falls due during the loop.
    void UseAllLives() {
        while (lives_->HasLife()) {
            lives_->UseLife(0, 0);
        }
    }

    std::filesystem::path folder_;
    std::shared_ptr<Runtime::ManualClock> utc_;
    std::vector<std::string> opened_;
    Engine::Ref<Engine::UI::Canvas> popupCanvas_;
    Engine::Ref<Engine::UI::Canvas> screenCanvas_;
    std::shared_ptr<Pemble::Shared::LocalPersister> persister_;
    std::shared_ptr<Pemble::Shared::EventService> bus_;
    std::shared_ptr<Pemble::Tiles::LevelProgressionStorage> progression_;
    std::shared_ptr<Pemble::Shared::TilesLifeConfigProvider> lifeConfig_;
    std::shared_ptr<Pemble::Shared::LifeService> lives_;
    std::shared_ptr<Pemble::Shared::InventoryProvider<QuorrelItemType>> inventory_;
    // This and the three doubles below are created with the fixture, before SetUp runs, so
    // BuildServices can bind them straight away.
    std::shared_ptr<TestSupport::LoggedInPlayer> identity_ = std::make_shared<TestSupport::LoggedInPlayer>(4242);
    std::shared_ptr<RecordingStateMachine> stateMachine_ = std::make_shared<RecordingStateMachine>();
    std::shared_ptr<RecordingAudio> audio_ = std::make_shared<RecordingAudio>();
    std::shared_ptr<CountingTermsOfUse> termsOfUse_ = std::make_shared<CountingTermsOfUse>();
    std::shared_ptr<Pemble::Tiles::PopupManager> popupManager_;
    std::shared_ptr<Pemble::Tiles::ScreenManager> screenManager_;
    std::shared_ptr<Di::Container> rootContainer_;
    std::shared_ptr<Di::Container> container_;
    // Declared last and therefore destroyed first, before the containers and services it was
    // given.
    TestContextRoot contextRoot_;
};

}  // namespace MetaTest
