/*
 * Checks where the run configuration takes its API keys from: the JSON asset holds blanks,
 * environment variables override them, and the sample keys must not reach the log. A test sets
 * variables for the process, loads the configuration and compares what its getters return. The
 * fixture then unsets the variables, so the next test starts without them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include <Engine/Debug.hpp>

#include "Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp"

namespace {

using Vesk::RUVOInitializer::RuvoRunConfiguration;

const std::filesystem::path kAsset = std::filesystem::path(VESK_SDK_ASSETS_DIR) / "RuvoRunConfiguration.json";

class ApiKeys : public ::testing::Test {
protected:
    void TearDown() override {
        // The environment belongs to the whole process, so the names are cleared even after tests
        // that set none of them; unsetenv on an absent name succeeds.
        for (const char* name : {"VESK_RUVO_MEDIATION_API_KEY_ANDROID", "VESK_RUVO_MEDIATION_API_KEY_IOS",
                                 "VESK_RUVO_PROMOTIONS_API_KEY_ANDROID", "VESK_RUVO_PROMOTIONS_API_KEY_IOS"}) {
            unsetenv(name);
        }
    }
};

TEST_F(ApiKeys, TheCommittedAssetCarriesNoKeys) {
    // Needs an environment without these keys: one that is already set would replace the asset's
    // blank and fail the checks.
    const auto configuration = RuvoRunConfiguration::Load(kAsset);
    EXPECT_EQ(configuration->MediationApiKeyAndroid(), "");
    EXPECT_EQ(configuration->MediationApiKeyIos(), "");
    EXPECT_EQ(configuration->pBrazeAndroidApiKey(), "");
}

TEST_F(ApiKeys, KeysSetOutsideTheRepositoryAreTakenAndNeverLogged) {
    setenv("VESK_RUVO_MEDIATION_API_KEY_ANDROID", "mediation-secret-1", 1);
    setenv("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID", "promotions-secret-2", 1);
    setenv("VESK_RUVO_MEDIATION_API_KEY_IOS", "", 1);
    std::string logged;
    // Kept as a named delegate so that the same one can be removed below, before the string it
    // captures goes away.
    const Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> record(
        [&logged](const std::string& text, const std::string& stack, Engine::LogType) { logged += text + stack; });
    Engine::Debug::logMessageReceivedThreaded += record;
    // A missing asset is logged and the defaults stand in; the keys still come from the settings.
    const auto configuration = RuvoRunConfiguration::Load(
        std::filesystem::path(::testing::TempDir()) / ("no-asset-" + std::to_string(getpid()) + ".json"));
    const auto fromAsset = RuvoRunConfiguration::Load(kAsset);
    Engine::Debug::logMessageReceivedThreaded -= record;
    EXPECT_EQ(configuration->MediationApiKeyAndroid(), "mediation-secret-1");
    EXPECT_EQ(configuration->pBrazeAndroidApiKey(), "promotions-secret-2");
    EXPECT_EQ(fromAsset->MediationApiKeyAndroid(), "mediation-secret-1");
    // An empty setting leaves the asset's value.
    EXPECT_EQ(fromAsset->MediationApiKeyIos(), "");
    // Shows that the listener did receive text; with an empty log the search below would pass
    // without checking anything.
    EXPECT_FALSE(logged.empty());
    // Both sample keys contain this word, so one search covers the two.
    EXPECT_EQ(logged.find("secret"), std::string::npos);
}

}  // namespace
