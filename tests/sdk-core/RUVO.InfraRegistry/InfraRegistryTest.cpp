// The infrastructure modules as the real registry makes them: switches, exclusion texts
// and the values the factories pass.
#include <gmock/gmock.h>

#include <unistd.h>

#include <Engine/Application.hpp>
#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/JsonRpc/API/JsonRpc.hpp>
#include <ruvo_downloader.h>
#include <Vesk/RUVOInitializer/RUVO.hpp>

#include <filesystem>

#include <nlohmann/json.hpp>

namespace {

using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoRunConfiguration;

// Only the fields a test names are passed to ReadJson; all others stay as the new configuration
// and ReadJson leave them.
std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    configuration->ReadJson(fields);
    return configuration;
}

// Compared in full, as a substring of the start-up error and exactly against the exception's text,
// so a change to one character fails both checks.
constexpr const char* LibzipExcluded =
    "The Libzip Module has been excluded from the build using the preprocessing directive 'EXCLUDE_RUVO_LIBZIP' and "
    "cannot be instantiated.";
constexpr const char* NotificationExcluded =
    "The Notification Module has been excluded from the build using the preprocessing directive "
    "'EXCLUDE_RUVO_NOTIFICATION' and cannot be instantiated.";

class InfraRegistryTest : public ::testing::Test {
protected:
    // The path is set through a static call and so outlives the fixture object; TearDown must
    // reset it, or later tests in the process would inherit a deleted directory.
    void SetUp() override { Engine::Application::SetPersistentDataPathForTests(data.string()); }
    void TearDown() override {
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(data);
    }
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the same path, which is why TearDown removes the directory each time.
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("ruvo_infra_registry_" + std::to_string(::getpid()));
};

// Covers three combinations: eager with the switch off, eager with it on, and lazy with it on.
// Each has its own scope, so one registry is destroyed before the next is made.
TEST_F(InfraRegistryTest, TheUnzipSwitchMatrix) {
    {
        // A module that is switched off is no error: start-up reports nothing and the getter
        // returns null.
        RUVO registry(Configuration({{"useLazyInitialization", false}, {"initializeLibzip", false}}));
        EXPECT_EQ(registry.InstantiateModulesNow(), std::nullopt);
        EXPECT_EQ(registry.Libzip(), nullptr);
        registry.Destroy();
    }
    {
        RUVO registry(Configuration({{"useLazyInitialization", false}, {"initializeLibzip", true}}));
        // With eager creation the factory's failure comes back as a returned message, not as an
        // exception. The check is for a substring, so the registry may put text around it.
        const auto error = registry.InstantiateModulesNow();
        ASSERT_TRUE(error);
        EXPECT_THAT(*error, ::testing::HasSubstr(LibzipExcluded));
        registry.Destroy();
    }
    {
        // With lazy creation start-up succeeds, because nothing has asked for the module yet; the
        // same exclusion then surfaces as an exception from the getter.
        RUVO registry(Configuration({{"useLazyInitialization", true}, {"initializeLibzip", true}}));
        EXPECT_EQ(registry.InstantiateModulesNow(), std::nullopt);
        try {
            registry.Libzip();
            // Reached only if the getter returns normally; without it a missing exception would
            // pass unnoticed.
            FAIL() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), LibzipExcluded);
        }
        registry.Destroy();
    }
}

TEST_F(InfraRegistryTest, TheNotificationSwitchReportsTheExclusionAtStartUp) {
    {
        RUVO registry(Configuration({{"useLazyInitialization", true}, {"setupNotificationsAndroid", false}}));
        EXPECT_EQ(registry.InstantiateModulesNow(), std::nullopt);
        EXPECT_EQ(registry.Notification(), nullptr);
        registry.Destroy();
    }
    // Lazy creation is on here as well, yet the error already comes from start-up, unlike the
    // Libzip case above, where only the getter fails.
    RUVO registry(Configuration({{"useLazyInitialization", true}, {"setupNotificationsAndroid", true}}));
    const auto error = registry.InstantiateModulesNow();
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, ::testing::HasSubstr(NotificationExcluded));
    registry.Destroy();
}

TEST_F(InfraRegistryTest, TheFactoriesPassTheRunConfigurationsValues) {
    // 7 and 9000 are set here so that they can be recognised again in the client's configuration
    // below.
    RUVO registry(Configuration({{"useLazyInitialization", true}, {"jsonRpcBatchSize", 7}, {"jsonRpcRequestTimeout", 9000}}));
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    // Under lazy creation these getter calls are what brings the modules into being, so the loop
    // checks that each factory yields a live native instance.
    for (const auto& module : {registry.Http(), registry.DeviceInfo(), registry.VeskHttpHeaders(), registry.JsonRpc(),
                               registry.Downloader(), registry.DirectMessage(), registry.Livetask()}) {
        ASSERT_NE(module, nullptr);
        EXPECT_TRUE(module->IsNativeInstanceAvailable());
    }
    // The cast gives null if the registry made another type, hence the assertion before use. The
    // raw pointer owns nothing and is used only before Destroy.
    auto* const client = dynamic_cast<Vesk::RUVO::JsonRpc::API::JsonRpc*>(registry.JsonRpc().get());
    ASSERT_NE(client, nullptr);
    const auto config = client->GetConfig();
    EXPECT_EQ(config.BatchSize, 7u);
    // The test sets none of the values checked from here on, so these expectations pin what
    // applies when a configuration leaves them out.
    EXPECT_EQ(config.BatchSizeBytes, 131072u);
    EXPECT_EQ(config.HttpRequestTimeoutMilliseconds, 9000);
    EXPECT_EQ(config.Compression, Vesk::RUVO::JsonRpc::Data::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON);
    EXPECT_EQ(config.Parsing, Vesk::RUVO::JsonRpc::Data::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_RELAXED);
    TestSupport::StandinLibrary downloader("libruvo-downloader");
    const auto* const block = reinterpret_cast<const DownloaderModule*>(registry.Downloader()->NativeInstancePtr());
    EXPECT_EQ(downloader.Get<Marshaling_C_API_DownloaderConfig (*)(const DownloaderModule*)>("ruvo_downloader_standin_config")(block)
                  .maxConcurrentDownloads,
              1);
    registry.Destroy();
}

}  // namespace
