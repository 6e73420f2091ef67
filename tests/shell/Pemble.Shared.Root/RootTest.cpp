/*
 * Runs the application root against the SDK start-up in each order the two can finish, then tears
 * it down at different moments. The root starts on a frame and start-up finishes on another, so
 * helpers step the engine until one or the other is done. A gated start-up step lets a test hold
 * start-up open for as long as it needs. Results are read from the log, the tracking lines and the
 * root's dependency container. Small tests of the round-id generator and the game list follow.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <Engine/Camera.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Find.hpp>
#include <Engine/Screen.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/Exceptions.hpp>

#include <Engine/Routine.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITrackingService.hpp"
#include "Pemble/Shared/Root/GameRoundIdGenerator.hpp"
#include "Pemble/Shared/Root/PembleConfig.hpp"
#include "Pemble/Shared/Root/Root.hpp"
#include "TestSupport/LoggedInPlayer.hpp"
#include "ShellFixture.hpp"

namespace {

using Pemble::Shared::AppStates;
using Pemble::Shared::Root;
using Vesk::Bootstrapping::Bootstrapper;
namespace Sdk = Vesk::Pemble::Shared;

// The text after this prefix is pure JSON, so the prefix must match the log line exactly, spaces
// included. A line logged with another user id would not be picked up.
constexpr const char* TrackingPrefix = "Tracking: { coreuserid:0}, ";
constexpr const char* LoginLine = "Root: automatic login";

class RootTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Pemble::App::RegisterFirstScene();
    }

    // Steps until the root has started; false if it never does.
    static bool StepUntilStarted(const Root& root, const int maxFrames = 10) {
        // The condition is tested before each step, so this returns in the very frame that started
        // the root and steps nothing if it has started already.
        for (int frame = 0; frame < maxFrames && !root.Initialized(); ++frame) {
            Step();
        }
        return root.Initialized();
    }

    static bool StepUntilStartupDone(const int maxFrames = 30) {
        for (int frame = 0; frame < maxFrames && !Bootstrapper::IsInitialized(); ++frame) {
            Step();
        }
        return Bootstrapper::IsInitialized();
    }

    // A start-up runner whose last step waits until the test opens the gate.
    void CreateGatedRunner() {
        // The gate is last, so the configuration and SDK steps can finish while start-up as a
        // whole stays open.
        Bootstrapper::InitializerList steps = {
            std::make_shared<Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer>(
                Pemble::App::ConfigurationProviderTemplate),
            std::make_shared<Vesk::RUVOInitializer::RuvoInitializer>(),
            std::make_shared<GateStep>(gateOpen),
        };
        Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
    }

    class GateStep final : public Vesk::Bootstrapping::StartupInitializer {
    public:
        // The flag is shared with the fixture; setting it there releases the wait when the step is
        // next polled.
        explicit GateStep(std::shared_ptr<bool> open) : open(std::move(open)) {}
        Engine::Routine Init() override {
            co_yield Engine::WaitUntil{[this] { return *open; }};
        }

    private:
        std::shared_ptr<bool> open;
    };

    // Starts closed. Tests that use the gated runner and never set it keep start-up unfinished.
    std::shared_ptr<bool> gateOpen = std::make_shared<bool>(false);

    // The JSON part of each tracking line.
    std::vector<nlohmann::json> TrackedEvents() const {
        std::vector<nlohmann::json> events;
        for (const std::string& line : LogsStartingWith(TrackingPrefix)) {
            // The prefix is cut off first because parse throws on text that is not JSON.
            events.push_back(nlohmann::json::parse(line.substr(std::string(TrackingPrefix).size())));
        }
        return events;
    }
};

// Registered by reference, so a counter has to outlive the root's tear-down. The tests that use it
// destroy the root and step a frame before the counter goes out of scope.
class ShutdownCounter final : public Pemble::Shared::IShutdown {
public:
    void Shutdown() override { ++calls; }
    int calls = 0;
};

TEST_F(RootTest, StartupFinishedBeforeTheRootStartsBindsTheSdkInsideInit) {
    Pemble::App::CreateStartupRunner();
    ASSERT_TRUE(StepUntilStartupDone());

    Root& root = Pemble::App::CreateSceneRoot();
    // Creating the root does not start it; that takes a frame.
    ASSERT_FALSE(root.Initialized());
    ASSERT_TRUE(StepUntilStarted(root));

    // In the frame that started the root, before anything else ran.
    EXPECT_TRUE(root.AreSdkBindingsMade());
    EXPECT_EQ(CountLogs(LoginLine), 1);
    // One event for the device tier and one for the device itself.
    EXPECT_EQ(TrackedEvents().size(), 2u);
    EXPECT_TRUE(root.Container()->HasBinding<Sdk::IIdentityManager>());
    EXPECT_NE(root.RoundIdGenerator(), nullptr);
}

// The opposite order: the root runs for ten frames with start-up still held by the gate, then has
// to bind when the success event arrives.
TEST_F(RootTest, StartupFinishingAfterTheRootStartedBindsTheSdkOnce) {
    CreateGatedRunner();
    Root& root = Pemble::App::CreateSceneRoot();
    ASSERT_TRUE(StepUntilStarted(root));
    Step(10);
    ASSERT_FALSE(Bootstrapper::IsInitialized());

    // Started without the SDK: the round-id generator is bound but not made.
    EXPECT_FALSE(root.AreSdkBindingsMade());
    // The generator needs the identity manager, which is not bound yet. Its binding can exist this
    // early only because nothing resolves it until the SDK is there.
    EXPECT_FALSE(root.Container()->HasBinding<Sdk::IIdentityManager>());
    EXPECT_TRUE(root.Container()->HasBinding<Sdk::GameRoundIdGenerator>());
    EXPECT_EQ(root.RoundIdGenerator(), nullptr);
    EXPECT_EQ(CountLogs(LoginLine), 0);

    *gateOpen = true;
    ASSERT_TRUE(StepUntilStartupDone());
    EXPECT_TRUE(root.AreSdkBindingsMade());
    ASSERT_NE(root.RoundIdGenerator(), nullptr);
    // The root's generator and the container's must be the same object, and it must use the
    // container's identity manager. A second instance could follow a different player.
    EXPECT_EQ(root.RoundIdGenerator(), root.Container()->Resolve<Sdk::GameRoundIdGenerator>());
    EXPECT_EQ(root.RoundIdGenerator()->IdentityManager(), root.Container()->Resolve<Sdk::IIdentityManager>());

    // A second success report finds the handler gone.
    Bootstrapper::OnInitialized.Invoke();
    Step(5);
    // A second binding would have doubled these to 2 logins and 4 events.
    EXPECT_EQ(CountLogs(LoginLine), 1);
    EXPECT_EQ(TrackedEvents().size(), 2u);
}

// The tier is None because nothing is detected here, and the profiles must still be applied once.
TEST_F(RootTest, StartAppliesTheDetectedTierToTheProfiles) {
    Root& root = Pemble::App::BuildFirstScene();
    ASSERT_TRUE(StepUntilStarted(root));
    const Vesk::Performance::ProfileManager& profiles = Vesk::Performance::ProfileManager::Instance();
    EXPECT_EQ(profiles.ApplyCount(), 1);
    EXPECT_EQ(profiles.DeviceTier(), Tier::None);
}

TEST_F(RootTest, DeviceTrackingEventsCarryTheTierAndTheDevice) {
    Pemble::App::BuildFirstScene();
    ASSERT_TRUE(StepUntilStartupDone());
    const std::vector<nlohmann::json> events = TrackedEvents();
    // The order matters: the tier event comes first and the device event second. The sizes are
    // asserted before indexing because a const JSON array does not check its bounds.
    ASSERT_EQ(events.size(), 2u);

    const nlohmann::json& tier = events[0]["params"];
    ASSERT_EQ(tier.size(), 5u);
    EXPECT_EQ(tier[2], "CanNotDetect");
    EXPECT_EQ(tier[3], "None");
    EXPECT_EQ(tier[4], "");

    const nlohmann::json& device = events[1]["params"];
    ASSERT_EQ(device.size(), 18u);
    // Parameters are told apart by position alone, so inserting one shifts the indexes checked
    // here.
    EXPECT_EQ(device[2], Engine::Screen::width());
    EXPECT_EQ(device[3], Engine::Screen::height());
    EXPECT_EQ(device[11], "Desktop");
    EXPECT_EQ(device[17], "");
}

// Quitting already shuts the listeners down; the destruction that follows must notice this and not
// call them again.
TEST_F(RootTest, QuitThenDestroyShutsDownOnce) {
    Root& root = Pemble::App::BuildFirstScene();
    ASSERT_TRUE(StepUntilStarted(root));
    ShutdownCounter counter;
    root.Notifier()->RegisterShutdown(counter);

    root.OnApplicationQuit();
    Engine::Object::Destroy(&root.gameObject());
    Step();
    EXPECT_EQ(counter.calls, 1);
}

// The notifier's listeners (the tracking handler among them) live in the root container:
// destruction shuts them down before the container lets them go.
TEST_F(RootTest, DestroyWithoutQuitShutsDownBeforeReleasingServices) {
    Root& root = Pemble::App::BuildFirstScene();
    // Waits for start-up, not just for the root's start, so that the listeners bound with the SDK
    // are present when the root goes.
    ASSERT_TRUE(StepUntilStartupDone());
    ShutdownCounter counter;
    root.Notifier()->RegisterShutdown(counter);
    Engine::Object::Destroy(&root.gameObject());
    Step();
    EXPECT_EQ(counter.calls, 1);
}

// The root goes while start-up is still held open. Its success handler must go with it, or opening
// the gate would call into a destroyed object; no login line shows that it did not run.
TEST_F(RootTest, RootDestroyedBeforeStartupEndsIsNotCalledBack) {
    CreateGatedRunner();
    Root& root = Pemble::App::CreateSceneRoot();
    ASSERT_TRUE(StepUntilStarted(root));
    Engine::Object::Destroy(&root.gameObject());
    Step();
    *gateOpen = true;
    ASSERT_TRUE(StepUntilStartupDone());
    EXPECT_EQ(CountLogs(LoginLine), 0);
}

// The first scene run headless, as `tiles --headless --frames 300` runs it.
TEST_F(RootTest, FirstSceneRunsFromStartupToTheMetaScreen) {
    Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
    Step(300);

    // A missing line gives a negative index, so the first index in a chain is checked against 0
    // and the later ones only against the one before. For example, sdkReady > configReady >= 0
    // proves that both lines exist and are in order.
    const int configReady = LogIndex("[shell] start-up step ready: ConfigurationProviderInitializer");
    const int sdkReady = LogIndex("[shell] start-up step ready: RuvoInitializer");
    const int splash = LogIndex("Enter State:Splash Exit State: Init");
    const int meta = LogIndex("Enter State:Meta Exit State: Splash");
    const int login = LogIndex(LoginLine);
    ASSERT_GE(configReady, 0);
    EXPECT_GT(sdkReady, configReady);
    EXPECT_GE(splash, 0);
    // The state changes and the SDK steps are ordered only among themselves, as nothing here fixes
    // how the two chains interleave.
    EXPECT_GT(meta, splash);
    EXPECT_GT(login, sdkReady);
    EXPECT_EQ(TrackedEvents().size(), 2u);
    EXPECT_EQ(CountLogs("[shell] settings popup opened"), 1);

    const Root* const root = Engine::FindObjectOfType<Root>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->StateMachine()->GetCurrentState(), AppStates::Meta);
    // The fallback of 99 would show if nothing had been stored; 0 dB is full volume.
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("MusicVolume", 99.0f), 0.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("SoundVolume", 99.0f), 0.0f);
}

// The root container hands out the scene's canvases and cameras through their handles:
// once one is destroyed it resolves as null, never as the freed object.
TEST_F(RootTest, DestroyedSceneObjectsResolveAsNull) {
    Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
    Step(3);
    Root* const root = Engine::FindObjectOfType<Root>();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(StepUntilStarted(*root));
    const std::shared_ptr<Di::Container> container = root->Container();
    const auto hud = container->Resolve<Engine::UI::Canvas>("HudCanvas");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(container->Resolve<Engine::Camera>("UICamera"), nullptr);

    // One goes with its whole game object and the other as a single component, so both ways of
    // destroying are covered.
    Engine::Object::Destroy(&hud->gameObject());
    Engine::Object::Destroy(root->uiCamera.Get());
    Step();
    // The test still holds hud here, so a lookup based on reference counts would still find it.
    // Null shows that the engine object's own life decides. PopupCanvas, not destroyed, must still
    // resolve.
    EXPECT_EQ(container->Resolve<Engine::UI::Canvas>("HudCanvas"), nullptr);
    EXPECT_EQ(container->Resolve<Engine::Camera>("UICamera"), nullptr);
    EXPECT_NE(container->Resolve<Engine::UI::Canvas>("PopupCanvas"), nullptr);
}

// A clock that stands still, so ids can be compared exactly. The two epoch values describe the
// same moment, 1700000000 s and 1700000000000 ms; the remaining members return plain defaults.
class FixedTime final : public Sdk::ITimeProvider {
public:
    std::int64_t GetCurrentTimeInSeconds() const override { return 1700000000; }
    std::int64_t GetCurrentTimeInMilliseconds() const override { return 1700000000000; }
    Runtime::DateTime GetCurrentDateTimeUtc() const override { return {}; }
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime&) const override { return {}; }
    bool IsWeekend(Runtime::DayOfWeek) const override { return false; }
    Runtime::TimeSpan GetTimeSinceStartup() const override { return {}; }
};

// The player's user id starts at 0, so the first id is the bare time. After the change it is
// 1700000000 + 4200000000123 = 4201700000123, which needs 64 bits. The same generator gives both,
// so the user id is read at each call and not kept from construction.
TEST(GameRoundIdGeneratorTest, IdIsEpochSecondsPlusTheCurrentCoreUserId) {
    const auto player = std::make_shared<TestSupport::LoggedInPlayer>();
    const Sdk::GameRoundIdGenerator generator(std::make_shared<FixedTime>(), player);
    EXPECT_EQ(generator.NewGameRoundId(), 1700000000);
    player->coreUserId = 4200000000123;
    EXPECT_EQ(generator.NewGameRoundId(), 4201700000123);
}

// The missing service is reported by the constructor, not later by the first request for an id.
TEST(GameRoundIdGeneratorTest, NeedsBothServices) {
    EXPECT_THROW(Sdk::GameRoundIdGenerator(std::make_shared<FixedTime>(), nullptr), Runtime::ArgumentNullException);
}

// The last field of a game decides whether it is listed: Clicker is false and drops out, while
// Tiles and Merge keep their order. Clearing the result leaves all 3 games in the config, so
// callers may change the list they get.
TEST(PembleConfigTest, EnabledGamesAreANewListInOrder) {
    Pemble::Shared::PembleConfig config;
    EXPECT_TRUE(config.GetEnabledGames().empty());
    config.games = {{"Clicker", "ClickerRoot", false}, {"Tiles", "TilesRoot", true}, {"Merge", "MergeRoot", true}};
    std::vector<Pemble::Shared::PembleGame> enabled = config.GetEnabledGames();
    ASSERT_EQ(enabled.size(), 2u);
    EXPECT_EQ(enabled[0].name, "Tiles");
    EXPECT_EQ(enabled[1].name, "Merge");
    enabled.clear();
    EXPECT_EQ(config.games.size(), 3u);
}

}  // namespace
