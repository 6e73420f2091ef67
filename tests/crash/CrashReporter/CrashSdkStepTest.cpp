// The step after the SDK's, over the real registry and the SDK's crash-reporter stand-in.
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/GameObject.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <nlohmann/json.hpp>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp"
#include "Vesk/CrashAnalytics/Initializer/RuvoCrashReporterInitializer.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
using ::testing::ElementsAre;

// Owns one run of the real bootstrapper: Run builds and steps it, and the members below keep the
// steps, the runner and the errors so that a test can inspect them once the frames are over.
class CrashSdkStepTest : public CrashTest::CrashFixture {
protected:
    // Bootstrapper and ConfigurationProvider keep process-wide state behind static calls, so they
    // are reset here as well as in TearDown; a test then starts clean whatever ran before it in
    // the process.
    void SetUp() override {
        CrashFixture::SetUp();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
    }
    void TearDown() override {
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        // The handler is registered process-wide, so one left behind would carry over into the
        // next test.
        Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        CrashFixture::TearDown();
    }

    // The four steps of the shell's runner (or the ones asked for), run for some frames.
    void Run(const bool withCrashStep, RuvoCrashReporterInitializer::SenderAdapter adapter = nullptr) {
        ConfigurationProvider::RegisterTemplate(
            "TestProvider", {std::make_shared<RuvoRunConfiguration>(), std::make_shared<CrashAnalyticsConfiguration>()});
        // Kept in members because the runner takes the list over, while the tests still ask the
        // steps for their reporter and state.
        crashStep = std::make_shared<CrashReporterInitializer>(false, std::make_shared<ManagedCrashWriter>());
        sdkCrashStep = std::make_shared<RuvoCrashReporterInitializer>(std::move(adapter));
        // Subscribed before the runner exists, so an error raised in the first frames is not
        // missed. The delegate captures this, so the fixture must outlive the step.
        sdkCrashStep->OnInitializationError +=
            Runtime::Delegate<void(std::string)>([this](std::string message) { errors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps{std::make_shared<ConfigurationProviderInitializer>("TestProvider")};
        // Leaving the step out gives a list of three, which is how a test reaches the SDK step's
        // missing-initializer error.
        if (withCrashStep) {
            steps.push_back(crashStep);
        }
        steps.push_back(std::make_shared<RuvoInitializer>());
        // Last, because it looks up both the crash step and RuvoInitializer and needs what they
        // made.
        steps.push_back(sdkCrashStep);
        runner = &Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        // Twelve frames of 1/60 s, 0.2 s of engine time, in which the whole list has to finish;
        // the tests read the results straight afterwards.
        Engine::StepFrames(12, 1.0f / 60.0f);
    }

    std::shared_ptr<CrashReporterInitializer> crashStep;
    std::shared_ptr<RuvoCrashReporterInitializer> sdkCrashStep;
    Bootstrapper* runner = nullptr;
    std::vector<std::string> errors;
};

TEST_F(CrashSdkStepTest, TheSdkModuleIsHandedToTheReporterAndTakenBackAtShutDown) {
    Run(true);
    // The streamed text is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    const auto reporter = crashStep->CrashReporter();
    ASSERT_NE(reporter, nullptr);
    const auto sender = reporter->RuvoCrashReporter();
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(sender->IsNativeInstanceAvailable());

    // Destroying the SDK step alone must detach the sender; the crash step and its reporter are
    // still there to be asked.
    sdkCrashStep->Destroy();
    EXPECT_EQ(reporter->RuvoCrashReporter(), nullptr);
}

TEST_F(CrashSdkStepTest, WithoutTheCrashStepTheSdkStepFailsWithItsText) {
    Run(false);
    EXPECT_THAT(errors, ElementsAre("Could not find CrashReporterInitializer, please make sure one has been added to "
                                    "the Bootstrapper"));
}

TEST_F(CrashSdkStepTest, AModuleThatCannotBeDrivenIsReportedAsMissing) {
    // The adapter answers with an empty pointer, which the step has to treat like a module that
    // was never created.
    Run(true, [](const Vesk::RUVOInitializer::ModulePtr&) { return std::shared_ptr<ICrashDataSender>(); });
    EXPECT_THAT(errors, ElementsAre("RuvoInitializer did not initialize the RUVO crash reporter module, unable to "
                                    "continue"));
}

TEST_F(CrashSdkStepTest, AFailureToCreateTheModuleIsReportedNotLeftAsSuccess) {
    // The adapter throws in place of the module's creation. The exception's text must arrive as
    // the step's error, and the step must not count as initialized.
    Run(true, [](const Vesk::RUVOInitializer::ModulePtr&) -> std::shared_ptr<ICrashDataSender> {
        throw Runtime::Exception("Unable to instantiate CrashReporter Module.");
    });
    EXPECT_THAT(errors, ElementsAre("Unable to instantiate CrashReporter Module."));
    EXPECT_FALSE(sdkCrashStep->IsInitialized());
}

}  // namespace
