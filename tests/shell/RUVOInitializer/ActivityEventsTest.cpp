/*
 * Checks that window events raised through Engine::Application reach the subscribers of the
 * lifecycle module as Android activity callbacks. The fixture resets the engine and the activity
 * state around each test, because both are shared by the whole process, and records callback names
 * in arrival order. A test builds a registry, asks it for the module, which then listens to the
 * activity, raises window events and compares the names. The registry is destroyed inside the test
 * body, so the subscription handles are disposed of later, in TearDown.
 */
#include <gmock/gmock.h>

#include <Android/ActivityLifecycle.hpp>
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/EngineLoop.hpp>
#include <Vesk/RUVOInitializer/RUVO.hpp>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Vesk::RUVO::AndroidLifecycle::Data::AndroidLifecycleThread;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
using ::testing::ElementsAre;

constexpr auto GameThread = AndroidLifecycleThread::RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD;

// The doubled braces give an object with one member: nlohmann reads a list of string-keyed pairs
// as an object, not as an array.
std::shared_ptr<RuvoRunConfiguration> LazyConfiguration() {
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    configuration->ReadJson(nlohmann::json{{"useLazyInitialization", true}});
    return configuration;
}

class ActivityEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Android::ActivityLifecycle::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        for (const auto& handler : handlers_) {
            handler->Dispose();
        }
        Engine::Reset();
        Android::ActivityLifecycle::Reset();
        Engine::Debug::SetConsoleOutput(true);
    }

    // Subscribes to every event of the activity that a desktop window can cause.
    void SubscribeAll(Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle& lifecycle) {
        // The outer lambda binds a name and returns the callback. Callbacks write to the fixture
        // through this, and the fixture outlives the test's registry.
        const auto note = [this](const char* name) { return [this, name] { seen.emplace_back(name); }; };
        // emplace_back adds an empty shared_ptr and passes it by reference, for the call to fill
        // with the handle that TearDown disposes of.
        lifecycle.SubscribeOnPause(note("Pause"), GameThread, handlers_.emplace_back());
        lifecycle.SubscribeOnStop(note("Stop"), GameThread, handlers_.emplace_back());
        lifecycle.SubscribeOnRestart(note("Restart"), GameThread, handlers_.emplace_back());
        lifecycle.SubscribeOnStart(note("Start"), GameThread, handlers_.emplace_back());
        lifecycle.SubscribeOnResume(note("Resume"), GameThread, handlers_.emplace_back());
        lifecycle.SubscribeOnDestroy(note("Destroy"), GameThread, handlers_.emplace_back());
    }

    std::vector<std::string> seen;

private:
    std::vector<std::shared_ptr<NativeAllocationsHandler>> handlers_;
};

// The window losing focus, being minimised and restored, regaining focus and closing
// reaches the module's subscribers as the activity's callbacks, through its library.
TEST_F(ActivityEventsTest, WindowFocusPauseAndQuitReachTheLifecycleSubscribers) {
    RUVO registry(LazyConfiguration());
    const auto lifecycle = registry.AndroidLifecycle();
    ASSERT_NE(lifecycle, nullptr);
    SubscribeAll(*lifecycle);

    Engine::Application::NotifyFocusChanged(false);
    Engine::Application::NotifyPauseChanged(true);
    Engine::Application::NotifyPauseChanged(false);
    Engine::Application::NotifyFocusChanged(true);
    // Four window events give five callbacks, because an Android activity coming back from Stop
    // runs Restart and then Start.
    EXPECT_THAT(seen, ElementsAre("Pause", "Stop", "Restart", "Start", "Resume"));

    seen.clear();
    Engine::Application::Quit();
    Engine::StepFrames(1, 1.0f / 60.0f);
    EXPECT_THAT(seen, ElementsAre("Pause", "Stop", "Destroy"));
    registry.Destroy();
}

// An event before anyone subscribes is held by the library and delivered by the flush that
// the lifecycle pump makes at the app start.
TEST_F(ActivityEventsTest, EventBeforeAnySubscriberArrivesWithTheFlush) {
    RUVO registry(LazyConfiguration());
    const auto lifecycle = registry.AndroidLifecycle();
    ASSERT_NE(lifecycle, nullptr);
    // The module already exists here, so it hears the loss of focus although it has no subscriber
    // yet.
    Engine::Application::NotifyFocusChanged(false);
    SubscribeAll(*lifecycle);
    EXPECT_TRUE(seen.empty());
    lifecycle->FlushCachedEvents();
    EXPECT_THAT(seen, ElementsAre("Pause"));
    registry.Destroy();
}

// Once the registry is destroyed (the library's instance freed), window events reach
// nothing of it.
TEST_F(ActivityEventsTest, DestroyedRegistryHearsNoMoreWindowEvents) {
    RUVO registry(LazyConfiguration());
    ASSERT_NE(registry.AndroidLifecycle(), nullptr);
    EXPECT_EQ(Android::ActivityLifecycle::ListenerCount(), 1u);
    registry.Destroy();
    EXPECT_EQ(Android::ActivityLifecycle::ListenerCount(), 0u);
    Engine::Application::NotifyFocusChanged(false);
    Engine::Application::NotifyPauseChanged(true);
    // With no listener left the state does not move either: it stays Resumed after a loss of focus
    // and a pause.
    EXPECT_EQ(Android::ActivityLifecycle::CurrentState(), Android::ActivityLifecycle::State::Resumed);
}

}  // namespace
