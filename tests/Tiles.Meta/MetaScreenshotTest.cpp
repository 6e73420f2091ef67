// The meta screen drawn on an offscreen window (GLES through SDL) and read back: each
// element's colour in its own region, for the first stage and for a later one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "Engine/GlesRenderBackend.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/Window.hpp"
#include "MetaTestSupport.hpp"
#include "PngImage.hpp"
#include "ScreenPalette.hpp"
#include "PopupLayout.hpp"

namespace {

using namespace MetaTest;
namespace Palette = Pemble::Tiles::PopupLayout::Palette;
namespace ScreenPalette = Pemble::Tiles::ScreenPalette;

constexpr int Width = 540;
constexpr int Height = 960;

glm::ivec3 Rgb(const Engine::UI::Color& color) {
    return {static_cast<int>(color.r * 255.0f + 0.5f), static_cast<int>(color.g * 255.0f + 0.5f),
            static_cast<int>(color.b * 255.0f + 0.5f)};
}

// A region of the picture in window pixels, top row first.
struct Region {
    const char* name;
    int x0, y0, x1, y1;
};

// The share of the region's pixels within a small distance of the colour.
double ShareNear(const WindowTest::Image& image, const Region& region, const glm::ivec3& color) {
    std::size_t near = 0;
    std::size_t all = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            const glm::ivec3 d = glm::abs(image.At(x, y) - color);
            near += (d.x <= 12 && d.y <= 12 && d.z <= 12) ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(near) / static_cast<double>(all);
}

// The canvas reference sizes: the layout's own, and a larger one the frame scales up to.
class MetaScreenshotTest : public MetaFixture, public ::testing::WithParamInterface<Engine::Vector2> {
protected:
    WindowTest::Image Render(const int currentLevel) {
        progression_->SetCurrentLevel(currentLevel);
        SetCoins(250);
        // Shown anew, so the screen reads the level again.
        ShowScreen(ScreenId::ShopScreen);
        ShowScreen(ScreenId::MetaScreen);
        Frames(30);
        const std::string path = (folder_ / ("meta_" + std::to_string(currentLevel) + ".png")).string();
        window_->RequestScreenshot(path);
        Frames(1);
        EXPECT_TRUE(window_->lastScreenshotResult().value_or(false)) << window_->renderer().lastError();
        return WindowTest::LoadPng(path);
    }
    void OpenWindow() {
        Engine::WindowOptions options;
        options.offscreen = true;
        options.width = Width;
        options.height = Height;
        options.vsync = false;
        window_.emplace(options);
        window_->Install();
        Engine::UI::UiSystem::Install();
        // The canvases take the window's size and the reference under test.
        for (const Engine::Ref<Engine::UI::Canvas>& canvas : {popupCanvas_, screenCanvas_}) {
            canvas->gameObject().GetComponent<Engine::UI::CanvasScaler>()->referenceResolution = GetParam();
            canvas->UpdateScreenPlacement();
        }
    }
    void TearDown() override {
        window_.reset();
        MetaFixture::TearDown();
    }
    std::optional<Engine::Window> window_;
};

// Regions on the 540 x 960 window (the 720 x 1280 layout at three quarters, whatever the
// canvas reference).
const Region UpperBackground{"background above the level", 20, 110, 520, 250};
const Region PlayButton{"play button", 110, 520, 190, 600};
const Region Coin{"coin", 27, 28, 56, 33};
const Region Heart{"heart", 195, 26, 232, 34};
const Region LevelPlate{"level plate", 80, 290, 115, 390};
const Region ShopButton{"shop button", 25, 880, 60, 935};
const Region MapButton{"map button", 200, 880, 225, 935};

TEST_P(MetaScreenshotTest, ShowsTheStageBackgroundThePlayButtonTheCoinsAndLives) {
    OpenWindow();
    const WindowTest::Image first = Render(0);
    ASSERT_EQ(first.width, Width);
    ASSERT_EQ(first.height, Height);
    struct Expectation {
        Region region;
        Engine::UI::Color color;
    };
    for (const Expectation& e : {Expectation{UpperBackground, ScreenPalette::Stages[0]}, Expectation{PlayButton, Palette::Primary},
                                 Expectation{Coin, Palette::Coin}, Expectation{Heart, ScreenPalette::Heart},
                                 Expectation{LevelPlate, Palette::Card}, Expectation{ShopButton, Palette::Banner},
                                 Expectation{MapButton, Palette::Secondary}}) {
        EXPECT_GT(ShareNear(first, e.region, Rgb(e.color)), 0.9) << e.region.name;
    }
    // The level text is drawn on the plate: white pixels in its middle.
    EXPECT_GT(ShareNear(first, Region{"level text", 150, 300, 390, 380}, {255, 255, 255}), 0.05);

    // Level 26 lies in the third stage: its background, not the first one's.
    const WindowTest::Image later = Render(25);
    EXPECT_GT(ShareNear(later, UpperBackground, Rgb(ScreenPalette::Stages[2])), 0.9);
    EXPECT_LT(ShareNear(later, UpperBackground, Rgb(ScreenPalette::Stages[0])), 0.01);

    // A finger on the drawn play button reaches it: the taps follow the frame's scale.
    utc_->Advance(Runtime::TimeSpan::FromSeconds(1.0));
    Engine::InputFeed::PointerDown(0, 150.0f, Height - 560.0f);
    Frames(2);
    Engine::InputFeed::PointerUp(0, 150.0f, Height - 560.0f);
    Frames(2);
    EXPECT_THAT(stateMachine_->Events(), ::testing::ElementsAre(Pemble::Shared::AppStateEvents::Play));
}

INSTANTIATE_TEST_SUITE_P(References, MetaScreenshotTest,
                         ::testing::Values(Engine::Vector2(720.0f, 1280.0f), Engine::Vector2(1080.0f, 1920.0f)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.x)); });

}  // namespace
