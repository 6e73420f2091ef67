// `tiles --open-link URL`: the link goes to the deep-link module once the SDK has started,
// each step reached is logged, and a switched-off module or a malformed link is said
// clearly while the run goes on.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Options.hpp"
#include "TilesRun.hpp"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* Script = "wait state Meta\nwait frames 5\nquit\n";

// The game's assets copied into the workspace, with the SDK's run configuration's deep
// links switched on or off; the runs read them through TILES_ASSETS_DIR.
class OpenLinkTest : public ::testing::Test {
protected:
    void UseAssets(const bool deeplinks) {
        const std::filesystem::path assets = workspace_.Folder() / "assets";
        std::filesystem::copy(TILES_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
        const std::filesystem::path config = assets / "sdk" / "RuvoRunConfiguration.json";
        nlohmann::json value = nlohmann::json::parse(std::ifstream(config));
        value["initializeDeeplinks"] = deeplinks;
        std::ofstream(config) << value.dump(2);
        ASSERT_EQ(::setenv("TILES_ASSETS_DIR", assets.c_str(), 1), 0);
    }
    ~OpenLinkTest() override { ::unsetenv("TILES_ASSETS_DIR"); }

    EndToEnd::RunResult Open(const std::string& link) const {
        return workspace_.Play(Script, "--headless --open-link '" + link + "'");
    }

    // A parameterised test's name holds a '/': one folder per test, not a nested one.
    static std::string FolderName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    EndToEnd::Workspace workspace_{FolderName()};
};

TEST_F(OpenLinkTest, TheLinksFirstStepReachesTheModuleAndIsLoggedAsReachingNoHandler) {
    UseAssets(true);
    const std::string link = "tiles://open/level/reward?int.level=3&ctx.source=mail";
    const EndToEnd::RunResult run = Open(link);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("tiles: deep link opened: " + link + "\n"));
    EXPECT_THAT(run.output, HasSubstr("tiles: deep link step 'level' reached\n"));
    EXPECT_THAT(run.output, HasSubstr("tiles: deep link step 'level' reached no handler"));
    EXPECT_THAT(run.output, HasSubstr("tiles: deep link finished: " + link + ": validation error\n"));
    // With no handler for the first step the run ends there.
    EXPECT_THAT(run.output, Not(HasSubstr("step 'reward'")));
    EXPECT_THAT(run.output, Not(HasSubstr("not a deep link")));
}

TEST_F(OpenLinkTest, ASwitchedOffModuleIsSaidAndTheRunGoesOn) {
    UseAssets(false);
    const EndToEnd::RunResult run = Open("tiles://open/level");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("tiles: --open-link: deep links are switched off in the SDK's run configuration "
                                      "(initializeDeeplinks); the link is not opened\n"));
    EXPECT_THAT(run.output, Not(HasSubstr("deep link opened")));
}

class MalformedLinkTest : public OpenLinkTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MalformedLinkTest, GivesAClearErrorAndTheRunGoesOn) {
    UseAssets(true);
    const EndToEnd::RunResult run = Open(GetParam());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(std::string("tiles: --open-link: '") + GetParam() +
                                      "' is not a deep link: it needs the form scheme://host/step"));
    EXPECT_THAT(run.output, Not(HasSubstr("deep link opened")));
}

// No scheme, a scheme with no name, a host without steps.
INSTANTIATE_TEST_SUITE_P(Links, MalformedLinkTest,
                         ::testing::Values("not a link", "://open/level", "tiles://open", "tiles://open//"));

TEST(OpenLinkOptionTest, TakesTheLinkAndRefusesAMissingOrEmptyOne) {
    const Tiles::ParseResult parsed = Tiles::ParseOptions({"--headless", "--open-link", "tiles://a/b"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.openLink.value_or(""), "tiles://a/b");
    EXPECT_EQ(Tiles::ParseOptions({"--open-link"}).error, "--open-link needs a value");
    EXPECT_EQ(Tiles::ParseOptions({"--open-link", ""}).error, "--open-link needs a link");
    EXPECT_FALSE(Tiles::ParseOptions({"--headless"}).options.openLink.has_value());
}

}  // namespace
