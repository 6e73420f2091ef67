// Every booster kind beside the basic kind of the same shape, drawn offscreen and read
// back: around each booster its badge's ring shows in the kind's own colour; around the
// basic pieces no badge colour shows at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "BoosterTestSupport.hpp"
#include "Engine/Camera.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/Window.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "OffscreenShots.hpp"
#include "PngImage.hpp"

namespace {

using namespace TilesTest;

constexpr int Width = 540;
constexpr int Height = 960;
constexpr float RingRadius = 0.72f;  // the badge mesh's

glm::ivec3 Rgb(const glm::vec4& color) {
    return {static_cast<int>(color.r * 255.0f + 0.5f), static_cast<int>(color.g * 255.0f + 0.5f),
            static_cast<int>(color.b * 255.0f + 0.5f)};
}

constexpr Tag Boosters[] = {Tag::Bomb,     Tag::ColorBomb, Tag::MidColorBomb, Tag::MiniColorBomb,
                            Tag::TimeFreeze, Tag::Hunter,  Tag::Fever};

class BoosterLooksScreenshotTest : public BoosterFixture {
protected:
    void OpenWindow() { WindowTest::OpenOffscreen(window_, Width, Height); }
    WindowTest::Image Shot(const std::string& name) {
        return WindowTest::Shot(*window_, std::filesystem::temp_directory_path() / (name + ".png"), [this] { Frames(1); });
    }
    void TearDown() override {
        window_.reset();
        BoosterFixture::TearDown();
    }

    // A piece held still (no physics) at the point, lying flat.
    void Hold(const Tag tag, const Engine::Vector3& position) {
        PieceView& view = Place(tag, position);
        view.rigidbody()->SetIsKinematic(true);
    }

    // The pixels under a circle of the ring's radius around the point, level: the share
    // that is within a small distance of the colour.
    double RingShare(const WindowTest::Image& image, const Engine::Vector3& centre, const glm::vec4& colour) const {
        const Engine::Camera& camera = *scene_.camera;
        const glm::ivec3 target = Rgb(colour);
        int near = 0;
        constexpr int Samples = 48;
        for (int i = 0; i < Samples; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / Samples;
            const Engine::Vector3 point = centre + RingRadius * Engine::Vector3(std::cos(angle), 0.0f, std::sin(angle));
            const Engine::Vector3 screen = camera.WorldToScreenPoint(point);
            const int x = static_cast<int>(std::lround(screen.x));
            const int y = Height - 1 - static_cast<int>(std::lround(screen.y));
            bool hit = false;
            for (int dy = -1; dy <= 1 && !hit; ++dy) {
                for (int dx = -1; dx <= 1 && !hit; ++dx) {
                    const glm::ivec3 d = glm::abs(image.At(x + dx, y + dy) - target);
                    hit = d.x <= 24 && d.y <= 24 && d.z <= 24;
                }
            }
            near += hit ? 1 : 0;
        }
        return static_cast<double>(near) / Samples;
    }

    std::optional<Engine::Window> window_;
};

TEST_F(BoosterLooksScreenshotTest, EveryBoosterWearsItsOwnBadgeAndNoBasicPieceWearsOne) {
    LoadEmpty();
    OpenWindow();

    // Boosters in two rows at the back, the basic kind of each one's shape in a row in front.
    std::vector<Engine::Vector3> boosterAt;
    std::vector<Engine::Vector3> basicAt;
    for (std::size_t i = 0; i < std::size(Boosters); ++i) {
        const float x = i < 4 ? -4.0f + 2.5f * static_cast<float>(i) : -2.75f + 2.5f * static_cast<float>(i - 4);
        boosterAt.emplace_back(x, 0.6f, i < 4 ? 4.0f : 1.6f);
        basicAt.emplace_back(-4.3f + 1.4f * static_cast<float>(i), 0.6f, -2.2f);
        Hold(Boosters[i], boosterAt.back());
        const Tag lookalike = BasicKind(static_cast<int>(PieceLooks::LookOf(Boosters[i]).shape));
        ASSERT_EQ(PieceLooks::LookOf(lookalike).shape, PieceLooks::LookOf(Boosters[i]).shape);
        Hold(lookalike, basicAt.back());
    }
    Frames(3);
    const WindowTest::Image image = Shot("booster_looks");
    ASSERT_EQ(image.width, Width);

    for (std::size_t i = 0; i < std::size(Boosters); ++i) {
        const std::string kind = TagName(Boosters[i]);
        EXPECT_GT(RingShare(image, boosterAt[i], PieceLooks::LookOf(Boosters[i]).badge), 0.6) << kind << "'s badge";
        for (std::size_t j = 0; j < std::size(Boosters); ++j) {
            const glm::vec4 badge = PieceLooks::LookOf(Boosters[j]).badge;
            if (j != i) {
                EXPECT_LT(RingShare(image, boosterAt[i], badge), 0.1) << kind << " wears " << TagName(Boosters[j]) << "'s colour";
            }
            EXPECT_LT(RingShare(image, basicAt[i], badge), 0.05)
                << "the basic " << TagName(BasicKind(static_cast<int>(PieceLooks::LookOf(Boosters[i]).shape))) << " shows "
                << TagName(Boosters[j]) << "'s badge colour";
        }
    }
}

// A ring collected into the tray lies with its face to the camera: around the middle of
// the piece the ring's colour all the way round, the slot showing through its hole.
TEST_F(BoosterLooksScreenshotTest, ARingInTheTrayShowsItsHole) {
    const Tag ring = BasicKind(static_cast<int>(Engine::PieceShape::Torus));
    Load(MakeLevel({{ring, 3}, {A, 3}}, {}));
    OpenWindow();
    Settle();
    Collect(ring);
    Frames(60);
    const WindowTest::Image image = Shot("tray_ring");
    const Engine::Vector3 centre = scene_.board->slots[0]->PiecePosition();
    const Engine::Camera& camera = *scene_.camera;
    const glm::vec4 colour = PieceLooks::LookOf(ring).color;
    // The lit ring: the kind's hue, brighter or darker; its major radius at the tray's scale.
    const auto isRing = [&](const Engine::Vector3& point) {
        const Engine::Vector3 at = camera.WorldToScreenPoint(point);
        const glm::vec3 seen = glm::vec3(image.At(static_cast<int>(at.x), Height - 1 - static_cast<int>(at.y))) / 255.0f;
        return glm::length(glm::normalize(seen + 1e-4f) - glm::normalize(glm::vec3(colour))) < 0.2f;
    };
    const float radius = 0.35f * Slot::CollectedPieceScale;
    int onRing = 0;
    constexpr int Samples = 36;
    for (int i = 0; i < Samples; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / Samples;
        onRing += isRing(centre + radius * Engine::Vector3(std::cos(angle), 0.0f, std::sin(angle))) ? 1 : 0;
    }
    EXPECT_GT(onRing, Samples * 8 / 10) << "of " << Samples << " points round the ring";
    EXPECT_FALSE(isRing(centre)) << "the hole";
}

// A streak reward granted in the HUD, beside the streak bar: the board's far rim stays in
// sight below it.
TEST_F(BoosterLooksScreenshotTest, TheStreakRewardLeavesTheBoardsFarRimInSight) {
    LoadEmpty();
    OpenWindow();
    const GoalSpriteCollection pictures = GoalSpriteCollection::RewardPictures();
    scene_.hud->StreakTimer(true);
    // Granted: the glow behind it and its effect show at once, the picture a second later.
    scene_.hud->SetStreakTier(2, pictures.Sprites.Item(Tag::Bomb).sprite, "RewardPop", true);
    Frames(80);
    const WindowTest::Image image = Shot("streak_reward");
    // The reward's picture where the HUD placed it.
    const Engine::Rect reward = Engine::UI::RectTransformUtility::ScreenRect(scene_.hud->streakReward->rectTransform());
    const glm::ivec3 bomb = Rgb(PieceLooks::LookOf(Tag::Bomb).color);
    int picture = 0;
    for (int y = static_cast<int>(reward.yMin()); y < static_cast<int>(reward.yMax()); ++y) {
        for (int x = static_cast<int>(reward.xMin()); x < static_cast<int>(reward.xMax()); ++x) {
            const glm::ivec3 d = glm::abs(image.At(x, Height - 1 - y) - bomb);
            picture += d.x <= 12 && d.y <= 12 && d.z <= 12 ? 1 : 0;
        }
    }
    EXPECT_GT(picture, 100) << "the reward's picture";
    // Along the far rim's top, corner to corner: the rim's wood everywhere, not the HUD.
    const glm::ivec3 rim = Rgb(glm::vec4(0.55f, 0.33f, 0.2f, 1.0f));
    namespace L = LevelSceneLayout;
    int wood = 0;
    constexpr int Samples = 41;
    for (int i = 0; i < Samples; ++i) {
        const float x = L::BoardCenterX + (static_cast<float>(i) / (Samples - 1) - 0.5f) * (L::BoardWidth + 0.35f);
        const Engine::Vector3 at = scene_.camera->WorldToScreenPoint(Engine::Vector3(x, 0.7f, L::BoardCenterZ + 0.5f * L::BoardDepth + 0.17f));
        const glm::ivec3 d = glm::abs(image.At(static_cast<int>(at.x), Height - 1 - static_cast<int>(at.y)) - rim);
        wood += std::max({d.x, d.y, d.z}) < 60 ? 1 : 0;
    }
    EXPECT_EQ(wood, Samples) << "points of the far rim covered";
}

}  // namespace
