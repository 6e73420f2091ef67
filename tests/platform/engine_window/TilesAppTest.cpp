/*
 * Checks the game both as a separate process and inside this one. The executable tests start
 * TILES_EXECUTABLE through the shell, steer it with flags or a script of waits and taps, and judge
 * it by its exit code and, where the script takes one, by its screenshot. The option tests call
 * the command line parser directly, while the picking test builds the board scene here and feeds
 * it pointer events. Scripted runs use a data folder named after the process id, so they start
 * without saved data and have to accept the terms first.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BoardScene.hpp"
#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/Input.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/Transform.hpp"
#include "Options.hpp"
#include "PngImage.hpp"

namespace {

// The level scene's lit board, as the renderer writes it.
const glm::ivec3 LevelBoardColor(255, 241, 140);
// The meta screen's first stage background.
const glm::ivec3 MetaGreen(92, 179, 97);

// The environment is written in front of the executable as shell assignments, and the output is
// discarded. A result of -1 means that the shell did not exit normally; it cannot be mistaken for
// an exit code, as those are 0 to 255.
int RunTiles(const std::string& environment, const std::string& args) {
    const std::string command = environment + " " + std::string(TILES_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTiles(const std::string& args) {
    const std::string command = std::string(TILES_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(TilesExecutableTest, OffscreenRunWritesAScreenshotOfTheLitBoard) {
    const std::string stem = (std::filesystem::temp_directory_path() / ("tiles_shot_" + std::to_string(::getpid()))).string();
    const std::filesystem::path path = stem + ".png";
    // Past the splash, Play on the meta screen, and the level's pile settled on its board.
    {
        // The inner scope closes the stream, so the whole script is on disk before the executable
        // reads it.
        std::ofstream script(stem + ".script");
        // Each tap follows a wait for its screen or button. The two frames after the screenshot
        // line leave time for the picture to be drawn before the run quits.
        script << "wait screen MetaScreen\ntap button Button.accept timeout=20\nwait 0.5\n"
               << "tap button PlayButton\nwait state Game\nwait 2\n"
               << "screenshot " << path.string() << "\nwait frames 2\nquit\n";
    }
    ASSERT_EQ(RunTiles("TILES_DATA_DIR=" + stem + ".data", "--offscreen --script " + stem + ".script"), 0);
    // The picture is read into memory first, then the files are deleted ahead of the checks, so a
    // failing check leaves none behind.
    const WindowTest::Image image = WindowTest::LoadPng(path.string());
    std::filesystem::remove(path);
    std::filesystem::remove(stem + ".script");
    std::filesystem::remove_all(stem + ".data");
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // Pieces in several colours over the HUD and the tray, and a good part of the picture
    // is the level's lit board.
    EXPECT_GE(image.DistinctColors(), 40u);
    // The picture has 540 × 960 = 518400 pixels, so 40000 is a little under 8 percent of it.
    EXPECT_GT(image.CountNear(LevelBoardColor, 20), 40000u);
}

TEST(TilesExecutableTest, HeadlessRunsTheSameLoopWithoutAWindow) {
    EXPECT_EQ(RunTiles("--headless --frames 30"), 0);
}

// Exit code 2 stands for a refused command line: a missing value, a count below 1, a screenshot
// without a picture to take it from, an unknown flag. The last line is refused for want of a frame
// count; with --frames the same flags parse in the next test.
TEST(TilesExecutableTest, BadCommandLinesAreRefused) {
    EXPECT_EQ(RunTiles("--frames"), 2);
    EXPECT_EQ(RunTiles("--frames 0"), 2);
    EXPECT_EQ(RunTiles("--headless --screenshot x.png"), 2);
    EXPECT_EQ(RunTiles("--bogus"), 2);
    EXPECT_EQ(RunTiles("--offscreen --screenshot x.png"), 2);
}

TEST(TilesOptionsTest, ParsesTheRunOptions) {
    const Tiles::ParseResult parsed =
        Tiles::ParseOptions({"--offscreen", "--frames", "120", "--screenshot", "out.png"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.offscreen);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.screenshot, "out.png");
    // The whole argument has to be a number; "12x" is not read as 12.
    EXPECT_EQ(Tiles::ParseOptions({"--frames", "12x"}).error, "--frames needs a whole number of at least 1, not '12x'");
    EXPECT_EQ(Tiles::ParseOptions({"--headless", "--offscreen"}).error, "--headless and --offscreen exclude each other");
}

// The development keys' setting: absent keeps the build's default; the last flag wins.
TEST(TilesOptionsTest, TheDevelopmentKeysSettingIsOffTheCommandLineOnly) {
    EXPECT_EQ(Tiles::ParseOptions({"--headless"}).options.devKeys, std::nullopt);
    EXPECT_EQ(Tiles::ParseOptions({"--dev-keys"}).options.devKeys, true);
    EXPECT_EQ(Tiles::ParseOptions({"--no-dev-keys"}).options.devKeys, false);
    EXPECT_EQ(Tiles::ParseOptions({"--dev-keys", "--no-dev-keys"}).options.devKeys, false);
}

namespace {

// The engine and its input are shared by the whole process, so both are reset before and after
// each test; otherwise a scene or a held pointer could reach the next one.
class BoardPickingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Input::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Engine::Reset();
        Engine::Input::Reset();
        Engine::Debug::SetConsoleOutput(true);
    }

    // Press and release each get a frame of their own, so the scene sees the pointer go down
    // before it goes up. Only x and y of the point are used.
    void Click(const glm::vec3& screen) {
        Engine::InputFeed::PointerDown(0, screen.x, screen.y);
        Engine::StepFrames(1, 1.0f / 60.0f);
        Engine::InputFeed::PointerUp(0, screen.x, screen.y);
        Engine::StepFrames(1, 1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(BoardPickingTest, ClickingAPieceHighlightsItAndClickingBesideThePileClearsIt) {
    Tiles::PiecePicker& picker = Tiles::BuildBoardScene();
    // 90 frames of 1/60 s let 1.5 seconds of game time pass before the positions are read.
    Engine::StepFrames(90, 1.0f / 60.0f);
    const Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    // The piece the pointer lands on over the middle of the board.
    Tiles::PieceHighlight* target = nullptr;
    glm::vec3 screen(0.0f);
    for (Engine::MeshRenderer* renderer : Engine::MeshRenderer::active()) {
        auto* piece = renderer->GetComponent<Tiles::PieceHighlight>();
        if (piece == nullptr) {
            continue;
        }
        screen = camera->WorldToScreenPoint(renderer->bounds().center);
        // The centre of a piece can be hidden behind another piece. Only one that is itself hit at
        // its own centre will do, as the click below has to select it.
        if (picker.PieceAt(screen.x, screen.y) == piece) {
            target = piece;
            break;
        }
    }
    ASSERT_NE(target, nullptr);
    // Taken before the click, because highlighting enlarges the piece by a tenth; the last check
    // expects exactly this scale again.
    const glm::vec3 scale = target->transform().localScale();

    Click(screen);
    EXPECT_EQ(picker.selected(), target);
    EXPECT_TRUE(target->highlighted());
    ASSERT_NE(target->outline, nullptr);
    EXPECT_TRUE(target->outline->activeSelf());
    EXPECT_NEAR(target->transform().localScale().x, scale.x * 1.1f, 1e-5f);

    // The sky above the board.
    Click(glm::vec3(camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.97f, 0.0f));
    // Screen y counts from the bottom, so 0.97 of the height is near the top. This click has to
    // undo the selection, the outline and the larger scale together.
    EXPECT_EQ(picker.selected(), nullptr);
    EXPECT_FALSE(target->highlighted());
    EXPECT_FALSE(target->outline->activeSelf());
    EXPECT_NEAR(target->transform().localScale().x, scale.x, 1e-5f);
}

// The real window on an X server (Xvfb), as a player sees it: the application's start,
// reaching the meta screen.
TEST(TilesExecutableTest, WindowOnAnXServerShowsTheMetaScreen) {
    // The shell's `command -v` fails when the program is not found; the test is then skipped, not
    // failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    }
    const std::string stem = (std::filesystem::temp_directory_path() / ("tiles_x11_" + std::to_string(::getpid()))).string();
    const std::filesystem::path path = stem + ".png";
    // A first run: the terms of use are accepted, then the meta screen is pictured.
    std::ofstream(stem + ".script") << "wait screen MetaScreen\ntap button Button.accept timeout=20\nwait 1\nscreenshot "
                                    << path.string() << "\nwait frames 2\nquit\n";
    // With -a, xvfb-run picks a free server number by itself. The virtual screen of 1024 × 1280 is
    // large enough for the 540 × 960 window.
    const std::string command = "TILES_DATA_DIR=" + stem + ".data SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x1280x24' " +
                                std::string(TILES_EXECUTABLE) + " --script " + stem + ".script >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::filesystem::remove(stem + ".script");
    std::filesystem::remove_all(stem + ".data");
    // WEXITSTATUS means something only after WIFEXITED has said yes, hence the order.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const WindowTest::Image image = WindowTest::LoadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    // The meta screen's stage background fills most of the window, the Play button on it.
    EXPECT_GT(image.CountNear(MetaGreen, 12), 150000u);
    // The two greens cannot be counted twice: within their tolerances the background's red runs
    // from 80 to 104 and the button's from 63 to 79.
    EXPECT_GT(image.CountNear(glm::ivec3(71, 189, 97), 8), 5000u);
}
