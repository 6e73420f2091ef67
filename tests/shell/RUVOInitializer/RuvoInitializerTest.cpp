/*
 * Runs the SDK's initialization step through the start-up runner on a simulated frame loop and
 * judges it by its error event, the engine log and the named lifecycle object. Most tests go
 * through the fixture's RunStartup, which queues the provider step ahead of the SDK step and
 * advances ten frames before anything is checked. Engine, runner and provider state is global, so
 * the fixture resets it on both sides of a test. The last test leaves the runner out and drives
 * the lifecycle component with a recording listener.
 */
#include <gmock/gmock.h>
#include "ruvo_lifecycle_tracking.h"

#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVOInitializer::IRuvoLifecycle;
using Vesk::RUVOInitializer::RuvoEngineLifecycle;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoLifecycleProvider;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        Engine::Debug::SetConsoleOutput(false);
        logHandler_ = [this](const std::string& message, const std::string&, Engine::LogType) { logs.push_back(message); };
        // Subscribed after the reset, so lines logged by the reset itself are not collected. The
        // delegate is kept in a member because TearDown has to hand the same one to -=.
        Engine::Debug::logMessageReceivedThreaded += logHandler_;
    }
    void TearDown() override {
        // The handler captures this, so it comes off before the reset can log anything more and
        // before the fixture dies.
        Engine::Debug::logMessageReceivedThreaded -= logHandler_;
        ResetAll();
        Engine::Debug::SetConsoleOutput(true);
    }
    static void ResetAll() {
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
    }
    static void Step(const int frames) { Engine::StepFrames(frames, 1.0f / 60.0f); }

    // The provider step (with these assets, or none) and the SDK step, run for some frames.
    std::shared_ptr<RuvoInitializer> RunStartup(ConfigurationProvider::ConfigList configs, const bool withProvider = true) {
        ConfigurationProvider::RegisterTemplate("TestProvider", std::move(configs));
        auto sdkStep = std::make_shared<RuvoInitializer>();
        // Subscribed before the runner exists, so a failure in the very first frame is caught too.
        // The errors list gains one entry for each report, which lets tests count failures.
        sdkStep->OnInitializationError += Runtime::Delegate<void(std::string)>(
            [this](std::string message) { errors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps;
        if (withProvider) {
            steps.push_back(std::make_shared<ConfigurationProviderInitializer>("TestProvider"));
        }
        // Goes in after the provider step, because the SDK step looks for the provider and its
        // configuration when it runs.
        steps.push_back(sdkStep);
        // A borrowed pointer to the component on the new game object; each RunStartup sets it
        // again.
        runner = &Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        Step(10);
        return sdkStep;
    }

    static std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
        auto configuration = std::make_shared<RuvoRunConfiguration>();
        configuration->ReadJson(fields);
        return configuration;
    }

    int CountLogs(const std::string& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }

    std::vector<std::string> logs;
    std::vector<std::string> errors;
    Bootstrapper* runner = nullptr;

private:
    Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> logHandler_;
};

TEST_F(StartupTest, MissingProviderOrAssetFailsWithItsText) {
    struct Case {
        bool withProvider;
        const char* message;
    };
    for (const Case& c : {Case{false, RuvoInitializer::NoProviderMessage}, Case{true, RuvoInitializer::NoConfigurationMessage}}) {
        SCOPED_TRACE(c.message);
        // SetUp ran only once for both cases, so the global state and the error list are cleared
        // by hand; otherwise the second ElementsAre would also see the first case's message.
        ResetAll();
        errors.clear();
        const auto step = RunStartup({}, c.withProvider);
        EXPECT_THAT(errors, ElementsAre(c.message));
        EXPECT_FALSE(Bootstrapper::IsInitialized());
        EXPECT_EQ(step->RUVO(), nullptr);
        // These failures stop the step before the lifecycle object is made, unlike a failed module
        // pass, which leaves the object behind.
        EXPECT_EQ(Engine::GameObject::Find(RuvoLifecycleProvider::ObjectName), nullptr);
    }
}

TEST_F(StartupTest, EagerModulesAreCreatedAndTheLifecyclePumpExists) {
    const auto step = RunStartup({Configuration({{"useLazyInitialization", true}})});
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    ASSERT_NE(step->RUVO(), nullptr);
    EXPECT_NE(step->RUVO()->TaskQueue(), nullptr);
    EXPECT_NE(Engine::GameObject::Find(RuvoLifecycleProvider::ObjectName), nullptr);
    const auto created = std::find(logs.begin(), logs.end(), "RUVO: created Logger");
    ASSERT_NE(created, logs.end());
    // The lines are read by position from the Logger line, so the three must be adjacent in the
    // log: any message in between fails the test.
    EXPECT_EQ(*(created + 1), "RUVO: created Time");
    EXPECT_EQ(*(created + 2), "RUVO: created TaskQueue");
}

// A compiled-out module switched on fails the pass with its exclusion text inside the
// step's error; the lifecycle object is created all the same, and success is not reported.
TEST_F(StartupTest, FailedPassReportsTheModuleTextAndKeepsTheLifecycleObject) {
    const auto step = RunStartup({Configuration({{"useLazyInitialization", false}, {"initializeAdsModule", true}})});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(RuvoInitializer::ModuleCreationMessage));
    EXPECT_THAT(errors[0], HasSubstr("The Ads Module has been excluded from the build using the preprocessing "
                                     "directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated."));
    EXPECT_FALSE(Bootstrapper::IsInitialized());
    EXPECT_NE(Engine::GameObject::Find(RuvoLifecycleProvider::ObjectName), nullptr);

    // A retry resumes at the failed module: it fails again, and still is no success.
    const auto* const registry = step->RUVO().get();
    runner->Retry();
    Step(10);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FALSE(Bootstrapper::IsInitialized());
    // The same address shows that the retry went on with the existing registry and did not build a
    // second one.
    EXPECT_EQ(step->RUVO().get(), registry);
}

TEST_F(StartupTest, DestroyTwiceDestroysTheLifecycleOnceAndLogsTwice) {
    const auto step = RunStartup({Configuration({{"useLazyInitialization", true}})});
    ASSERT_NE(step->RUVO(), nullptr);
    step->Destroy();
    // One frame passes before the lookup, giving the engine the chance to carry out the object's
    // destruction.
    Step(1);
    EXPECT_EQ(Engine::GameObject::Find(RuvoLifecycleProvider::ObjectName), nullptr);
    EXPECT_EQ(step->RUVO()->TaskQueue(), nullptr);
    step->Destroy();
    // The closing message comes with each call, while the modules are disposed only by the first:
    // two calls give two messages but a single Logger disposal.
    EXPECT_EQ(CountLogs(RuvoInitializer::DestroyedMessage), 2);
    EXPECT_EQ(CountLogs("RUVO: disposed Logger"), 1);
}

// With its switch on, lifecycle tracking is created at start-up and told of the app start
// once by the lifecycle object, and of each regain of focus.
TEST_F(StartupTest, LifecycleTrackingHearsTheAppStartOnceAndEachFocusGain) {
    const auto step = RunStartup({Configuration({{"useLazyInitialization", true}, {"initializeLifecycleTracking", true}})});
    ASSERT_TRUE(errors.empty());
    const auto tracking = step->RUVO()->LifecycleTracking();
    ASSERT_NE(tracking, nullptr);
    const TestSupport::StandinLibrary library("libruvo-lifecycle-tracking");
    const auto* const block = reinterpret_cast<const LifecycleTrackingModule*>(tracking->NativeInstancePtr());
    // The counter is looked up by name in the loaded library. The decltype only borrows the
    // function's type from the C header, so the test needs no link to the symbol.
    EXPECT_EQ(library.Get<decltype(&ruvo_lifecycle_tracking_standin_app_starts)>(
                  "ruvo_lifecycle_tracking_standin_app_starts")(block),
              1);
    Engine::GameObject* const object = Engine::GameObject::Find(RuvoLifecycleProvider::ObjectName);
    ASSERT_NE(object, nullptr);
    RuvoEngineLifecycle* const component = object->GetComponent<RuvoEngineLifecycle>();
    ASSERT_NE(component, nullptr);
    component->OnApplicationFocus(false);
    component->OnApplicationFocus(true);
    // One loss and one gain give a count of 1, so neither the loss nor the app start is counted as
    // a gain.
    EXPECT_EQ(library.Get<decltype(&ruvo_lifecycle_tracking_standin_focus_gains)>(
                  "ruvo_lifecycle_tracking_standin_focus_gains")(block),
              1);
}

// Writes each callback as a word into a vector owned by the test, which must outlive the recorder.
class Recorder final : public IRuvoLifecycle {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(&journal) {}
    void OnAppStart() override { journal_->push_back("OnAppStart"); }
    void OnAppFocus(const bool hasFocus) override { journal_->push_back(hasFocus ? "Focus" : "Blur"); }
    void Update() override { journal_->push_back("Update"); }

private:
    std::vector<std::string>* journal_;
};

TEST_F(StartupTest, AppStartIsReportedOnceBeforeTheFirstUpdate) {
    std::vector<std::string> journal;
    Engine::GameObject& object = Engine::GameObject::Create(RuvoLifecycleProvider::ObjectName);
    object.AddComponent<RuvoEngineLifecycle>().Init(std::make_shared<Recorder>(journal));
    Step(2);
    // An exact match over two frames: one start, then one update per frame, and no focus entry
    // that nobody asked for.
    EXPECT_THAT(journal, ElementsAre("OnAppStart", "Update", "Update"));
}

}  // namespace
