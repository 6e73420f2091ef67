/*
 * Runs the crash step in a real bootstrapper and checks what it leaves behind: the event loop
 * object, the reporter, the console page, the quit after a crash and the exit handler for SDK
 * callbacks. A test passes its configuration assets to RunStartup, which registers them, runs the
 * steps for a few frames and returns the crash step. It then logs exceptions or raises callback
 * errors and steps further frames, since quitting happens on a frame and not inside the log call.
 * Log lines and initialization errors are collected in the fixture for the checks.
 */
#include <gmock/gmock.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/GameObject.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <fstream>

#include <nlohmann/json.hpp>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterConsole.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp"
#include "Vesk/CrashAnalytics/Initializer/RuvoCrashReporterInitializer.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::RecordingMirror;
using CrashTest::RecordingSender;
using CrashTest::ReportFiles;
using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CrashStartupTest : public CrashTest::CrashFixture {
protected:
    void SetUp() override {
        CrashFixture::SetUp();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        // Held in a member because TearDown has to remove this same handler again.
        logHandler_ = Engine::Debug::MessageHandler(
            [this](const std::string& message, const std::string&, const Engine::LogType type) {
                // The threaded log event can fire on whichever thread logs, so each access to logs
                // from the fixture's own functions takes this lock.
                const std::lock_guard lock(logMutex_);
                logs.push_back({message, type});
            });
        Engine::Debug::logMessageReceivedThreaded += logHandler_;
    }
    void TearDown() override {
        // Comes first, so that nothing logged during the resets below reaches a handler that
        // captures this fixture.
        Engine::Debug::logMessageReceivedThreaded -= logHandler_;
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        CrashFixture::TearDown();
    }
    static void Step(const int frames) { Engine::StepFrames(frames, 1.0f / 60.0f); }

    // The provider step with these assets and the crash step, run for a few frames.
    std::shared_ptr<CrashReporterInitializer> RunStartup(ConfigurationProvider::ConfigList configs,
                                                         const bool withProvider = true) {
        // The provider step finds the assets by this template name, so the name here and the one
        // given to ConfigurationProviderInitializer must match.
        ConfigurationProvider::RegisterTemplate("TestProvider", std::move(configs));
        auto crashStep = std::make_shared<CrashReporterInitializer>(true, std::make_shared<ManagedCrashWriter>());
        // Attached before the bootstrapper starts, since a failing step raises its error while the
        // frames run.
        crashStep->OnInitializationError += Runtime::Delegate<void(std::string)>(
            [this](std::string message) { errors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps;
        // Without this step the template is registered but nothing loads it, which is the
        // missing-provider case.
        if (withProvider) {
            steps.push_back(std::make_shared<ConfigurationProviderInitializer>("TestProvider"));
        }
        steps.push_back(crashStep);
        Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        // Both steps must finish or fail within these five frames, because the callers check the
        // outcome without stepping again.
        Step(5);
        return crashStep;
    }

    // Builds an asset from the JSON fields a test wants to change. With no argument it reads an
    // empty object, which names no field, so the asset stays at its defaults.
    static std::shared_ptr<CrashAnalyticsConfiguration> Asset(const nlohmann::json& fields = nlohmann::json::object()) {
        auto asset = std::make_shared<CrashAnalyticsConfiguration>();
        asset->ReadJson(fields);
        return asset;
    }

    // Counts lines that contain the text and also have the given type, so the same words logged at
    // another level do not count.
    int CountLogs(const std::string& text, const Engine::LogType type) {
        const std::lock_guard lock(logMutex_);
        return static_cast<int>(std::count_if(logs.begin(), logs.end(), [&](const auto& line) {
            return line.first.find(text) != std::string::npos && line.second == type;
        }));
    }

    std::vector<std::string> errors;
    std::vector<std::pair<std::string, Engine::LogType>> logs;

private:
    std::mutex logMutex_;
    Engine::Debug::MessageHandler logHandler_;
};

TEST_F(CrashStartupTest, WithoutAConfigurationAssetTheStepFailsAndMakesNoEventLoop) {
    const auto step = RunStartup({});
    EXPECT_THAT(errors, ElementsAre("Could not find a valid CrashAnalyticsConfiguration"));
    // The lookup by name shows that the step checks its configuration before it creates the scene
    // object.
    EXPECT_EQ(Engine::GameObject::Find("# CrashReporter: Event Loop"), nullptr);
    EXPECT_EQ(step->CrashReporter(), nullptr);
}

TEST_F(CrashStartupTest, WithoutAConfigurationProviderTheStepFails) {
    RunStartup({}, false);
    EXPECT_THAT(errors, ElementsAre("Could not find ConfigurationProvider, please make sure a "
                                    "ConfigurationProviderInitializer has been added to the Bootstrapper"));
}

// A reporter that cannot be made leaves the run without crash capture: the runner is told.
TEST_F(CrashStartupTest, AReporterThatCannotBeMadeIsReportedAsAnInitializationError) {
    // A plain file takes the name that the asset gives as the working directory, so the folder
    // cannot be created and making the reporter fails.
    std::ofstream(root_ / "blocked") << "a file where the reports folder should go";
    const auto step = RunStartup({Asset({{"WorkingDirectory", "blocked"}})});
    // Only the number of errors is fixed here, not the wording.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(step->IsInitialized());
    EXPECT_TRUE(step->HasFailedToInitialize());
    EXPECT_EQ(step->CrashReporter(), nullptr);
    // One failed step keeps the whole run from counting as initialized.
    EXPECT_FALSE(Bootstrapper::IsInitialized());
}

TEST_F(CrashStartupTest, TheStepMakesThePersistentEventLoopWithoutTheConsolePageByDefault) {
    const auto step = RunStartup({Asset()});
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(step->IsInitialized());
    ASSERT_NE(step->CrashReporter(), nullptr);
    Engine::GameObject* const object = Engine::GameObject::Find("# CrashReporter: Event Loop");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<EventLoop::CrashReporterEventLoop>(), nullptr);
    EXPECT_EQ(object->GetComponent<CrashReporterConsole>(), nullptr);
    // The loop must drive the very reporter the step hands out; a second one would not see the
    // crashes counted by the first.
    EXPECT_EQ(object->GetComponent<EventLoop::CrashReporterEventLoop>()->crashReporter, step->CrashReporter());
}

TEST_F(CrashStartupTest, EnableConsoleCommandsAddsTheConsolePageWithTheReporter) {
    const auto step = RunStartup({Asset({{"EnableConsoleCommands", true}})});
    Engine::GameObject* const object = Engine::GameObject::Find("# CrashReporter: Event Loop");
    ASSERT_NE(object, nullptr);
    auto* const page = object->GetComponent<CrashReporterConsole>();
    ASSERT_NE(page, nullptr);
    // The page acts on the step's own reporter, so what it shows or triggers concerns the running
    // session.
    EXPECT_EQ(page->GetCrashReporter(), step->CrashReporter());
}

TEST_F(CrashStartupTest, ACountedCrashQuitsWithExitCodeOneAtTheNextFrame) {
    const auto step = RunStartup({Asset()});
    ASSERT_NE(step->CrashReporter(), nullptr);

    // The exception is counted inside the log call, so HasCrashed is true at once, while the quit
    // is left to the event loop and needs the Step below.
    Engine::Debug::Log(Engine::LogType::Exception, "boom");
    EXPECT_TRUE(step->CrashReporter()->HasCrashed());
    EXPECT_FALSE(Engine::Application::isQuitting());

    Step(1);
    EXPECT_TRUE(Engine::Application::isQuitting());
    EXPECT_EQ(Engine::Application::exitCode(), 1);
}

TEST_F(CrashStartupTest, ZombieReportingKeepsTheApplicationRunning) {
    const auto step = RunStartup({Asset({{"EnableZombieModeReporting", true}})});
    Engine::Debug::Log(Engine::LogType::Exception, "boom");
    // One frame is enough to quit in the default configuration, so still running after two shows
    // that zombie mode prevented it. The report is written all the same.
    Step(2);
    EXPECT_FALSE(Engine::Application::isQuitting());
    EXPECT_EQ(step->CrashReporter()->UnsyncedCrashReportsCount(), 1);
}

TEST_F(CrashStartupTest, AnExceptionLoggedWhilePausedWritesNoReport) {
    const auto step = RunStartup({Asset()});
    // While paused the exception is dropped and not postponed: the count stays 0 and later frames
    // do not quit.
    Engine::Application::NotifyPauseChanged(true);
    Engine::Debug::Log(Engine::LogType::Exception, "while paused");
    EXPECT_EQ(step->CrashReporter()->UnsyncedCrashReportsCount(), 0);
    Step(2);
    EXPECT_FALSE(Engine::Application::isQuitting());

    // Resuming turns capture on again for the same reporter. The count of 1 is the second
    // exception alone, which shows the first was not queued.
    Engine::Application::NotifyPauseChanged(false);
    Engine::Debug::Log(Engine::LogType::Exception, "after resume");
    EXPECT_EQ(step->CrashReporter()->UnsyncedCrashReportsCount(), 1);
}

// Zombie mode keeps the application from quitting over the first exception, and the mirror is
// attached after startup to record the attributes set from then on.
TEST_F(CrashStartupTest, OnlyTheFirstSdkCallbackExceptionReachesTheReporter) {
    const auto step = RunStartup({Asset({{"EnableZombieModeReporting", true}})});
    auto mirror = std::make_shared<RecordingMirror>();
    step->CrashReporter()->SetMirrorClient(mirror);

    // Two different entry points fail in turn. The first must leave one breadcrumb, one attribute
    // and one logged exception; the second must leave none of them.
    for (const char* entry : {"Http.RuvoHttpApiSendResponseCallback", "Timer.RuvoTimerCallback"}) {
        NativeAllocationsManager::OnCallbackException(std::make_exception_ptr(std::runtime_error("callback failed")),
                                                      entry);
    }

    const auto crumbs = step->CrashReporter()->Breadcrumbs();
    EXPECT_EQ(std::count_if(crumbs.begin(), crumbs.end(),
                            [](const std::string& c) { return c.find("RUVO callback exception info: ") != std::string::npos; }),
              1);
    EXPECT_THAT(crumbs, ::testing::Contains(HasSubstr("RUVO callback exception info: Http.RuvoHttpApiSendResponseCallback")));
    EXPECT_EQ(mirror->CountAttribute("vesk.module=Http.RuvoHttpApiSendResponseCallback"), 1);
    EXPECT_EQ(mirror->CountAttribute("vesk.module=Timer.RuvoTimerCallback"), 0);
    EXPECT_EQ(CountLogs("callback failed", Engine::LogType::Exception), 1);
    // Logged as an engine exception, it is a counted crash with a report of its own.
    EXPECT_EQ(step->CrashReporter()->UnsyncedCrashReportsCount(), 1);
}

TEST_F(CrashStartupTest, ClearStateOnDestroyRemovesTheEventLoopAndUnhooksTheReporter) {
    const auto step = RunStartup({Asset()});
    // A pointer of the test's own keeps the reporter reachable after the step drops it, so the
    // count below can show that it no longer listens to the log.
    const auto reporter = step->CrashReporter();
    step->Destroy();
    // Gives the engine a frame to finish removing the object before it is looked up.
    Step(1);
    EXPECT_EQ(Engine::GameObject::Find("# CrashReporter: Event Loop"), nullptr);
    EXPECT_EQ(step->CrashReporter(), nullptr);
    Engine::Debug::Log(Engine::LogType::Exception, "after clear");
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 0);
    // The exit handler stays, and does nothing without a reporter.
    NativeAllocationsManager::OnCallbackException(std::make_exception_ptr(std::runtime_error("late")), "X.Y");
    EXPECT_EQ(CountLogs("late", Engine::LogType::Exception), 0);
}

// The SDK runtime keeps the exit handler for the rest of the run; the step may go first.
TEST_F(CrashStartupTest, TheExitHandlerOutlivesTheStep) {
    // Not const, because the test drops this last pointer of its own after the engine and the
    // bootstrapper have let go of theirs. The handler is then called with the step gone and must
    // neither crash nor log.
    auto step = RunStartup({Asset()});
    Engine::Reset();
    Bootstrapper::ResetForTests();
    step.reset();
    NativeAllocationsManager::OnCallbackException(std::make_exception_ptr(std::runtime_error("after the step")), "X.Y");
    EXPECT_EQ(CountLogs("after the step", Engine::LogType::Exception), 0);
}

TEST_F(CrashStartupTest, InitAgainAfterSuccessOnlyWaitsAFrame) {
    const auto step = RunStartup({Asset()});
    const auto reporter = step->CrashReporter();
    // The routine is driven by hand: each true from MoveNext is one yield, so a count of 1 means
    // it waited a single frame. The unchanged pointer shows that no second reporter was made.
    Engine::Routine again = step->Init();
    int steps = 0;
    while (again.MoveNext()) {
        ++steps;
    }
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(step->CrashReporter(), reporter);
}

TEST_F(CrashStartupTest, TheSdkStepWithoutRuvoInitializerReportsIt) {
    // Supplies the provider and the crash step but no RuvoInitializer, so the SDK step gets past
    // its other needs and fails on this one.
    RunStartup({Asset()});
    auto sdkCrashStep = std::make_shared<RuvoCrashReporterInitializer>();
    std::vector<std::string> stepErrors;
    sdkCrashStep->OnInitializationError +=
        Runtime::Delegate<void(std::string)>([&](std::string message) { stepErrors.push_back(std::move(message)); });
    Engine::Routine routine = sdkCrashStep->Init();
    // The body is empty because MoveNext itself does the work; the loop ends when the routine has
    // reported its error.
    while (routine.MoveNext()) {
    }
    EXPECT_THAT(stepErrors, ElementsAre("Could not find RuvoInitializer, please make sure one has been added to the "
                                        "Bootstrapper"));
}

}  // namespace
