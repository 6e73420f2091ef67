/*
 * Checks how the render system turns the objects of a scene into a frame description: which
 * cameras appear and in what order, and which items and particles each of them holds. Most tests
 * build the frame directly and inspect it, without drawing. The helpers create complete objects in
 * the engine's scene, which the fixture resets between tests. One test also runs a real frame to
 * compare the draw calls with the items, and the last one covers the material copy a renderer
 * hands out.
 */
#include <gmock/gmock.h>

#include "Engine/Camera.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/Transform.hpp"
#include "RenderFixture.hpp"

using namespace Engine;
using RenderTest::RenderFixture;

namespace {

class RenderSystemTest : public RenderFixture {
protected:
    // All cubes share the one mesh of the test class, so they differ only in material, layer and
    // position. The returned reference lets a test change the renderer afterwards.
    MeshRenderer& AddCube(const char* name, const glm::vec3& position, MaterialPtr material, int layer = 0) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<MeshFilter>().SetSharedMesh(cube);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    Camera& AddCamera(const char* name, float depth, CameraRenderType type = CameraRenderType::Base) {
        GameObject& object = GameObject::Create(name);
        // Ten units before the origin on the z axis, so cubes with a larger z are farther away in
        // the depth tests.
        object.transform().SetPosition(glm::vec3(0, 0, -10));
        Camera& camera = object.AddComponent<Camera>();
        camera.SetDepth(depth);
        camera.SetRenderType(type);
        return camera;
    }

    MeshPtr cube = ProceduralMesh::Box();
};

}  // namespace

TEST_F(RenderSystemTest, BaseCamerasInDepthOrderEachFollowedByItsOverlays) {
    Camera& late = AddCamera("late", 5.0f);
    Camera& early = AddCamera("early", -1.0f);
    Camera& overlay = AddCamera("overlay", 0.0f, CameraRenderType::Overlay);
    // The overlay has depth 0, between -1 and 5, but it belongs to the stack of the late camera.
    // It must therefore follow that camera and not be sorted in by its own depth.
    late.cameraStack().push_back(overlay);
    // The red background marks the early camera, which was created second, so finding it first
    // proves the sort by depth.
    early.SetBackgroundColor(glm::vec4(1, 0, 0, 1));
    const RenderFrame frame = RenderSystem::Instance().BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 3u);
    EXPECT_EQ(frame.cameras[0].clearColor, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(frame.cameras[1].isOverlay);
    EXPECT_TRUE(frame.cameras[2].isOverlay);
    EXPECT_EQ(frame.cameras[2].clear, CameraClear::DepthOnly);
}

TEST_F(RenderSystemTest, ViewsHoldTheRenderersTheirMaskLetsThroughOncePerMaterial) {
    Camera& camera = AddCamera("camera", 0.0f);
    // Only layer 0 passes, which drops the cube on layer 5.
    camera.SetCullingMask(1 << 0);
    MeshRenderer& twoPass = AddCube("outlined", glm::vec3(0), Material::CreateLit(glm::vec4(1)));
    // Replaces the single material with two, so this one renderer yields two items. The other
    // cubes are masked out or disabled, which leaves exactly 2.
    twoPass.SetSharedMaterials({Material::CreateLit(glm::vec4(1)), Material::CreateOutline(glm::vec4(1))});
    AddCube("other layer", glm::vec3(1, 0, 0), Material::CreateLit(glm::vec4(1)), 5);
    MeshRenderer& hidden = AddCube("disabled", glm::vec3(2, 0, 0), Material::CreateLit(glm::vec4(1)));
    hidden.SetEnabled(false);
    const RenderFrame frame = RenderSystem::Instance().BuildFrame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].items.size(), 2u);
    Frame();
    EXPECT_EQ(backend.stats().drawCalls, 2u);
}

TEST_F(RenderSystemTest, TransparentItemsDrawAfterOpaqueOnesFarthestFirst) {
    AddCamera("camera", 0.0f);
    auto glass = Material::CreateLit(glm::vec4(1, 1, 1, 0.5f));
    glass->SetTransparent(true);
    AddCube("near glass", glm::vec3(0, 0, -5), glass);
    AddCube("solid", glm::vec3(0, 0, 0), Material::CreateLit(glm::vec4(1)));
    AddCube("far glass", glm::vec3(0, 0, 5), glass);
    const RenderFrame frame = RenderSystem::Instance().BuildFrame();
    const std::vector<size_t> order = DrawOrder(frame.cameras[0]);
    ASSERT_EQ(order.size(), 3u);
    // The order holds indices into the item list, which follows creation here: the solid cube is
    // 1, the far glass 2 and the near glass 0.
    EXPECT_EQ(order[0], 1u);
    EXPECT_EQ(order[1], 2u);
    EXPECT_EQ(order[2], 0u);
}

TEST_F(RenderSystemTest, ParticlesAreDrawnAsQuadsOfTheirCurrentColour) {
    AddCamera("camera", 0.0f);
    GameObject& object = GameObject::Create("sparks");
    ParticleSystem& sparks = object.AddComponent<ParticleSystem>();
    // With automatic start off, only the explicit Emit call creates particles, which makes the
    // count of 7 exact.
    sparks.playOnAwake = false;
    sparks.startColor = glm::vec4(1, 0.5f, 0, 1);
    sparks.Emit(7);
    const RenderFrame frame = RenderSystem::Instance().BuildFrame();
    ASSERT_EQ(frame.cameras[0].particles.size(), 7u);
    EXPECT_EQ(frame.cameras[0].particles[0].color, glm::vec4(1, 0.5f, 0, 1));
}

TEST_F(RenderSystemTest, MaterialOfARendererIsItsOwnCopy) {
    auto shared = Material::CreateLit(glm::vec4(1));
    MeshRenderer& a = AddCube("a", glm::vec3(0), shared);
    MeshRenderer& b = AddCube("b", glm::vec3(0), shared);
    // Asking for the material gives this renderer its own copy, so the red colour must not reach
    // the shared material or the other cube. A second call has to return the same copy, or the
    // change would be lost.
    a.material()->color = glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(shared->color, glm::vec4(1));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_EQ(a.material()->color, glm::vec4(1, 0, 0, 1));
}
