// The first scene hands the root the game's tier database asset: read, missing or broken,
// the root's start-up logs the tier it applies and how it was found.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <Engine/SystemInfo.hpp>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Root/Root.hpp"
#include "ShellFixture.hpp"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DevicesDatabaseTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Pemble::App::RegisterFirstScene();
        // The renderer this build meets in a window or offscreen.
        Engine::SystemInfo::SetGraphicsDevice(Engine::GraphicsDeviceInfo{"llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", "OpenGL ES 3.2 Mesa 22.3.6", "OpenGLES3", 0});
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        Engine::SystemInfo::SetGraphicsDevice(std::nullopt);
        ShellFixture::TearDown();
    }

    // Starts the first scene with the database at path; the tier lines it logged.
    std::vector<std::string> StartWith(const std::filesystem::path& path) {
        Pemble::App::FirstSceneOptions options;
        options.devicesDatabasePath = path;
        Pemble::Shared::Root& root = Pemble::App::BuildFirstScene(options);
        for (int frame = 0; frame < 10 && !root.Initialized(); ++frame) {
            Step();
        }
        EXPECT_TRUE(root.Initialized());
        return LogsStartingWith("Root: device tier ");
    }
    std::vector<std::string> Warnings() const { return LogsStartingWith("Tier database not loaded"); }
};

TEST_F(DevicesDatabaseTest, TheShippedDatabaseFindsTheRendererAndTheProfilesSeeItsTier) {
    EXPECT_THAT(StartWith(Pemble::App::FirstSceneOptions::DefaultDevicesDatabasePath()),
                ElementsAre("Root: device tier Medium (DetectedByGpu)"));
    EXPECT_EQ(Vesk::Performance::ProfileManager::Instance().DeviceTier(), Tier::Medium);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DevicesDatabaseTest, AMissingDatabaseGivesTheDetectorNoneAndItSaysSo) {
    EXPECT_THAT(StartWith(dataDir / "TierDatabase.json"), ElementsAre("Root: device tier None (ProblemWithDatabase)"));
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(DevicesDatabaseTest, AnUnreadableDatabaseIsWarnedAboutAndTreatedAsMissing) {
    const std::filesystem::path broken = dataDir / "TierDatabase.json";
    std::ofstream(broken) << R"({"models": [1], "tiers": [9]})";
    EXPECT_THAT(StartWith(broken), ElementsAre("Root: device tier None (ProblemWithDatabase)"));
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(broken.string()));
}

}  // namespace
