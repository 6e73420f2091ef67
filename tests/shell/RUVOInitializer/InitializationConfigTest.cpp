/*
 * Checks how the white and black lists of module names are saved, loaded and queried. The
 * configuration is static, so the fixture gives it a data folder of its own and resets it,
 * together with the current activity, before and after each test. A test writes lists or an intent
 * extra, calls Load and asks about names.
 */
#include <gmock/gmock.h>

#include <Android/CurrentActivity.hpp>
#include <Engine/Application.hpp>
#include <Vesk/RUVOInitializer/InitializationConfig.hpp>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using Vesk::RUVOInitializer::InitializationConfig;

class InitializationConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Files left by an interrupted run with the same process id would otherwise supply lists
        // to this test.
        std::filesystem::remove_all(data_);
        Engine::Application::SetPersistentDataPathForTests(data_.string());
        InitializationConfig::ResetForTests();
        Android::CurrentActivity::Reset();
    }
    void TearDown() override {
        InitializationConfig::ResetForTests();
        Android::CurrentActivity::Reset();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(data_);
    }

    // One folder per process: CTest runs these tests side by side.
    const std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("ruvo_initialization_config_" + std::to_string(::getpid()));
};

TEST_F(InitializationConfigTest, NoListsAllowEverythingAndBlockNothing) {
    InitializationConfig::Load();
    EXPECT_TRUE(InitializationConfig::IsWhitelisted("Http"));
    EXPECT_FALSE(InitializationConfig::IsBlacklisted("Http"));
}

TEST_F(InitializationConfigTest, SavedListsAreReadBackAndTheIntentExtraJoinsTheBlackList) {
    InitializationConfig::SaveWhiteList({"Http", "Logger"});
    InitializationConfig::SaveBlackList({"Ads"});
    Android::CurrentActivity::SetStringExtra(InitializationConfig::BlackListIntentExtra, "Store,Libzip");
    InitializationConfig::Load();
    EXPECT_TRUE(InitializationConfig::IsWhitelisted("Logger"));
    // A white list with entries shuts out the names it lacks, so Time is refused although nothing
    // blocks it.
    EXPECT_FALSE(InitializationConfig::IsWhitelisted("Time"));
    // Ads comes from the saved file, Store and Libzip from the extra, which is split at the comma.
    for (const char* name : {"Ads", "Store", "Libzip"}) {
        EXPECT_TRUE(InitializationConfig::IsBlacklisted(name)) << name;
    }
    EXPECT_FALSE(InitializationConfig::IsBlacklisted("Http"));
}

TEST_F(InitializationConfigTest, EmptySaveForgetsTheListAndKeepsTheFile) {
    InitializationConfig::SaveBlackList({"Ads"});
    InitializationConfig::SaveBlackList({});
    // The empty save takes effect at once, without a Load, while the file stays until
    // DeleteListConfigs.
    EXPECT_FALSE(InitializationConfig::IsBlacklisted("Ads"));
    EXPECT_TRUE(std::filesystem::exists(InitializationConfig::Folder() / InitializationConfig::BlackListFileName));
    InitializationConfig::DeleteListConfigs();
    EXPECT_FALSE(std::filesystem::exists(InitializationConfig::Folder() / InitializationConfig::BlackListFileName));
    InitializationConfig::Load();
    EXPECT_FALSE(InitializationConfig::IsBlacklisted("Ads"));
}

}  // namespace
