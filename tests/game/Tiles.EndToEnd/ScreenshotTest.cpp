// A level in play as the player sees it, rendered offscreen by the game executable: the
// picture is checked for the expected elements' colours in their regions, not pixel by
// pixel.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "TilesRun.hpp"

namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Loaded() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The share of the region's pixels (x0..x1, y0..y1, top-left origin) within
    // `tolerance` of the colour on every channel.
    double Share(const int x0, const int y0, const int x1, const int y1, const Rgb colour, const int tolerance) const {
        int near = 0;
        int all = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
                near += std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
                                std::abs(p[2] - colour.b) <= tolerance
                            ? 1
                            : 0;
                ++all;
            }
        }
        return all > 0 ? static_cast<double>(near) / all : 0.0;
    }

private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The level scene's colours as the renderer writes them.
constexpr Rgb HudBar{24, 33, 59};
constexpr Rgb TimerFill{89, 217, 115};
constexpr Rgb Board{255, 241, 140};
constexpr Rgb EmptySlot{255, 255, 240};
constexpr Rgb Orange{255, 145, 28};
constexpr Rgb Backdrop{36, 51, 84};

}  // namespace

// Level 1 two seconds in, one capsule already flown to the tray: the HUD bar with the
// timer's green bar on top, the goal widget, the lit board with its pieces, the tray's
// slots, the camera's backdrop below.
TEST(TilesScreenshotTest, ALevelInPlayShowsHudBoardPiecesAndTray) {
    const EndToEnd::Workspace workspace("level_shot");
    const std::string path = (workspace.Folder() / "level.png").string();
    const EndToEnd::RunResult run = workspace.Play(
        "wait screen MetaScreen timeout=10\n"
        "tap button Button.accept timeout=20\n"
        "wait 0.5\n"
        "tap button PlayButton\n"
        "wait state Game timeout=5\n"
        "wait 1.5\n"
        "tap piece OrangeCapsule\n"
        "wait 1\n"
        "screenshot " + path + "\n"
        "wait frames 2\n"
        "quit\n",
        "--offscreen");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Picture picture(path);
    ASSERT_TRUE(picture.Loaded());
    ASSERT_EQ(picture.Width(), 540);
    ASSERT_EQ(picture.Height(), 960);
    EXPECT_GT(picture.Share(20, 15, 200, 60, HudBar, 6), 0.6) << "the HUD's top bar";
    EXPECT_GT(picture.Share(30, 72, 300, 82, TimerFill, 12), 0.9) << "the timer bar, still nearly full";
    EXPECT_GT(picture.Share(80, 320, 460, 640, Board, 12), 0.5) << "the lit board";
    EXPECT_GT(picture.Share(80, 320, 460, 640, Orange, 40), 0.002) << "capsules left on the board";
    // Seven slots: one holds the capsule, the others are empty.
    EXPECT_GT(picture.Share(30, 735, 510, 790, EmptySlot, 12), 0.5) << "the tray's empty slots";
    EXPECT_GT(picture.Share(30, 735, 510, 790, Orange, 40), 0.01) << "the capsule in the tray";
    EXPECT_GT(picture.Share(0, 850, 540, 960, Backdrop, 8), 0.9) << "the camera's backdrop";
}
