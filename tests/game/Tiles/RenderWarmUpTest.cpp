// The renderer's warm-up behind the splash and meta screens: every piece kind's model,
// with and without the outline, and every badge, in a corner camera of its own, for one
// frame in every RefreshFrames, and nothing once it is disabled or when nothing is drawn.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Material.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/View/RenderWarmUp.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace Pemble::Tiles;

// Keeps what the warm-up's corner camera saw in the last frame.
class RecordingBackend final : public Engine::RenderBackend {
public:
    // Handed to the engine through usesTransforms; a test clears it to stand for a renderer that
    // draws nothing.
    bool drawsTransforms = true;
    bool cornerCamera = false;
    std::set<std::pair<const Engine::Mesh*, const Engine::Material*>> seen;
    std::set<Engine::ShaderKind> shaders;

    void Render(const Engine::RenderFrame& frame, int, int) override {
        // Everything is cleared at the start of each frame, so the assertions speak of the last
        // frame only and a refresh cannot hide behind an earlier one.
        cornerCamera = false;
        seen.clear();
        shaders.clear();
        for (const Engine::CameraView& camera : frame.cameras) {
            // The warm-up's camera is recognised by its tiny viewport; cameras with a z of 0.01 or
            // more are passed over.
            if (camera.viewport.z >= 0.01f) {
                continue;
            }
            cornerCamera = true;
            for (const Engine::DrawItem& item : camera.items) {
                // Pairs are kept by address, so a test finds a kind only if the very mesh and
                // material that PieceLooks hands out were drawn.
                seen.emplace(item.mesh, item.material);
                shaders.insert(item.material->shader);
            }
        }
    }
    bool Screenshot(const std::string&) override { return false; }
    const Engine::RenderState& state() const override { return state_; }
    const Engine::RenderStats& stats() const override { return stats_; }
    const std::string& lastError() const override { return error_; }
    bool usesTransforms() const override { return drawsTransforms; }

private:
    Engine::RenderState state_;
    Engine::RenderStats stats_;
    std::string error_;
};

class RenderWarmUpTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override {
        // The engine and the looks are cleared before the render system is installed and the
        // templates registered, so each test starts from a fresh set.
        Engine::Reset();
        PieceLooks::Reset();
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&backend_);
        BoosterTemplates::RegisterAll(*PieceTemplates::RegisterAll());
    }
    void TearDown() override {
        Engine::Reset();
        // The render system holds a plain pointer to this fixture's backend, so it is taken back
        // before the fixture is destroyed.
        Engine::RenderSystem::Instance().SetBackend(nullptr);
        PieceLooks::Reset();
    }
    static void Frames(const int count) {
        for (int i = 0; i < count; ++i) {
            Engine::RunFrame(Dt);
        }
    }

    RecordingBackend backend_;
};

TEST_F(RenderWarmUpTest, DrawsEveryKindItsOutlineAndTheBadgesOneFrameInEveryRefresh) {
    Engine::GameObject& object = Engine::GameObject::Create("SplashRoot");
    object.AddComponent<RenderWarmUp>();
    // The first frame already draws; the warm-up does not wait out a refresh period first.
    Frames(1);
    ASSERT_TRUE(backend_.cornerCamera);
    for (int i = 0; i < BasicKindCount + BoosterKindCount; ++i) {
        // One index runs through basic kinds and then boosters: i = BasicKindCount gives offset 0,
        // the first booster.
        const Tag kind = i < BasicKindCount ? BasicKind(i) : static_cast<Tag>(TilesGroup::BOOSTER + i - BasicKindCount);
        EXPECT_TRUE(backend_.seen.count({PieceLooks::MeshOf(kind).get(), PieceLooks::MaterialOf(kind).get()})) << TagName(kind);
        if (IsBooster(kind)) {
            EXPECT_TRUE(backend_.seen.count({PieceLooks::BadgeMesh().get(), PieceLooks::BadgeMaterialOf(kind).get()}))
                << TagName(kind);
        }
    }
    // The whole set is compared, so a shader missing from the warm-up fails, and so does an
    // unexpected one.
    EXPECT_EQ(backend_.shaders, (std::set<Engine::ShaderKind>{Engine::ShaderKind::Lit, Engine::ShaderKind::Unlit,
                                                              Engine::ShaderKind::Outline}));
    // Then nothing until the next refresh, which draws them again.
    for (int frame = 1; frame < RenderWarmUp::RefreshFrames; ++frame) {
        // The drawing frame counts as number 0 of its period, so RefreshFrames - 1 empty ones
        // follow and the next Frames(1) draws again.
        Frames(1);
        ASSERT_FALSE(backend_.cornerCamera) << frame;
    }
    Frames(1);
    EXPECT_TRUE(backend_.cornerCamera);
    EXPECT_FALSE(backend_.seen.empty());
    // Disabled, it leaves nothing behind.
    object.SetActive(false);
    Frames(RenderWarmUp::RefreshFrames + 1);
    EXPECT_FALSE(backend_.cornerCamera);
    // What the warm-up draws hangs below its own object, so a child count of zero shows that
    // disabling it cleared the set away.
    EXPECT_EQ(object.transform().childCount(), 0u);
    // Enabled again, it draws one set of its own at once.
    object.SetActive(true);
    Frames(1);
    EXPECT_TRUE(backend_.cornerCamera);
    // Exactly one child means that enabling built a fresh set without adding to an earlier one.
    EXPECT_EQ(object.transform().childCount(), 1u);
}

TEST_F(RenderWarmUpTest, ARendererThatDrawsNothingGetsNoWarmUp) {
    // This is set before the component is added, so the warm-up sees a renderer without drawing
    // from its first frame.
    backend_.drawsTransforms = false;
    Engine::GameObject& object = Engine::GameObject::Create("SplashRoot");
    object.AddComponent<RenderWarmUp>();
    Frames(2);
    EXPECT_FALSE(backend_.cornerCamera);
    // Not even the objects are made: besides the missing camera, nothing was added below the host.
    EXPECT_EQ(object.transform().childCount(), 0u);
}

}  // namespace
