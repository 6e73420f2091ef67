/*
 * Runs start-ups through Bootstrapper with the SDK step and checks a registry with modules, a step
 * that fails, and a step destroyed twice. Each test goes through RunStartup, which registers the
 * configuration list, queues the steps, steps the engine and hands back the SDK step for
 * inspection. Errors raised by the step collect in stepErrors, while log lines are recorded by the
 * fixture.
 */
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <memory>

#include "ShellFixture.hpp"

namespace {

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
namespace TrackingApi = Vesk::RUVO::Tracking::API;

class RuvoInitializerTest : public ShellFixture {
protected:
    // Runs a start-up with the provider step (holding these assets) and the SDK step.
    std::shared_ptr<RuvoInitializer> RunStartup(ConfigurationProvider::ConfigList configs, const bool withProvider = true) {
        // The template is registered even when withProvider is false, so that case differs only in
        // the absent provider step.
        ConfigurationProvider::RegisterTemplate("TestProvider", std::move(configs));
        auto sdkStep = std::make_shared<RuvoInitializer>();
        // Attached before the bootstrapper gets the steps, so an error raised on the very first
        // frame is recorded too.
        sdkStep->OnInitializationError += Runtime::Delegate<void(std::string)>(
            [this](std::string message) { stepErrors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps;
        if (withProvider) {
            steps.push_back(std::make_shared<ConfigurationProviderInitializer>("TestProvider"));
        }
        steps.push_back(sdkStep);
        Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        // Start-up has to finish within these ten frames, because callers assert on the result
        // straight away.
        Step(10);
        return sdkStep;
    }

    std::vector<std::string> stepErrors;
};

TEST_F(RuvoInitializerTest, StartupCreatesTheRegistryWithMockModules) {
    const auto step = RunStartup({std::make_shared<RuvoRunConfiguration>()});
    ASSERT_TRUE(Bootstrapper::IsInitialized());
    ASSERT_NE(step->RUVO(), nullptr);
    // The core modules this build binds, over their native stand-ins.
    EXPECT_NE(step->RUVO()->Logger(), nullptr);
    EXPECT_NE(step->RUVO()->TaskQueue(), nullptr);
    const auto tracking = step->RUVO()->Tracking();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(step->RUVO()->Tracking(), tracking);
    // Tracking is the binding over its native stand-in.
    EXPECT_TRUE(tracking->IsNativeInstanceAvailable());
    EXPECT_NE(step->RUVO()->Identity(), nullptr);
    // The default configuration switches the terms of use off: no views module is made.
    EXPECT_EQ(step->RUVO()->TermsOfUseViews(), nullptr);
}

TEST_F(RuvoInitializerTest, MissingProviderOrConfigurationFailsTheStep) {
    struct Case {
        bool withProvider;
        const char* message;
    };
    for (const Case& c : {Case{false, RuvoInitializer::NoProviderMessage}, Case{true, RuvoInitializer::NoConfigurationMessage}}) {
        SCOPED_TRACE(c.message);
        // SetUp resets once per test, but this loop makes two start-ups. stepErrors belongs to the
        // fixture object and ResetAll does not touch it, so without the clear the second case
        // would see both messages.
        ResetAll();
        stepErrors.clear();
        const auto step = RunStartup({}, c.withProvider);
        EXPECT_THAT(stepErrors, ::testing::ElementsAre(c.message));
        EXPECT_FALSE(Bootstrapper::IsInitialized());
        EXPECT_TRUE(step->HasFailedToInitialize());
        EXPECT_EQ(step->RUVO(), nullptr);
    }
}

TEST_F(RuvoInitializerTest, DestroyDisposesModulesAndAlwaysLogs) {
    const auto step = RunStartup({std::make_shared<RuvoRunConfiguration>()});
    ASSERT_NE(step->RUVO(), nullptr);
    step->Destroy();
    // The registry outlives Destroy and is still dereferenced here; it now answers null for the
    // module.
    EXPECT_EQ(step->RUVO()->Tracking(), nullptr);
    // Destroying again is allowed and logs again, hence the count of 2.
    step->Destroy();
    EXPECT_EQ(CountLogs(RuvoInitializer::DestroyedMessage), 2);
}

// The registry itself (orders, stand-ins, failures) is tested in tests/shell/RUVOInitializer.

}  // namespace
