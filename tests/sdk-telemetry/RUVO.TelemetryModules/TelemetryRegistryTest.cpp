#include <gmock/gmock.h>
#include "ruvo_commons.h"
#include <unistd.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp>
#include <Vesk/RUVO/Tracking/API/Tracking.hpp>
#include <Vesk/RUVOInitializer/RUVO.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Vesk::RUVOInitializer::ModuleType;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoRunConfiguration;

// Goes through ReadJson so that tests name the fields as a configuration file would and list just
// the ones they care about.
std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    configuration->ReadJson(fields);
    return configuration;
}

class TelemetryRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        // The process id and the test name keep runs side by side out of each other's files. For a
        // parameterised test the name ends in a slash and an index, so each parameter gets its own
        // subfolder.
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("telemetry_registry_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was broken off may have left files under the same name.
        std::filesystem::remove_all(data_);
        Engine::Application::SetPersistentDataPathForTests(data_.string());
    }
    void TearDown() override {
        // The override is process-wide, so it is taken back before the folder it points to is
        // removed.
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        Engine::Debug::SetConsoleOutput(true);
        std::filesystem::remove_all(data_);
    }
    std::filesystem::path data_;
};

// The tracking-id provider is made before tracking, which takes it: when it cannot be made,
// its text is the start-up error and tracking is never built.
class FailingTrackingIdProvider : public TelemetryRegistryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailingTrackingIdProvider, IsTheStartUpErrorAndTrackingIsNeverBuilt) {
    TestSupport::StandinLibrary ids{"libruvo-tracking-id-provider"};
    TestSupport::StandinLibrary tracking{"libruvo-tracking"};
    std::vector<std::string> reports;
    // A captureless lambda converts to the C function pointer the library wants; the vector
    // travels separately as the user pointer.
    tracking.Get<void (*)(RuvoStandinReportSink, void*)>("ruvo_tracking_standin_set_report_sink")(
        [](const char* line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); },
        &reports);
    RUVO registry(Configuration({{"useLazyInitialization", GetParam()}}));
    // Set after the registry is made and before the modules are: the test relies on
    // InstantiateModulesNow, not the constructor, making the provider, in the lazy case too.
    ids.Get<void (*)()>("ruvo_tracking_id_provider_standin_fail_next_instantiate")();
    // The text is compared whole, spelling included, so a change of wording in the registry or the
    // module fails here.
    EXPECT_EQ(registry.InstantiateModulesNow(),
              std::optional<std::string>(
                  "An exception occured while creating RUVO modules: Unable to instantiate TrackingIdProvider Module."));
    EXPECT_EQ(registry.Field(ModuleType::TrackingIdProvider), nullptr);
    EXPECT_EQ(registry.Field(ModuleType::Tracking), nullptr);
    // An empty field alone could also mean that tracking was made and then dropped. The reports
    // show that its native instantiate was never called.
    EXPECT_THAT(reports, ::testing::Not(::testing::Contains("ruvo_tracking_instantiate")));
    registry.Destroy();
    // The library holds a bare pointer to reports, so the sink is removed before the vector goes
    // out of scope.
    tracking.Get<void (*)(RuvoStandinReportSink, void*)>("ruvo_tracking_standin_set_report_sink")(nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(LazyAndEager, FailingTrackingIdProvider, ::testing::Bool());

// The shell's tracking service is handed the registry's tracking: the real binding, whose
// events land in the session's file under the SDK's non-synced folder.
TEST_F(TelemetryRegistryTest, TheRegistrysTrackingIsTheBindingAndItsEventsReachTheSessionFile) {
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    // The registry returns tracking through a more general type; the cast gives null if another
    // implementation was put in its place.
    const auto tracking = std::dynamic_pointer_cast<Vesk::RUVO::Tracking::API::Tracking>(registry.Tracking());
    ASSERT_NE(tracking, nullptr);
    EXPECT_TRUE(tracking->IsNativeInstanceAvailable());
    tracking->TrackEvent(R"({"ver":2,"id":2300003})");
    // Ends the session before its file is opened for reading.
    registry.Destroy();
    std::ifstream in(data_ / "nonSynced" / "tracking_events.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The event is stored as a string inside the line's JSON, so this compares its exact text and
    // not just its meaning.
    EXPECT_EQ(nlohmann::json::parse(line).at("event"), R"({"ver":2,"id":2300003})");
}

TEST_F(TelemetryRegistryTest, TheHealthMonitorIsMadeWithTheRunConfigurationsInterval) {
    TestSupport::StandinLibrary library{"libruvo-health-monitor"};
    RUVO registry(Configuration(
        {{"useLazyInitialization", true}, {"initializeHealthMonitor", true}, {"networkMonitorTimeoutInterval", 300000}}));
    // InstantiateModulesNow is not called here: under lazy initialization, asking for the module
    // is what makes it.
    const auto module = registry.HealthMonitor();
    ASSERT_NE(module, nullptr);
    std::array<uint8_t, 16> bytes{};
    library.Get<void (*)(const HealthMonitorModule*, uint8_t*)>("ruvo_health_monitor_standin_config_bytes")(
        reinterpret_cast<const HealthMonitorModule*>(module->NativeInstancePtr()), bytes.data());
    // The interval fills the first eight bytes. The rest stay zero, which also covers the
    // performance monitor flag at byte 8, as it is off.
    std::array<uint8_t, 16> expected{};
    const int64_t interval = 300000;
    std::memcpy(expected.data(), &interval, sizeof interval);
    EXPECT_EQ(bytes, expected);
    registry.Destroy();
}

TEST_F(TelemetryRegistryTest, TheAnalyticsModuleFailsWithItsExclusionTextOnlyWhenSwitchedOn) {
    {
        RUVO registry(Configuration({{"useLazyInitialization", true}}));
        // With the switch left out, the answer is null and no exception.
        EXPECT_EQ(registry.FirebaseAnalytics(), nullptr);
        registry.Destroy();
    }
    // Switched on, the constructor's exception does not leave InstantiateModulesNow; it comes back
    // as text behind the registry's own prefix.
    RUVO registry(Configuration({{"useLazyInitialization", false}, {"initializeFirebaseAnalytics", true}}));
    EXPECT_EQ(registry.InstantiateModulesNow(),
              std::optional<std::string>(
                  "An exception occured while creating RUVO modules: The FirebaseAnalytics Module has been excluded "
                  "from the build using the preprocessing directive 'EXCLUDE_RUVO_FIREBASE_ANALYTICS' and cannot be "
                  "instantiated."));
    registry.Destroy();
}

}  // namespace
