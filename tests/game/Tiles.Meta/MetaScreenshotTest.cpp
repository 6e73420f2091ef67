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
#include "Pemble/Shared/Audio/AudioVolumeController.hpp"
#include "Pemble/Tiles/UI/Icons.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"
#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "OffscreenShots.hpp"
#include "PngImage.hpp"
#include "ScreenPalette.hpp"
#include "PopupLayout.hpp"

namespace {

using namespace MetaTest;
namespace Palette = Pemble::Tiles::PopupLayout::Palette;
namespace ScreenPalette = Pemble::Tiles::ScreenPalette;
namespace IconColors = Pemble::Tiles::Icons::Colors;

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
        return Shot("meta_" + std::to_string(currentLevel));
    }
    WindowTest::Image Shot(const std::string& name) {
        return WindowTest::Shot(*window_, folder_ / (name + ".png"), [this] { Frames(1); });
    }
    // The meta screen's settings popup, open.
    Pemble::Clicker::SettingsPopup& OpenSettings() {
        ShowScreen(ScreenId::MetaScreen);
        Screen<Pemble::Tiles::MetaScreen>(ScreenId::MetaScreen)->OnSettingsButtonClicked();
        Frames(30);
        return *Popup<Pemble::Clicker::SettingsPopup>(PopupId::SettingsPopup);
    }
    void OpenWindow() {
        WindowTest::OpenOffscreen(window_, Width, Height);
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
const Region Coin{"coin's face", 38, 42, 48, 50};
const Region Heart{"heart's lower half", 204, 54, 222, 60};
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
                                 Expectation{Coin, IconColors::CoinFace}, Expectation{Heart, IconColors::HeartFill},
                                 Expectation{LevelPlate, Palette::Card}, Expectation{ShopButton, Palette::Banner},
                                 Expectation{MapButton, Palette::Secondary}}) {
        EXPECT_GT(ShareNear(first, e.region, Rgb(e.color)), 0.9) << e.region.name;
    }
    // Drawn icons, not squares: the corners of their boxes show the plate, the coin has its
    // rim and the heart its notch.
    for (const Region& corner : {Region{"coin box, upper left", 19, 23, 24, 28}, Region{"coin box, lower right", 58, 61, 63, 66},
                                 Region{"heart box, lower left", 187, 62, 193, 70}, Region{"heart box, lower right", 233, 62, 240, 70},
                                 Region{"heart's notch", 211, 18, 216, 22}}) {
        EXPECT_GT(ShareNear(first, corner, Rgb(ScreenPalette::Plate)), 0.9) << corner.name;
    }
    EXPECT_GT(ShareNear(first, Region{"coin's rim", 60, 40, 63, 50}, Rgb(IconColors::CoinRim)), 0.5);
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

// The meta settings popup: a speaker and a note beside the sliders, each struck through in
// red when its channel is turned down to nothing.
TEST_P(MetaScreenshotTest, SettingsShowASpeakerAndANoteStruckThroughWhenSilent) {
    OpenWindow();
    Pemble::Clicker::SettingsPopup& settings = OpenSettings();
    const Region speaker{"speaker", 196, 300, 238, 345};
    const Region speakerRight{"speaker's right half", 218, 300, 238, 345};
    const Region note{"note", 196, 390, 238, 435};
    const glm::ivec3 white = Rgb(IconColors::Speaker);
    const glm::ivec3 red = Rgb(IconColors::Muted);
    const WindowTest::Image on = Shot("settings_on");
    for (const Region& icon : {speaker, note}) {
        EXPECT_GT(ShareNear(on, icon, white), 0.15) << icon.name << " drawn";
        EXPECT_LT(ShareNear(on, icon, white), 0.6) << icon.name << " is a shape, not a square";
        EXPECT_LT(ShareNear(on, icon, red), 0.01) << icon.name << " not struck through";
    }
    EXPECT_GT(ShareNear(on, speakerRight, white), 0.08) << "the sound waves";

    settings.soundVolumeMeta->slider->SetValue(0.0f);
    settings.musicVolumeMeta->slider->SetValue(0.0f);
    Frames(2);
    const WindowTest::Image off = Shot("settings_off");
    for (const Region& icon : {speaker, note}) {
        EXPECT_GT(ShareNear(off, icon, red), 0.05) << icon.name << " struck through";
        EXPECT_GT(ShareNear(off, icon, white), 0.1) << icon.name << " still drawn";
    }
}

// The end-of-game offer: its picture is an icon straight on the card (a clock for more
// time, an emptied tray for the space), with no face of a button's colour behind it, above
// the green Continue and the slate-blue No, Thanks.
TEST_P(MetaScreenshotTest, TheOfferShowsItsPictureAsAnIconUnlikeAButton) {
    OpenWindow();
    const Region picture{"picture", 222, 312, 318, 408};
    const Region pictureCorner{"picture's corner", 214, 304, 222, 312};
    const Region noThanks{"No, Thanks", 200, 665, 340, 695};
    const glm::ivec3 buttonBlue = Rgb(Palette::Secondary);
    for (const auto condition : {Pemble::Tiles::EndGameCondition::LoseOutOfTime, Pemble::Tiles::EndGameCondition::LoseOutOfSpace}) {
        const bool time = condition == Pemble::Tiles::EndGameCondition::LoseOutOfTime;
        Pemble::Tiles::EgpPopup::Args args;
        args.loseCondition = condition;
        Runtime::FireAndForget(popupManager_->ShowAsync(PopupId::EgpPopup, false, false, std::any(std::move(args))));
        Frames(30);
        const WindowTest::Image shot = Shot(time ? "offer_time" : "offer_space");
        SCOPED_TRACE(time ? "out of time" : "out of space");
        EXPECT_LT(ShareNear(shot, picture, buttonBlue), 0.02) << "no button face behind the picture";
        EXPECT_GT(ShareNear(shot, pictureCorner, Rgb(Palette::Card)), 0.9) << "the card shows around the icon";
        EXPECT_GT(ShareNear(shot, noThanks, buttonBlue), 0.5) << "the button keeps its face";
        if (time) {
            EXPECT_GT(ShareNear(shot, Region{"clock face", 250, 370, 262, 396}, Rgb(IconColors::ClockFace)), 0.6);
            EXPECT_GT(ShareNear(shot, Region{"clock rim", 224, 356, 230, 364}, Rgb(IconColors::ClockRim)), 0.6);
            EXPECT_GT(ShareNear(shot, Region{"minute hand", 266, 328, 274, 350}, Rgb(IconColors::ClockHands)), 0.5);
        } else {
            EXPECT_GT(ShareNear(shot, Region{"tray's floor", 228, 397, 312, 402}, Rgb(IconColors::TrayBody)), 0.6);
            EXPECT_GT(ShareNear(shot, Region{"arrow's shaft", 266, 352, 274, 370}, Rgb(IconColors::TrayArrow)), 0.6);
            EXPECT_LT(ShareNear(shot, Region{"beside the arrow", 226, 320, 240, 340}, Rgb(IconColors::TrayArrow)), 0.01);
        }
        Runtime::FireAndForget(popupManager_->HideAsync(PopupId::EgpPopup, false));
        Frames(5);
    }
}

// The whole level map on open: a padlock on each of the seven locked stages, the first
// (lowest) one open with its check mark, and the top stage below the title bar.
TEST_P(MetaScreenshotTest, TheMapShowsEveryStageWithItsPadlockOrCheck) {
    OpenWindow();
    progression_->SetCurrentLevel(0);
    ShowScreen(ScreenId::ProgressionScreen);
    Frames(30);
    const WindowTest::Image map = Shot("map");
    for (int stage = 1; stage < 8; ++stage) {
        const int body = 762 - 84 * stage;  // the padlock body's top; stages are 84 pixels apart
        const std::string name = "stage " + std::to_string(stage + 1);
        EXPECT_GT(ShareNear(map, Region{"padlock body", 438, body + 2, 469, body + 26}, Rgb(IconColors::LockBody)), 0.8) << name;
        EXPECT_GT(ShareNear(map, Region{"shackle", 440, body - 20, 467, body - 2}, Rgb(IconColors::LockShackle)), 0.25) << name;
        for (const glm::ivec3 colour : {Rgb(IconColors::LockBody), Rgb(IconColors::LockShackle)}) {
            EXPECT_LT(ShareNear(map, Region{"beside the shackle", 424, body - 20, 436, body - 2}, colour), 0.01)
                << name << ": a padlock, not a box";
        }
    }
    const Region check{"check disc", 430, 740, 478, 787};
    EXPECT_GT(ShareNear(map, check, Rgb(IconColors::CheckDisc)), 0.4);
    EXPECT_GT(ShareNear(map, check, Rgb(IconColors::CheckMark)), 0.1) << "the check mark";
    EXPECT_LT(ShareNear(map, Region{"check box corner", 430, 740, 436, 746}, Rgb(IconColors::CheckDisc)), 0.05);
}

INSTANTIATE_TEST_SUITE_P(References, MetaScreenshotTest,
                         ::testing::Values(Engine::Vector2(720.0f, 1280.0f), Engine::Vector2(1080.0f, 1920.0f)),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.x)); });

}  // namespace
