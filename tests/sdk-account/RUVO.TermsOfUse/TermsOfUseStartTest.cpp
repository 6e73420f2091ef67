// Two starts of the game offscreen on a fresh data folder: the first shows the terms of
// use over the splash and, once "Accept" is tapped, the meta screen; the second goes to
// the meta screen without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "PngImage.hpp"

namespace {

// The popup's title banner and its accept button.
const glm::ivec3 Banner{51, 115, 191};
const glm::ivec3 AcceptGreen{56, 158, 82};

class TermsOfUseStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("terms-start-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "data");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs the game with the script; answers its exit code.
    int Run(const std::string& name, const std::string& script) const {
        const std::filesystem::path file = folder_ / (name + ".txt");
        std::ofstream(file) << script;
        const std::string command = "TILES_DATA_DIR='" + (folder_ / "data").string() + "' '" + TILES_EXECUTABLE +
                                    "' --offscreen --script '" + file.string() + "' > '" +
                                    (folder_ / (name + ".log")).string() + "' 2>&1";
        return std::system(command.c_str());
    }
    std::string Shot(const std::string& name) const { return (folder_ / (name + ".png")).string(); }

    std::filesystem::path folder_;
};

TEST_F(TermsOfUseStartTest, TheFirstStartShowsTheTermsUntilAcceptedAndTheSecondStartDoesNot) {
    ASSERT_EQ(Run("first", "wait 2.5\nscreenshot " + Shot("terms") + "\ntap button Button.accept\nwait 1\nscreenshot " +
                               Shot("meta") + "\nquit\n"),
              0);
    const WindowTest::Image terms = WindowTest::LoadPng(Shot("terms"));
    ASSERT_FALSE(terms.empty());
    const std::size_t pixels = static_cast<std::size_t>(terms.width) * static_cast<std::size_t>(terms.height);
    EXPECT_GT(terms.CountNear(Banner, 12), pixels / 50) << "the title banner of the terms";
    EXPECT_GT(terms.CountNear(AcceptGreen, 12), pixels / 50) << "the accept button";

    const WindowTest::Image meta = WindowTest::LoadPng(Shot("meta"));
    ASSERT_FALSE(meta.empty());
    EXPECT_EQ(meta.CountNear(Banner, 12), 0u) << "the popup is closed after the tap";
    EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "synced" / "termsOfUse.json"));

    ASSERT_EQ(Run("second", "wait 2.5\nscreenshot " + Shot("again") + "\nquit\n"), 0);
    const WindowTest::Image again = WindowTest::LoadPng(Shot("again"));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.CountNear(Banner, 12), 0u) << "accepted terms are not shown again";
}

}  // namespace
