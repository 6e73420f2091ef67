/*
 * Starts the SDK step through the real bootstrapper and checks the module registry it leaves
 * behind, then tests that registry directly. The fixture builds the list of start-up steps, runs
 * it and hands back the SDK step, while errors raised by the step gather in a fixture member. The
 * direct tests skip the bootstrapper and cover module creation, disposal and failing factories.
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
        ConfigurationProvider::RegisterTemplate("TestProvider", std::move(configs));
        auto sdkStep = std::make_shared<RuvoInitializer>();
        // Subscribed before the bootstrapper exists, so a failure during start-up is already
        // recorded. The handler holds the fixture pointer and must not be called after the test
        // ends.
        sdkStep->OnInitializationError += Runtime::Delegate<void(std::string)>(
            [this](std::string message) { stepErrors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps;
        // The provider step goes ahead of the SDK step, which looks for its configuration there.
        // Leaving it out produces the no-provider failure.
        if (withProvider) {
            steps.push_back(std::make_shared<ConfigurationProviderInitializer>("TestProvider"));
        }
        steps.push_back(sdkStep);
        Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        // The tests inspect the step as soon as this helper returns, so start-up has to be run to
        // its end, or to its failure, here.
        Step(10);
        return sdkStep;
    }

    std::vector<std::string> stepErrors;
};

TEST_F(RuvoInitializerTest, StartupCreatesTheRegistryWithMockModules) {
    const auto step = RunStartup({std::make_shared<RuvoRunConfiguration>()});
    ASSERT_TRUE(Bootstrapper::IsInitialized());
    ASSERT_NE(step->RUVO(), nullptr);
    // The count is read before any module is asked for, so it shows that start-up itself created
    // all three, not the getters below.
    EXPECT_EQ(step->RUVO()->CreatedModuleCount(), 3u);
    const auto tracking = step->RUVO()->Tracking();
    ASSERT_NE(tracking, nullptr);
    // A second request must return the same object, not a new one.
    EXPECT_EQ(step->RUVO()->Tracking(), tracking);
    EXPECT_FALSE(tracking->IsNativeInstanceAvailable());
    EXPECT_NE(step->RUVO()->Identity(), nullptr);
    EXPECT_NE(step->RUVO()->TermsOfUseViews(), nullptr);
}

TEST_F(RuvoInitializerTest, MissingProviderOrConfigurationFailsTheStep) {
    struct Case {
        bool withProvider;
        const char* message;
    };
    // With no provider step the first message is expected; with a provider that holds an empty
    // list, the second.
    for (const Case& c : {Case{false, RuvoInitializer::NoProviderMessage}, Case{true, RuvoInitializer::NoConfigurationMessage}}) {
        SCOPED_TRACE(c.message);
        // Both start-ups run inside one test, so the fixture's own set-up does not come between
        // them. Without the reset and the clear, the second case would see what the first left,
        // and ElementsAre would find two messages.
        ResetAll();
        stepErrors.clear();
        const auto step = RunStartup({}, c.withProvider);
        EXPECT_THAT(stepErrors, ::testing::ElementsAre(c.message));
        EXPECT_FALSE(Bootstrapper::IsInitialized());
        EXPECT_TRUE(step->HasFailedToInitialize());
        EXPECT_EQ(step->RUVO(), nullptr);
    }
}

// The registry object outlives Destroy and can still be asked for modules, but it answers null. A
// second Destroy is allowed and logs its message again, hence the count of 2.
TEST_F(RuvoInitializerTest, DestroyDisposesModulesAndAlwaysLogs) {
    const auto step = RunStartup({std::make_shared<RuvoRunConfiguration>()});
    ASSERT_NE(step->RUVO(), nullptr);
    step->Destroy();
    EXPECT_EQ(step->RUVO()->Tracking(), nullptr);
    step->Destroy();
    EXPECT_EQ(CountLogs(RuvoInitializer::DestroyedMessage), 2);
}

// The identity stand-in's Dispose is not implemented; shutting the stand-ins down is no
// error. A module given by its own factory is still disposed, and its failure logged.
TEST_F(RuvoInitializerTest, DestroyOfStandInsLogsNoError) {
    // Only Dispose matters here: it throws, while the other overrides do nothing and exist to
    // satisfy the interface.
    class FailingTracking final : public TrackingApi::ITracking {
    public:
        std::intptr_t NativeInstancePtr() const override { return 0; }
        bool IsNativeInstanceAvailable() const override { return false; }
        void Dispose() override { throw Runtime::NotImplementedException("The method or operation is not implemented."); }
        void TrackEvent(const std::string&) override {}
        void BlockingTrackEvent(const std::string&) override {}
        std::int64_t SubscribeEvent(
            std::int64_t, Vesk::RUVO::Tracking::Data::TrackingEventCallback,
            std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
            std::shared_ptr<Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) override {
            return 0;
        }
        void CancelSubscription(std::int64_t) override {}
    };
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    // Kept in a named variable because the same delegate is needed again to unsubscribe. It refers
    // to the local list of lines, so it must be removed before that list goes out of scope.
    const Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> record(
        [&lines](const std::string& text, const std::string&, const Engine::LogType type) {
            lines.emplace_back(type, text);
        });
    Engine::Debug::logMessageReceivedThreaded += record;
    {
        RUVO registry(std::make_shared<RuvoRunConfiguration>());
        registry.InstantiateModules();
        // Makes sure there are modules to dispose; with none created, the absence of errors would
        // prove nothing.
        ASSERT_EQ(registry.CreatedModuleCount(), 3u);
        registry.Destroy();
        EXPECT_EQ(registry.Identity(), nullptr);
    }
    // Only the Error type is ruled out, so other log lines are acceptable in this half.
    for (const auto& [type, text] : lines) {
        EXPECT_NE(type, Engine::LogType::Error) << text;
    }
    lines.clear();
    {
        RUVO registry(std::make_shared<RuvoRunConfiguration>());
        registry.RegisterFactory<TrackingApi::ITracking>(
            "Tracking", [](RUVO&) -> std::shared_ptr<TrackingApi::ITracking> { return std::make_shared<FailingTracking>(); });
        // Asking for the module runs the registered factory. Without this call there would be no
        // failing object for Destroy to dispose.
        ASSERT_NE(registry.Tracking(), nullptr);
        registry.Destroy();
    }
    Engine::Debug::logMessageReceivedThreaded -= record;
    // This must be an assertion that stops the test, since the next lines index the first element.
    // The exception does not escape Destroy; it ends up as this single line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, Engine::LogType::Error);
    EXPECT_EQ(lines[0].second, "RUVO: disposing Tracking failed: The method or operation is not implemented.");
}

// A type with no registered factory is not an error: the lookup gives null, so callers have to
// test the result.
TEST(RuvoRegistryTest, ModuleWithoutFactoryIsNone) {
    RUVO registry(std::make_shared<RuvoRunConfiguration>());
    class Unregistered : public Vesk::RUVO::ModuleApiBase::IRuvoModule {};
    EXPECT_EQ(registry.GetModule<Unregistered>(), nullptr);
}

// The factory's exception reaches the caller as the same type, with the module name put in front
// of its text. The failure is not remembered: two requests make two attempts, and neither adds to
// the created count.
TEST(RuvoRegistryTest, FailingFactoryThrowsAndIsRetried) {
    RUVO registry(std::make_shared<RuvoRunConfiguration>());
    int attempts = 0;
    registry.RegisterFactory<TrackingApi::ITracking>("Tracking", [&attempts](RUVO&) -> std::shared_ptr<TrackingApi::ITracking> {
        ++attempts;
        throw Runtime::InvalidOperationException("no native library");
    });
    try {
        registry.Tracking();
        FAIL() << "no exception";
    } catch (const Runtime::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Tracking: no native library");
    }
    EXPECT_THROW(registry.Tracking(), Runtime::InvalidOperationException);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(registry.CreatedModuleCount(), 0u);
}

}  // namespace
