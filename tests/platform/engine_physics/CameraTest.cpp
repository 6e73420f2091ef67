/*
 * Tests the camera's conversions between screen and world, the choice of the main camera, and the
 * screen settings these rest on. CameraTest runs its round trips once per projection.
 * CameraScreenTest uses plain cameras and checks numbers against the default screen of 1080 by
 * 1920, then changes the resolution, safe area or viewport to see the results follow. Screen
 * settings are shared state, so tests that expect the defaults depend on the engine reset.
 */
#include "Engine/Camera.hpp"
#include "PhysicsTestSupport.hpp"

namespace PhysicsTests {
namespace {

class CameraTest : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    // The camera stands off the world axes and looks down at a point ahead, so a conversion that
    // mixed up axes or left out the rotation would not pass by luck.
    Camera& MakeCamera(bool orthographic) {
        GameObject& object = GameObject::Create("Camera");
        object.SetTag("MainCamera");
        object.transform().SetPosition(Vector3(1.0f, 12.0f, -9.0f));
        object.transform().LookAt(Vector3(0.0f, 0.0f, 1.0f));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographic(orthographic);
        return camera;
    }
};

TEST_P(CameraTest, ScreenPointToRayThenWorldToScreenPointRoundTrips) {
    Camera& camera = MakeCamera(GetParam());
    // Screen centre, the origin corner, the last pixel of the opposite corner, and one point off
    // both axes.
    const Vector3 points[] = {{540.0f, 960.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1079.0f, 1919.0f, 0.0f}, {200.0f, 1500.0f, 0.0f}};
    for (const Vector3& screen : points) {
        const Ray ray = camera.ScreenPointToRay(screen);
        // Any point along the ray must land on the pixel it came from. Distance 0 is the ray's own
        // origin, so under perspective the ray can't start at the camera's position, where the
        // depth is zero and no projection exists.
        for (const float distance : {0.0f, 5.0f, 40.0f}) {
            const Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, screen.x, 0.05f);
            EXPECT_NEAR(back.y, screen.y, 0.05f);
        }
    }
}

TEST_P(CameraTest, ScreenToWorldPointKeepsTheDepth) {
    Camera& camera = MakeCamera(GetParam());
    // The z of a screen point is its depth from the camera in world units, and has to survive the
    // trip there and back.
    const Vector3 world = camera.ScreenToWorldPoint(Vector3(300.0f, 700.0f, 7.5f));
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.x, 300.0f, 0.05f);
    EXPECT_NEAR(screen.y, 700.0f, 0.05f);
    EXPECT_NEAR(screen.z, 7.5f, 1e-3f);
}

// The parameter goes to SetOrthographic: false runs the tests in perspective, true in
// orthographic.
INSTANTIATE_TEST_SUITE_P(Projections, CameraTest, ::testing::Values(false, true));

class CameraScreenTest : public EngineFixture {};

TEST_F(CameraScreenTest, CameraCentreRayLooksForward) {
    GameObject& object = GameObject::Create("Camera");
    object.transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
    Camera& camera = object.AddComponent<Camera>();
    // Half of 1080 by 1920, the centre of the default screen.
    const Ray ray = camera.ScreenPointToRay(Vector3(540.0f, 960.0f, 0.0f));
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    EXPECT_EQ(camera.pixelWidth(), 1080);
    EXPECT_EQ(camera.pixelHeight(), 1920);
    EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
    // Above the centre of the screen is above the camera's axis.
    EXPECT_GT(camera.ScreenPointToRay(Vector3(540.0f, 1500.0f, 0.0f)).direction.y, 0.0f);
}

TEST_F(CameraScreenTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    GameObject& ui = GameObject::Create("UI");
    Camera& uiCamera = ui.AddComponent<Camera>();
    GameObject& first = GameObject::Create("First");
    first.SetTag("MainCamera");
    Camera& firstCamera = first.AddComponent<Camera>();
    GameObject& second = GameObject::Create("Second");
    second.SetTag("MainCamera");
    Camera& secondCamera = second.AddComponent<Camera>();
    // The UI camera was created first but has no tag, so it is passed over.
    EXPECT_EQ(Camera::main(), &firstCamera);
    firstCamera.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &secondCamera);
    // Switching off the whole object rules a camera out just as disabling the component did. The
    // UI camera is then the one left to count, and it can't become main.
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    (void)uiCamera;
}

TEST_F(CameraScreenTest, ViewportRectSetsPixelSizeAndAspect) {
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    // The rect is x, y, width and height as fractions of the screen, so half of 1080 by 1920 gives
    // 540 by 960. It stays a fraction when the resolution changes: 2000 by 1000 then gives 1000 by
    // 500, an aspect of 2.
    camera.SetRect(Rect{0.0f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(camera.pixelWidth(), 540);
    EXPECT_EQ(camera.pixelHeight(), 960);
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(camera.pixelWidth(), 1000);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    EXPECT_THROW(Screen::SetResolution(0, 10), Runtime::ArgumentOutOfRangeException);
}

TEST_F(CameraScreenTest, ScreenDefaultsToAPortraitPhone) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FLOAT_EQ(Screen::dpi(), 420.0f);
    EXPECT_EQ(Screen::safeArea(), (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
    // The area is cut to the screen: starting at y 100, the height of 5000 shrinks to 1920 - 100 =
    // 1820.
    Screen::SetSafeArea(Rect{0.0f, 100.0f, 1080.0f, 5000.0f});
    EXPECT_EQ(Screen::safeArea(), (Rect{0.0f, 100.0f, 1080.0f, 1820.0f}));
}

// A test that sets the screen leaves no trace in the next one: the engine reset restores it.
TEST_F(CameraScreenTest, EngineResetRestoresTheDefaultScreen) {
    // The false argument leaves full screen, which gives the last check below something to
    // restore.
    Screen::SetResolution(800, 600, false);
    Screen::SetDpi(160.0f);
    Engine::Reset();
    EXPECT_EQ(Screen::size(), Vector2(1080.0f, 1920.0f));
    EXPECT_FLOAT_EQ(Screen::dpi(), 420.0f);
    EXPECT_TRUE(Screen::fullScreen());
}

}  // namespace
}  // namespace PhysicsTests
