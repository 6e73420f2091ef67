/*
 * Checks how the run configuration is filled: from its built-in defaults, from the committed
 * asset, from JSON fields of the wrong kind, and from a file that cannot be parsed. A bad field
 * given to ReadJson throws, whereas Load logs the problem and still returns a usable
 * configuration.
 */
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using Vesk::RUVOInitializer::RuvoRunConfiguration;

TEST(RunConfigurationTest, NewAssetHasTheDefaults) {
    const RuvoRunConfiguration c;
    EXPECT_FALSE(c.UseLazyInitialization());
    EXPECT_FALSE(c.InitializeWithYield());
    EXPECT_EQ(c.TaskQueueProcessTasksTimeLimit(), 0);
    EXPECT_EQ(c.ServerUrl(), "");
    EXPECT_EQ(c.RuvoFolder(), "");
    EXPECT_EQ(c.NetworkMonitorTimeoutInterval(), 300000);
    EXPECT_EQ(c.JsonRpcRequestTimeout(), 60000);
    EXPECT_EQ(c.JsonRpcBatchSize(), 25u);
    EXPECT_EQ(c.IdentityModuleRetryInterval(), 200);
}

// The committed asset carries no key: every API key and identifier is left to whoever
// ships the game.
TEST(RunConfigurationTest, CommittedAssetReadsCleanlyWithEveryKeyEmpty) {
    // Capturing has to start before Load, or its messages would be missed.
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(std::filesystem::path(RUVO_ASSETS_DIR) / "sdk" / "RuvoRunConfiguration.json");
    EXPECT_TRUE(logs.Lines().empty());
    // The default is false, so true shows that the file was really read and the defaults did not
    // stand in.
    EXPECT_TRUE(c->UseLazyInitialization());
    EXPECT_EQ(c->MediationApiKeyIos(), "");
    EXPECT_EQ(c->MediationApiKeyAndroid(), "");
    EXPECT_EQ(c->pBrazeIosApiKey(), "");
    EXPECT_EQ(c->pBrazeAndroidApiKey(), "");
    EXPECT_EQ(c->pBrazeAndroidFirebaseSenderId(), "");
    EXPECT_EQ(c->SSLCertificate(), "");
}

TEST(RunConfigurationTest, WrongTypeOrRangeNamesTheMember) {
    struct Case {
        nlohmann::json fields;
        const char* member;
    };
    // The three cases cover a string for a bool, a negative number for an unsigned size, and a
    // number for a string.
    for (const Case& c : {Case{{{"useLazyInitialization", "yes"}}, "useLazyInitialization"},
                          Case{{{"jsonRpcBatchSize", -1}}, "jsonRpcBatchSize"},
                          Case{{{"serverUrl", 3}}, "serverUrl"}}) {
        RuvoRunConfiguration configuration;
        try {
            configuration.ReadJson(c.fields);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.member << ": no exception";
        } catch (const Runtime::FormatException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.member));
        }
    }
}

TEST(RunConfigurationTest, UnreadableFileIsLoggedAndTheDefaultsStandIn) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruvo_run_configuration_bad.json";
    {
        std::ofstream out(file);
        // The text breaks off after a valid true. The flag must still read false below, so nothing
        // from a half-read file may leak into the result.
        out << "{ \"useLazyInitialization\": true, ";
    }
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(file);
    EXPECT_FALSE(c->UseLazyInitialization());
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr(file.string()));
    std::filesystem::remove(file);
}

}  // namespace
