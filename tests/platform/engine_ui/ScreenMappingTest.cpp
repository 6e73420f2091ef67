// One screen for the UI, the cameras and the renderer: a tap at a screen point names
// the same place to the UI's hit test and to a camera's ray.
#include <Engine/Camera.hpp>
#include <Engine/RenderBackend.hpp>
#include <Engine/RenderSystem.hpp>
#include <Engine/Screen.hpp>
#include <Engine/UI/Button.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

class ScreenMappingTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The headless default, as a test or a --headless run sees it.
        Screen::Reset();
    }
};

TEST_F(ScreenMappingTest, HeadlessTapMapsTheSameForUiAndTheWorld) {
    ASSERT_EQ(Screen::width(), Screen::DefaultWidth);
    ASSERT_EQ(Screen::height(), Screen::DefaultHeight);
    EXPECT_EQ(RenderSystem::Instance().screenWidth(), Screen::width());
    EXPECT_EQ(RenderSystem::Instance().screenHeight(), Screen::height());

    Canvas& canvas = MakeCanvas();
    EXPECT_EQ(canvas.pixelRect().size(), Screen::size());
    // A button a tenth of the screen wide around the point three quarters across and a
    // quarter up, placed by anchors (fractions of the screen).
    GameObject& object = CreateUiObject("Button", &canvas.rectTransform());
    GetRectTransform(object)->SetRectDrivenBy(Vector2(0.7f, 0.2f), Vector2(0.8f, 0.3f), Vector2(0.0f), Vector2(0.0f));
    object.AddComponent<Image>();
    int clicks = 0;
    object.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });

    GameObject& cameraObject = GameObject::Create("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    const Vector2 tap(0.75f * static_cast<float>(Screen::width()), 0.25f * static_cast<float>(Screen::height()));

    Events().Click(tap, 0);
    EXPECT_EQ(clicks, 1) << "the UI lays out for the screen the tap comes from";
    const Vector3 viewport = camera.ScreenToViewportPoint(Vector3(tap, 0.0f));
    EXPECT_NEAR(viewport.x, 0.75f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.25f, 1e-5f);

    // The window resizes the one screen: both follow.
    Screen::SetResolution(800, 600);
    Events().Click(Vector2(600.0f, 150.0f), 0);
    EXPECT_EQ(clicks, 2);
    EXPECT_NEAR(camera.ScreenToViewportPoint(Vector3(600.0f, 150.0f, 0.0f)).x, 0.75f, 1e-5f);
    EXPECT_EQ(RenderSystem::Instance().screenWidth(), 800);
}

// The renderer's size setter is the screen's: a backend never draws at another size.
TEST_F(ScreenMappingTest, RendererSizeIsTheScreen) {
    RenderSystem::Instance().SetScreenSize(640, 0);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 1);
    NullRenderBackend backend;
    RenderSystem::Instance().SetBackend(&backend);
    RenderSystem::Instance().OnRender();
    RenderSystem::Instance().SetBackend(nullptr);
    EXPECT_EQ(backend.state().screenWidth, 640);
}

}  // namespace
}  // namespace UiTest
