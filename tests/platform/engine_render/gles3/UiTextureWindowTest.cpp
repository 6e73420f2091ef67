// The HUD's pictures drawn for real: an offscreen GL window paints sprites of the piece
// icons and canvas particles through ImGui, and the screenshot shows them. The window
// also fills in the graphics device facts from its context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/ProceduralIcon.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/SystemInfo.hpp"
#include "Engine/Texture2D.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/UI/UiParticles.hpp"
#include "Engine/Window.hpp"

using namespace Engine;

namespace {

constexpr int Width = 480;
constexpr int Height = 320;
constexpr float Cell = 96.0f;

// Keeps the screenshot when VESK_KEEP_SCREENSHOT names a path, to look at by eye.
std::string ScreenshotPath() {
    if (const char* keep = std::getenv("VESK_KEEP_SCREENSHOT"); keep != nullptr && *keep != '\0') {
        return keep;
    }
    return (std::filesystem::temp_directory_path() / ("vesk-ui-icons-" + std::to_string(::getpid()) + ".png")).string();
}

class UiTextureWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Debug::SetConsoleOutput(false);
        WindowOptions options;
        options.width = Width;
        options.height = Height;
        options.offscreen = true;
        window = std::make_unique<Window>(options);
        window->Install();
    }
    void TearDown() override {
        Engine::Reset();
        window->Uninstall();
        RenderSystem::Instance().Uninstall();
        window.reset();
        Debug::SetConsoleOutput(true);
    }

    std::unique_ptr<Window> window;
};

TEST_F(UiTextureWindowTest, GraphicsDeviceFactsComeFromTheContext) {
    EXPECT_NE(SystemInfo::graphicsDeviceName(), "Null Device");
    EXPECT_FALSE(SystemInfo::graphicsDeviceName().empty());
    EXPECT_FALSE(SystemInfo::graphicsDeviceVendor().empty());
    EXPECT_EQ(SystemInfo::graphicsDeviceVersion().rfind("OpenGL ES", 0), 0u) << SystemInfo::graphicsDeviceVersion();
    EXPECT_EQ(SystemInfo::graphicsDeviceType(), "OpenGLES3");
    EXPECT_GE(SystemInfo::graphicsMemorySize(), 0);
    // An engine reset between tests keeps the device; closing the window drops it.
    Engine::Reset();
    EXPECT_NE(SystemInfo::graphicsDeviceName(), "Null Device");
    window->Uninstall();
    window.reset();
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Null Device");
    window = std::make_unique<Window>(WindowOptions{.width = Width, .height = Height, .offscreen = true});
}

// Five goal icons in a row over a dark clear colour, and a burst of particles drawn by
// the canvas below them.
TEST_F(UiTextureWindowTest, IconsAndParticlesReachTheScreenshot) {
    GameObject& cameraObject = GameObject::Create("camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(glm::vec4(0.1f, 0.1f, 0.12f, 1.0f));

    GameObject& canvasObject = UI::CreateUiObject("Canvas");
    UI::Canvas& canvas = canvasObject.AddComponent<UI::Canvas>();
    canvas.UpdateScreenPlacement();
    constexpr int Kinds[] = {0, 1, 4, 6, 7};
    for (int i = 0; i < 5; ++i) {
        GameObject& icon = UI::CreateUiObject("icon", &canvas.rectTransform());
        const Vector2 center(-2.0f * Cell + Cell * static_cast<float>(i), 60.0f);
        UI::GetRectTransform(icon)->SetRectDrivenBy(Vector2(0.5f), Vector2(0.5f), center, Vector2(Cell - 8.0f));
        icon.AddComponent<UI::Image>().SetSprite(UI::Sprite::Create(ProceduralIcon::ForKind(Kinds[i], 64)));
    }
    GameObject& fx = UI::CreateUiObject("fx", &canvas.rectTransform());
    UI::GetRectTransform(fx)->SetRectDrivenBy(Vector2(0.5f), Vector2(0.5f), Vector2(0.0f, -80.0f), Vector2(10.0f));
    ParticleSystem& system = fx.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.startSpeed = 0.0f;
    system.startSize = 40.0f;
    system.startColor = glm::vec4(1.0f, 0.8f, 0.1f, 1.0f);
    fx.AddComponent<UI::UiParticles>();
    system.Emit(1);

    const std::string path = ScreenshotPath();
    window->RequestScreenshot(path);
    StepFrames(1, 1.0f / 60.0f);
    ASSERT_TRUE(window->lastScreenshotResult().value_or(false)) << window->renderer().lastError();
    const Texture2DPtr shot = Texture2D::LoadPng(path);
    if (std::getenv("VESK_KEEP_SCREENSHOT") == nullptr) {
        std::filesystem::remove(path);
    }
    ASSERT_EQ(shot->width(), Width);
    ASSERT_EQ(shot->height(), Height);

    auto near = [](const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.04f))); };
    const float rowY = static_cast<float>(Height) / 2.0f + 60.0f;
    for (int i = 0; i < 5; ++i) {
        const PieceLook look = PieceLookFor(Kinds[i]);
        const float x = static_cast<float>(Width) / 2.0f - 2.0f * Cell + Cell * static_cast<float>(i);
        // Torus (kind 4) has a hole in the middle: look half-way to its rim.
        const float dx = look.shape == PieceShape::Torus ? 0.33f * (Cell - 8.0f) : 0.0f;
        const glm::vec4 inside = shot->GetPixel(static_cast<int>(x + dx), static_cast<int>(rowY));
        EXPECT_TRUE(near(glm::vec4(glm::vec3(inside), 1.0f), glm::vec4(glm::vec3(look.color), 1.0f)))
            << "kind " << Kinds[i] << " shows " << inside.r << "," << inside.g << "," << inside.b;
        // The icon's corner is transparent: the clear colour shows through.
        const glm::vec4 corner = shot->GetPixel(static_cast<int>(x - Cell / 2.0f + 6.0f), static_cast<int>(rowY - Cell / 2.0f + 6.0f));
        EXPECT_TRUE(near(corner, glm::vec4(0.1f, 0.1f, 0.12f, 1.0f))) << "corner of kind " << Kinds[i];
    }
    const glm::vec4 particle = shot->GetPixel(Width / 2, Height / 2 - 80);
    EXPECT_TRUE(near(particle, glm::vec4(1.0f, 0.8f, 0.1f, 1.0f))) << particle.r << "," << particle.g << "," << particle.b;
}

}  // namespace
