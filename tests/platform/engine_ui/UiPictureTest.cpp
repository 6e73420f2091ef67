// Pictures and effects on the HUD: sprites from textures, particles drawn by a canvas,
// graphics whose colour and alpha are animated.
#include <Engine/Animation.hpp>
#include <Engine/AnimationClip.hpp>
#include <Engine/AnimationCurve.hpp>
#include <Engine/Camera.hpp>
#include <Engine/ParticleSystem.hpp>
#include <Engine/ProceduralIcon.hpp>
#include <Engine/RenderSystem.hpp>
#include <Engine/UI/UiPaint.hpp>
#include <Engine/UI/UiParticles.hpp>
#include <Runtime/Exceptions.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

// Stores each fill call in call order, so a test can check what was painted, where and in which
// colour. Text and clip calls are dropped: clipped shapes are still recorded at full size.
class Recorder final : public Painter {
public:
    struct Item {
        std::string kind;
        // Stays 0 for quads and polygons, which carry no texture.
        TextureHandle texture = 0;
        std::vector<Vector2> points;
        Color color;
    };
    std::vector<Item> items;

    void FillQuad(const Quad& quad, const Color& color) override {
        // The two pointers form a range, so the item gets its own copy of the four corners and
        // does not depend on the quad afterwards.
        items.push_back({"quad", 0, {quad.corners, quad.corners + 4}, color});
    }
    void FillPolygon(const std::vector<Vector2>& points, const Color& color) override {
        items.push_back({"poly", 0, points, color});
    }
    // The second point list is not kept, so these tests say nothing about it.
    void DrawTexturedPolygon(TextureHandle texture, const std::vector<Vector2>& points, const std::vector<Vector2>&,
                             const Color& color) override {
        items.push_back({"texture", texture, points, color});
    }
    void DrawText(const Vector2&, float, const Color&, std::string_view, bool) override {}
    void PushClipRect(const Rect&) override {}
    void PopClipRect() override {}
};

// Names every texture it is asked about, as the GL backend would.
class NamingBackend final : public RenderBackend {
public:
    void Render(const RenderFrame&, int, int) override {}
    bool Screenshot(const std::string&) override { return false; }
    const RenderState& state() const override { return state_; }
    const RenderStats& stats() const override { return stats_; }
    const std::string& lastError() const override { return error_; }
    // The 1000 offset makes the returned name differ from the texture's id, so a test can tell
    // which of the two reached the painter. Each request is also logged.
    std::uint64_t UiTexture(const Texture2D& texture) override {
        asked.push_back(texture.id());
        return 1000 + texture.id();
    }
    std::vector<std::uint64_t> asked;

private:
    RenderState state_;
    RenderStats stats_;
    std::string error_;
};

class UiPictureTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Made after the base SetUp, whose reset would otherwise come after the canvas was
        // created.
        canvas = &MakeCanvas();
    }
    void TearDown() override {
        // A test's backend is a local of its body, so the render system's pointer to it is cleared
        // before the engine reset runs.
        RenderSystem::Instance().SetBackend(nullptr);
        UiFixture::TearDown();
    }
    // Uses a new recorder for each call, so the result holds one paint pass and two calls can be
    // compared.
    std::vector<Recorder::Item> Paint() {
        Recorder recorder;
        UiPaint::PaintAll(recorder);
        return recorder.items;
    }
    Canvas* canvas = nullptr;
};

TEST_F(UiPictureTest, ASpriteOfATextureIsPaintedWithTheBackendsName) {
    const Texture2DPtr icon = ProceduralIcon::ForKind(3, 32);
    GameObject& object = MakeBox(canvas->rectTransform(), "goal", Vector2(0.0f), Vector2(64.0f));
    Image& image = object.AddComponent<Image>();
    image.SetSprite(Sprite::Create(icon, "goal"));
    // The box was made 64 units wide; this shrinks it to the icon's 32 pixels.
    image.SetNativeSize();
    EXPECT_EQ(GetRectTransform(object)->rect().size(), Vector2(32.0f)) << "native size is the texture's";

    // Headless: the texture's own id tells pictures apart.
    std::vector<Recorder::Item> items = Paint();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, "texture");
    EXPECT_EQ(items[0].texture, icon->id());

    // With a backend installed, the same image must now carry the backend's name, not the
    // texture's id.
    NamingBackend backend;
    RenderSystem::Instance().SetBackend(&backend);
    items = Paint();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, 1000 + icon->id());
    // One paint of one image asks for its name exactly once.
    EXPECT_EQ(backend.asked, (std::vector<std::uint64_t>{icon->id()}));

    EXPECT_THROW(Sprite::Create(nullptr), Runtime::ArgumentNullException);
}

TEST_F(UiPictureTest, ParticlesUnderACanvasAreDrawnByItNotByTheWorldCameras) {
    GameObject& fx = MakeBox(canvas->rectTransform(), "sparkle", Vector2(0.0f), Vector2(10.0f));
    ParticleSystem& system = fx.AddComponent<ParticleSystem>();
    // Nothing plays by itself, so the particles in this test are the three emitted by hand below.
    // With zero speed they stay at the emitter.
    system.playOnAwake = false;
    system.startSize = 20.0f;
    system.startSpeed = 0.0f;
    system.startColor = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    UiParticles& particles = fx.AddComponent<UiParticles>();
    ASSERT_EQ(particles.particleSystem(), &system);
    // Adding UiParticles beside the system is enough to take it away from the world cameras; no
    // frame has to run first.
    EXPECT_FALSE(system.drawnByWorldCameras());
    system.Emit(3);

    const std::vector<Recorder::Item> items = Paint();
    ASSERT_EQ(items.size(), 3u);
    for (const Recorder::Item& item : items) {
        EXPECT_EQ(item.kind, "poly");
        EXPECT_EQ(item.color, Color(1.0f, 0.5f, 0.0f, 1.0f));
        // A disc of the particle's size around the emitter, the screen's centre.
        EXPECT_NEAR(item.points[0].x, 640.0f, 0.5f);
        // The first point is the disc's centre and the second lies on its rim, so their distance
        // is the radius: half of startSize 20, which is 10.
        EXPECT_NEAR(item.points[1].x - item.points[0].x, 10.0f, 1e-3f);
    }
    // Nothing takes pointers: a tap on the effect reaches what is under it.
    EXPECT_EQ(Events().RaycastTopmost(Vector2(640.0f, 360.0f)), nullptr);

    GameObject& cameraObject = GameObject::Create("camera");
    cameraObject.AddComponent<Camera>();
    const RenderFrame frame = RenderSystem::Instance().BuildFrame();
    ASSERT_FALSE(frame.cameras.empty());
    // The camera would otherwise draw the same three particles a second time.
    EXPECT_TRUE(frame.cameras[0].particles.empty());

    // Disabling the component hands the particles back: the next frame built lists all three for
    // the camera.
    particles.SetEnabled(false);
    EXPECT_TRUE(system.drawnByWorldCameras());
    EXPECT_EQ(RenderSystem::Instance().BuildFrame().cameras[0].particles.size(), 3u);
}

// A clip fades a graphic in and tints it, as a goal counter's pulse would.
TEST_F(UiPictureTest, ClipsAnimateAGraphicsColourAndAlpha) {
    GameObject& panel = MakeBox(canvas->rectTransform(), "panel", Vector2(0.0f), Vector2(100.0f));
    GameObject& label = MakeBox(*GetRectTransform(panel), "label", Vector2(0.0f), Vector2(50.0f));
    Image& image = label.AddComponent<Image>();
    auto clip = std::make_shared<AnimationClip>();
    // The curves are red, green, blue and alpha over one second: red stays 1, green and blue fall
    // from 1 to 0, alpha rises from 0 to 1. The path "label" names the child below the object that
    // holds the Animation.
    clip->SetColorCurves("label", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f), AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f),
                         AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f), AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    Animation& animation = panel.AddComponent<Animation>();
    animation.playAutomatically = false;
    animation.clip = clip;
    animation.AddClip(clip, "pulse");
    ASSERT_TRUE(animation.Play());
    // Five steps of 0.1 s reach the middle of the clip, where green and alpha are both 0.5. The
    // tolerance covers a small error in the summed time.
    StepFrames(5, 0.1f);
    EXPECT_NEAR(image.color().a, 0.5f, 0.02f);
    EXPECT_NEAR(image.color().g, 0.5f, 0.02f);
    const std::vector<Recorder::Item> items = Paint();
    ASSERT_EQ(items.size(), 1u) << "only the label draws (the panel has no graphic)";
    EXPECT_NEAR(items[0].color.a, 0.5f, 0.02f);
    // Six more steps bring the time to 1.1 s, past the clip's end, so the final key values hold
    // and can be compared exactly.
    StepFrames(6, 0.1f);
    EXPECT_EQ(image.color(), Color(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace UiTest
