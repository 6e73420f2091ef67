/*
 * Renders small scenes into an offscreen window and checks the pixels read back, along with the
 * renderer's state and counters. A test builds cameras, lights and meshes, then calls DrawAndRead,
 * which runs the render system directly; the test of the full loop steps frames instead. The
 * window and its context are shared by the suite, while engine, quality and pipeline state are set
 * up and torn down around each test. Colours are mostly 0 or 1 per channel and unlit, so many
 * checks can demand exact pixels and the shaded ones compare brightness with a margin.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Light.hpp"
#include "Engine/Math.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/QualitySettings.hpp"
#include "Engine/RenderPipelineManager.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Transform.hpp"
#include "Engine/Window.hpp"
#include "PngImage.hpp"

using namespace Engine;

namespace {

// The sides differ, so a swapped width and height would fail the size checks.
constexpr int Width = 160;
constexpr int Height = 240;

// One offscreen window for the suite (creating a context is slow); a clean engine
// and quality state for each test.
class GlesRenderBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.offscreen = true;
        // The suite owns this window through a raw static pointer, and TearDownTestSuite deletes
        // it after the last test.
        window = new Window(options);
    }

    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        Engine::Reset();
        QualitySettings::Reset();
        Debug::SetConsoleOutput(false);
        // Installed last, onto an engine that has already been reset, because Engine::Reset only
        // comes before it here.
        window->Install();
    }

    void TearDown() override {
        // The scene goes first, while the window is still installed; the window and render system
        // are detached after it.
        Engine::Reset();
        window->Uninstall();
        RenderSystem::Instance().Uninstall();
        QualitySettings::Reset();
        // Console output is a global switch, so it is turned back on for tests outside this suite.
        Debug::SetConsoleOutput(true);
    }

    static Camera& AddCamera(const glm::vec4& clear, CameraRenderType type = CameraRenderType::Base) {
        GameObject& object = GameObject::Create("camera");
        // Five units back along Z with no rotation, the camera looks along +Z, so an object at the
        // origin is in the middle of the image.
        object.transform().SetPosition(glm::vec3(0, 0, -5));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(clear);
        camera.SetRenderType(type);
        return camera;
    }

    static GameObject& AddCube(const glm::vec3& position, const MaterialPtr& material, int layer = 0) {
        GameObject& object = GameObject::Create("cube");
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<MeshFilter>().SetSharedMesh(ProceduralMesh::Box());
        object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        return object;
    }

    // The frame as it is after the render system drew it (before the UI and swap).
    static WindowTest::Image DrawAndRead() {
        // Drawing this way needs no engine step, so nothing moves on between two reads in one
        // test.
        RenderSystem::Instance().OnRender();
        WindowTest::Image image;
        // ReadPixels fills in the width and height too, so the image has the size the renderer
        // reports, not one assumed here.
        image.rgba = window->renderer().ReadPixels(image.width, image.height);
        return image;
    }

    static Window* window;
};

Window* GlesRenderBackendTest::window = nullptr;

}  // namespace

TEST_F(GlesRenderBackendTest, DrawsTheCubeOverTheClearColour) {
    AddCamera(glm::vec4(0, 0, 1, 1));
    AddCube(glm::vec3(0), Material::CreateUnlit(glm::vec4(1, 0, 0, 1)));
    const WindowTest::Image image = DrawAndRead();
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    // The middle pixel shows the cube, and one near the corner shows the clear colour. Unlit
    // material keeps both values exact.
    EXPECT_EQ(image.At(Width / 2, Height / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(2, 2), glm::ivec3(0, 0, 255));
}

TEST_F(GlesRenderBackendTest, TexturesTintTheMaterialColour) {
    AddCamera(glm::vec4(0, 0, 0, 1));
    auto texture = std::make_shared<Texture2D>(2, 2);
    // Texture and material colour multiply per channel: cyan (0, 1, 1) times yellow (1, 1, 0)
    // leaves green (0, 1, 0).
    texture->Fill(glm::vec4(0, 1, 1, 1));
    texture->filterBilinear = false;
    auto material = Material::CreateUnlit(glm::vec4(1, 1, 0, 1));
    material->mainTexture = texture;
    GameObject& quad = GameObject::Create("quad");
    quad.AddComponent<MeshFilter>().SetSharedMesh(ProceduralMesh::Quad(2.0f, 2.0f));
    quad.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    EXPECT_EQ(DrawAndRead().At(Width / 2, Height / 2), glm::ivec3(0, 255, 0));
    // A change of the pixels is uploaded again.
    texture->Fill(glm::vec4(1, 1, 1, 1));
    // A white texture leaves the material's yellow unchanged. A stale upload would still give
    // green.
    EXPECT_EQ(DrawAndRead().At(Width / 2, Height / 2), glm::ivec3(255, 255, 0));
}

TEST_F(GlesRenderBackendTest, LitFacesTowardsTheLightAreBrighterThanAmbient) {
    AddCamera(glm::vec4(0, 0, 0, 1));
    AddCube(glm::vec3(0), Material::CreateLit(glm::vec4(1, 1, 1, 1)));
    GameObject& lightObject = GameObject::Create("light");
    // Without shadows, the two readings differ only through the angle of the light.
    lightObject.AddComponent<Light>().shadows = LightShadows::None;
    // Straight along +Z: the face looking at the camera is lit head on.
    const int lit = DrawAndRead().At(Width / 2, Height / 2).x;
    // Turned right round, the light reaches the far side of the cube, and the face in view keeps
    // only the ambient part.
    lightObject.transform().SetRotation(Math::Euler(0.0f, 180.0f, 0.0f));
    const int unlit = DrawAndRead().At(Width / 2, Height / 2).x;
    EXPECT_GT(lit, unlit + 80);
}

TEST_F(GlesRenderBackendTest, ACubeOverAFloorCastsASoftShadow) {
    GameObject& cameraObject = GameObject::Create("camera");
    cameraObject.transform().SetPosition(glm::vec3(0, 10, 0));
    // Pitched 90 degrees, the camera looks straight down from height 10, with +Z towards the top
    // of the image.
    cameraObject.transform().SetRotation(Math::Euler(90.0f, 0.0f, 0.0f));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    GameObject& floor = GameObject::Create("floor");
    floor.AddComponent<MeshFilter>().SetSharedMesh(ProceduralMesh::Slab(20.0f, 20.0f, 0.2f));
    floor.AddComponent<MeshRenderer>().SetSharedMaterial(Material::CreateLit(glm::vec4(0.5f, 0.5f, 0.5f, 1)));
    // At height 2 the cube floats clear of the floor, so its shadow falls beside it and the camera
    // can see it.
    GameObject& cube = AddCube(glm::vec3(0, 2, 0), Material::CreateLit(glm::vec4(0.5f, 0.5f, 0.5f, 1)));
    GameObject& lightObject = GameObject::Create("light");
    lightObject.transform().SetRotation(Math::Euler(60.0f, 0.0f, 0.0f));
    Light& light = lightObject.AddComponent<Light>();
    light.shadows = LightShadows::Soft;
    // Full strength makes the gap between shadowed and open floor as wide as it can be, well clear
    // of the margin of 60.
    light.shadowStrength = 1.0f;
    const WindowTest::Image image = DrawAndRead();
    EXPECT_EQ(window->renderer().state().shadows, LightShadows::Soft);
    // The light leans towards +Z, so the shadow falls about 1.4 units to the +Z side
    // of the cube: up the screen for a camera looking straight down, about 28 pixels.
    // The cube's own top is as bright as the open floor (same colour and normal).
    const int shadowed = image.At(Width / 2, Height / 2 - 28).x;
    // Taken below the middle, on the side away from the shadow, so it reads floor in full light.
    const int open = image.At(Width / 2, Height / 2 + 70).x;
    EXPECT_LT(shadowed + 60, open) << "shadowed " << shadowed << " open " << open;
    // Each renderer's own switches count as well as its material's.
    cube.GetComponent<MeshRenderer>()->castShadows = false;
    EXPECT_GT(DrawAndRead().At(Width / 2, Height / 2 - 28).x, shadowed + 60) << "cube casts none";
    // Each switch is put back before the next one is tried, so every brightening below has a
    // single cause.
    cube.GetComponent<MeshRenderer>()->castShadows = true;
    floor.GetComponent<MeshRenderer>()->receiveShadows = false;
    EXPECT_GT(DrawAndRead().At(Width / 2, Height / 2 - 28).x, shadowed + 60) << "floor receives none";
    floor.GetComponent<MeshRenderer>()->receiveShadows = true;
    light.shadows = LightShadows::None;
    EXPECT_GT(DrawAndRead().At(Width / 2, Height / 2 - 28).x, shadowed + 60) << "shadows off";
}

TEST_F(GlesRenderBackendTest, AnOutlineCopyDrawsARimAroundTheModel) {
    AddCamera(glm::vec4(0, 0, 0, 1));
    GameObject& cube = AddCube(glm::vec3(0), Material::CreateUnlit(glm::vec4(1, 0, 0, 1)));
    // As a child of the cube at no offset, the outline shares its position and only its material
    // makes it larger.
    GameObject& outline = GameObject::Create("outline", &cube.transform());
    outline.AddComponent<MeshFilter>().SetSharedMesh(ProceduralMesh::Box());
    outline.AddComponent<MeshRenderer>().SetSharedMaterial(Material::CreateOutline(glm::vec4(1, 1, 0, 1), 0.15f));
    const WindowTest::Image shown = DrawAndRead();
    // Hiding just the outline gives a picture to compare with, which shows that the yellow comes
    // from it and not from the cube.
    outline.SetActive(false);
    const WindowTest::Image hidden = DrawAndRead();
    EXPECT_EQ(shown.At(Width / 2, Height / 2), glm::ivec3(255, 0, 0)) << "the model shows through";
    const auto yellowBeside = [](const WindowTest::Image& image, int dx, int dy) {
        // From the centre outwards past the red model, within a few pixels.
        int x = Width / 2;
        int y = Height / 2;
        // Walks over red pixels until the model ends. The bounds are tested before the pixel is
        // read, so the walk stops at the image's edge.
        while (x > 0 && y > 0 && x < Width - 1 && y < Height - 1 && image.At(x, y).x > 200 && image.At(x, y).y < 50) {
            x += dx;
            y += dy;
        }
        // Looks at six pixels rather than one, because the first after the model can be a blend of
        // colours at the edge.
        for (int i = 0; i < 6; ++i, x += dx, y += dy) {
            if (image.At(x, y) == glm::ivec3(255, 255, 0)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(yellowBeside(shown, 1, 0));
    // The diagonal walk passes the cube's corner, where a rim pushed out separately for each face
    // would leave a gap.
    EXPECT_TRUE(yellowBeside(shown, 1, 1)) << "the corners are closed";
    EXPECT_FALSE(yellowBeside(hidden, 1, 0));
}

TEST_F(GlesRenderBackendTest, OverlayCamerasDrawOnTopWithTheirOwnLayers) {
    Camera& base = AddCamera(glm::vec4(0, 0, 0, 1));
    // A culling mask has one bit per layer: this camera sees layer 0 only, and the overlay's 1 <<
    // 3 sees layer 3 only. Neither cube is drawn by both.
    base.SetCullingMask(1 << 0);
    Camera& overlay = AddCamera(glm::vec4(0, 0, 0, 1), CameraRenderType::Overlay);
    overlay.SetCullingMask(1 << 3);
    // The overlay is drawn as part of the base camera's stack, after the base camera's own
    // objects.
    base.cameraStack().push_back(overlay);
    AddCube(glm::vec3(0), Material::CreateUnlit(glm::vec4(1, 0, 0, 1)), 0);
    // Farther away than the red cube, but drawn after it with a cleared depth buffer.
    AddCube(glm::vec3(0, 0, 3), Material::CreateUnlit(glm::vec4(0, 1, 0, 1)), 3);
    const WindowTest::Image image = DrawAndRead();
    EXPECT_EQ(image.At(Width / 2, Height / 2), glm::ivec3(0, 255, 0));
    // The overlay counts as a drawn camera as well as the base.
    EXPECT_EQ(window->renderer().stats().camerasDrawn, 2u);
}

TEST_F(GlesRenderBackendTest, RenderScaleAndMsaaReachTheTargetsAndTheImageStaysFullSize) {
    AddCamera(glm::vec4(0, 0, 1, 1));
    AddCube(glm::vec3(0), Material::CreateUnlit(glm::vec4(1, 0, 0, 1)));
    const RenderPipelineAssetPtr& asset = QualitySettings::renderPipeline();
    asset->renderScale = 0.5f;
    asset->msaaSampleCount = 4;
    // The pipeline is torn down and prepared again so that the changed scale and sample count
    // reach the render targets.
    RenderPipelineManager::CleanupRenderPipeline();
    RenderPipelineManager::PrepareRenderPipeline(asset);
    const WindowTest::Image image = DrawAndRead();
    const RenderState& state = window->renderer().state();
    // Half of 160 x 240 is 80 x 120. The image read back below must still be 160 wide, so the
    // result is scaled up again.
    EXPECT_EQ(state.target, (RenderTargetSize{Width / 2, Height / 2}));
    // A device may offer fewer than four samples, in which case the renderer uses as many as it
    // has.
    EXPECT_EQ(state.msaaSampleCount, std::min(4, window->renderer().maxSamples()));
    ASSERT_EQ(image.width, Width);
    EXPECT_EQ(image.At(Width / 2, Height / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(image.At(2, 2), glm::ivec3(0, 0, 255));
}

TEST_F(GlesRenderBackendTest, ScreenshotWritesWhatIsOnScreenAndReportsAPathItCannotWrite) {
    AddCamera(glm::vec4(0, 1, 0, 1));
    const WindowTest::Image drawn = DrawAndRead();
    // The process id in the name keeps test runs at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->renderer().Screenshot(path.string())) << window->renderer().lastError();
    const WindowTest::Image written = WindowTest::LoadPng(path.string());
    // Removed as soon as it is loaded, so a failed comparison below leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(written.width, drawn.width);
    // PNG is lossless, so the file must match the drawn pixels byte for byte.
    EXPECT_EQ(written.rgba, drawn.rgba);
    // The folder does not exist, so writing fails: the call returns false, and lastError holds
    // both the path and the system's reason.
    EXPECT_FALSE(window->renderer().Screenshot("/nonexistent-folder/shot.png"));
    EXPECT_THAT(window->renderer().lastError(), ::testing::HasSubstr("/nonexistent-folder/shot.png"));
    EXPECT_THAT(window->renderer().lastError(), ::testing::HasSubstr("No such file or directory")) << "the reason";
}

TEST_F(GlesRenderBackendTest, FramesThroughTheLoopPresentAndTakeRequestedScreenshots) {
    AddCamera(glm::vec4(1, 1, 0, 1));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("loop_shot_" + std::to_string(::getpid()) + ".png");
    // This only files the request; the picture is taken while the loop runs a frame.
    window->RequestScreenshot(path.string());
    StepFrames(2, 1.0f / 60.0f);
    // The result is an optional, so a screenshot that was never taken is told apart from one that
    // failed. Checked first, because loading the file makes sense only after a success.
    ASSERT_EQ(window->lastScreenshotResult(), std::optional<bool>(true));
    const WindowTest::Image image = WindowTest::LoadPng(path.string());
    std::filesystem::remove(path);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.At(3, 3), glm::ivec3(255, 255, 0));
    EXPECT_GE(window->renderer().stats().frames, 2u);
}

// Cubes of one mesh whose materials differ only in colour are one instanced draw, each
// cube in its own colour and place.
TEST_F(GlesRenderBackendTest, AlikeMaterialsOfOneMeshAreOneDrawWithEachColourKept) {
    AddCamera(glm::vec4(0, 0, 1, 1));
    // The three cubes share this one mesh pointer, which is what lets them go into a single draw;
    // AddCube asks for a box each time.
    const MeshPtr cube = ProceduralMesh::Box(glm::vec3(0.8f));
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject& object = GameObject::Create("cube");
        // The centres are at -1.2, 0 and 1.2. Cubes 0.8 wide leave gaps of 0.4, so none hides
        // another.
        object.transform().SetPosition(glm::vec3(-1.2f + 1.2f * static_cast<float>(i), 0, 0));
        object.AddComponent<MeshFilter>().SetSharedMesh(cube);
        object.AddComponent<MeshRenderer>().SetSharedMaterial(Material::CreateUnlit(colours[i]));
    }
    const WindowTest::Image image = DrawAndRead();
    // One draw for three materials; the pixel counts below show that no cube lost its colour or
    // place in the merge.
    EXPECT_EQ(window->renderer().stats().drawCalls, 1u);
    int found[3] = {};
    for (int x = 0; x < Width; ++x) {
        for (int i = 0; i < 3; ++i) {
            // The conversion to whole numbers cuts off fractions before the multiplication, so
            // this comparison works only for channels of exactly 0 or 1: 0.5 would turn into 0.
            found[i] += image.At(x, Height / 2) == glm::ivec3(colours[i]) * 255 ? 1 : 0;
        }
    }
    EXPECT_GT(found[0], 10);
    EXPECT_GT(found[1], 10);
    EXPECT_GT(found[2], 10);
}

// A base camera whose whole screen a later base camera clears to its colour draws nothing.
TEST_F(GlesRenderBackendTest, ACameraALaterColourClearPaintsOverIsNotDrawn) {
    AddCamera(glm::vec4(0, 0, 1, 1));
    Camera& later = AddCamera(glm::vec4(0, 1, 0, 1));
    // The higher depth makes this camera draw after the first, so its clear covers the whole of
    // the first one's picture.
    later.SetDepth(1.0f);
    AddCube(glm::vec3(0), Material::CreateUnlit(glm::vec4(1, 0, 0, 1)));
    const WindowTest::Image image = DrawAndRead();
    EXPECT_EQ(window->renderer().stats().camerasDrawn, 1u);
    // The cube is in view of both cameras, so a second draw call would mean the covered camera had
    // been drawn too.
    EXPECT_EQ(window->renderer().stats().drawCalls, 1u);
    EXPECT_EQ(image.At(2, 2), glm::ivec3(0, 255, 0));
    // Skipping the first camera loses nothing: the later one draws the cube itself over its green
    // clear.
    EXPECT_EQ(image.At(Width / 2, Height / 2), glm::ivec3(255, 0, 0));
}
