// Instanced batches of a frame: one draw per mesh and material look in each pass, colours
// and emission per instance, the draw order of DrawOrder kept, and cameras painted over
// by a later clear left out.
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/ProceduralMesh.hpp"
#include "Engine/RenderBatches.hpp"

namespace RenderTest {
namespace {

using namespace Engine;

// Owns the meshes for a whole test. Draw items hold raw pointers, so the fixture and the materials
// must outlive the frame and the batches built from it.
struct Fixture {
    MeshPtr cube = ProceduralMesh::Box(glm::vec3(1.0f));
    MeshPtr ball = ProceduralMesh::Create(PieceShape::Sphere);

    // Takes the shared pointers by reference and stores only the raw pointers, so the caller has
    // to keep the owners alive. Passing a temporary material would leave the item pointing at
    // freed memory. The position goes into the translation column of the model matrix, which lets
    // a test recognise an item by its place.
    static DrawItem Item(const MeshPtr& mesh, const MaterialPtr& material, const glm::vec3& at) {
        DrawItem item;
        item.mesh = mesh.get();
        item.material = material.get();
        item.model = glm::translate(glm::mat4(1.0f), at);
        return item;
    }
};

// Lists the instance count of each batch of one camera in draw order. The range is half open, so a
// camera without batches gives an empty list.
std::vector<std::uint32_t> Counts(const RenderBatches& batches, std::size_t camera = 0) {
    std::vector<std::uint32_t> counts;
    const auto [first, last] = batches.cameraBatches(camera);
    for (const DrawBatch* batch = first; batch != last; ++batch) {
        counts.push_back(batch->instanceCount);
    }
    return counts;
}

TEST(RenderBatchesTest, MaterialsThatDifferInColourShareADrawAndEachInstanceKeepsItsColour) {
    Fixture f;
    const MaterialPtr red = Material::CreateLit(glm::vec4(1, 0, 0, 1));
    const MaterialPtr green = Material::CreateLit(glm::vec4(0, 1, 0, 1));
    green->emission = glm::vec3(0.5f);
    // Same colour as the red material but a different smoothness, which shows that the look
    // decides the split and not the colour.
    const MaterialPtr glossy = Material::CreateLit(glm::vec4(1, 0, 0, 1));
    glossy->smoothness = 0.9f;
    RenderFrame frame;
    frame.cameras.resize(1);
    std::vector<DrawItem>& items = frame.cameras[0].items;
    // The second cube to be merged comes after the ball in the list. Batching therefore has to
    // gather alike opaque items that are not next to each other.
    items = {Fixture::Item(f.cube, red, glm::vec3(0)), Fixture::Item(f.ball, red, glm::vec3(1, 0, 0)),
             Fixture::Item(f.cube, green, glm::vec3(2, 0, 0)), Fixture::Item(f.cube, glossy, glm::vec3(3, 0, 0))};
    RenderBatches batches;
    batches.Build(frame, false);

    // Cubes in red and green, the ball, the glossy cube: in the order of their first items.
    EXPECT_THAT(Counts(batches), ::testing::ElementsAre(2u, 1u, 1u));
    EXPECT_EQ(batches.drawCount(), 3u);
    const DrawBatch& cubes = *batches.cameraBatches(0).first;
    // Instances of the batches lie in one common array, and firstInstance is the offset of a
    // batch's own run within it.
    const InstanceData& first = batches.instances()[cubes.firstInstance];
    const InstanceData& second = batches.instances()[cubes.firstInstance + 1];
    EXPECT_EQ(first.color, red->color);
    EXPECT_EQ(second.color, green->color);
    EXPECT_EQ(second.emission, glm::vec3(0.5f));
    // The green cube was item 2 but is instance 1 of its batch, so its matrix must have moved
    // along with its colour.
    EXPECT_EQ(second.model, items[2].model);
}

// Every property of a material but colour, emission and name keeps it out of another's draw.
TEST(RenderBatchesTest, DrawsLikeComparesEveryPropertyButColourEmissionAndName) {
    // Each entry changes exactly one property, so a failure names the property that the comparison
    // leaves out. A new material property that affects drawing needs an entry here.
    const std::vector<std::pair<std::string, std::function<void(Material&)>>> changes = {
        {"shader", [](Material& m) { m.shader = ShaderKind::Unlit; }},
        {"texture", [](Material& m) { m.mainTexture = std::make_shared<Texture2D>(2, 2); }},
        {"smoothness", [](Material& m) { m.smoothness = 0.9f; }},
        {"outline width", [](Material& m) { m.outlineWidth = 0.2f; }},
        {"queue", [](Material& m) { m.renderQueue = RenderQueue::AlphaTest; }},
        {"casts shadows", [](Material& m) { m.castShadows = false; }},
        {"receives shadows", [](Material& m) { m.receiveShadows = false; }},
    };
    const Material base(ShaderKind::Lit, glm::vec4(1.0f));
    for (const auto& [name, change] : changes) {
        // A fresh copy per entry keeps the changes from adding up. Otherwise one detected
        // difference would hide the later ones.
        Material other = base;
        change(other);
        EXPECT_FALSE(base.DrawsLike(other)) << name;
    }
    // The three ignored properties are changed together, and the materials must still count as
    // alike.
    Material recoloured = base;
    recoloured.color = glm::vec4(0.2f);
    recoloured.emission = glm::vec3(1.0f);
    recoloured.name = "another";
    EXPECT_TRUE(base.DrawsLike(recoloured));
}

// Only the depth of the casters matters in this pass, so materials that need separate draws in the
// colour pass can share one here.
TEST(RenderBatchesTest, TheShadowPassBatchesCastersByMeshAlone) {
    Fixture f;
    const MaterialPtr lit = Material::CreateLit(glm::vec4(1.0f));
    const MaterialPtr glossy = Material::CreateLit(glm::vec4(1.0f));
    glossy->smoothness = 0.9f;
    const MaterialPtr outline = Material::CreateOutline(glm::vec4(1.0f));
    const MaterialPtr glass = Material::CreateLit(glm::vec4(1, 1, 1, 0.5f));
    glass->SetTransparent(true);
    RenderFrame frame;
    frame.cameras.resize(1);
    // Its material is the same as that of the first cube, so only the flag on the item itself can
    // keep it out.
    DrawItem noShadow = Fixture::Item(f.cube, lit, glm::vec3(4, 0, 0));
    noShadow.castShadows = false;
    // Of six items three cast shadows: the plain cube, the glossy cube and the ball. The outline,
    // the transparent cube and the item with its flag off drop out. The two cubes merge despite
    // their different smoothness, which gives one batch of 2 and one of 1.
    frame.cameras[0].items = {Fixture::Item(f.cube, lit, glm::vec3(0)), Fixture::Item(f.cube, glossy, glm::vec3(1, 0, 0)),
                              Fixture::Item(f.cube, outline, glm::vec3(2, 0, 0)),
                              Fixture::Item(f.cube, glass, glm::vec3(3, 0, 0)), noShadow,
                              Fixture::Item(f.ball, lit, glm::vec3(5, 0, 0))};
    RenderBatches batches;
    batches.Build(frame, true);

    ASSERT_EQ(batches.shadowBatches().size(), 2u);
    EXPECT_EQ(batches.shadowBatches()[0].mesh, f.cube.get());
    EXPECT_EQ(batches.shadowBatches()[0].instanceCount, 2u);
    EXPECT_EQ(batches.shadowBatches()[1].instanceCount, 1u);
}

// Opaque queues in order, then transparent items far to near: two alike items with another
// between them stay apart, so blending sees them in depth order.
TEST(RenderBatchesTest, QueuesComeInOrderAndTransparentItemsStayBackToFront) {
    Fixture f;
    const MaterialPtr geometry = Material::CreateLit(glm::vec4(1.0f));
    const MaterialPtr background = Material::CreateLit(glm::vec4(1.0f));
    background->renderQueue = RenderQueue::Background;
    const MaterialPtr glass = Material::CreateLit(glm::vec4(1, 1, 1, 0.5f));
    glass->SetTransparent(true);
    // Unlit, so its look differs from the glass and it can never join a glass batch. That makes it
    // a real separator between the two glass items.
    const MaterialPtr tinted = Material::CreateUnlit(glm::vec4(1, 0, 0, 0.5f));
    tinted->SetTransparent(true);
    RenderFrame frame;
    frame.cameras.resize(1);
    // The items are listed out of order on purpose: the background comes last and the transparent
    // ones run from near to far, so keeping the input order would fail.
    frame.cameras[0].items = {Fixture::Item(f.cube, geometry, glm::vec3(0)),
                              Fixture::Item(f.cube, glass, glm::vec3(0, 0, 3)),
                              Fixture::Item(f.cube, tinted, glm::vec3(0, 0, 6)),
                              Fixture::Item(f.cube, glass, glm::vec3(0, 0, 9)),
                              Fixture::Item(f.cube, background, glm::vec3(0))};
    RenderBatches batches;
    batches.Build(frame, false);

    const auto [first, last] = batches.cameraBatches(0);
    // Five batches for five items means the two glass cubes were not merged. One draw for both
    // would put the tinted cube at z = 6 in front of or behind both of them, instead of between z
    // = 9 and z = 3.
    ASSERT_EQ(last - first, 5);
    EXPECT_EQ(first[0].material, background.get());
    EXPECT_EQ(first[1].material, geometry.get());
    EXPECT_EQ(first[2].material, glass.get());
    // Column 3 of a glm matrix holds the translation, so this reads the z position the item was
    // placed at.
    EXPECT_EQ(batches.instances()[first[2].firstInstance].model[3].z, 9.0f) << "the farthest first";
    EXPECT_EQ(first[3].material, tinted.get());
    EXPECT_EQ(first[4].material, glass.get());
}

// Describes the second camera of a two-camera frame, and whether the first one is still expected
// to be drawn. The viewport is x, y, width and height as fractions of the target.
struct CoverCase {
    const char* name;
    CameraClear clear;
    bool overlay;
    glm::vec4 viewport;
    bool firstShown;
};

class CameraCoverTest : public ::testing::TestWithParam<CoverCase> {};

// A camera is left out only when a later base camera clears its whole viewport to colour.
TEST_P(CameraCoverTest, ACameraIsDrawnUnlessALaterColourClearCoversIt) {
    Fixture f;
    const MaterialPtr lit = Material::CreateLit(glm::vec4(1.0f));
    // Both cameras hold one cube, so a missing batch can only come from the camera being left out
    // and not from an empty item list.
    RenderFrame frame;
    frame.cameras.resize(2);
    frame.cameras[0].items = {Fixture::Item(f.cube, lit, glm::vec3(0))};
    frame.cameras[1].items = {Fixture::Item(f.cube, lit, glm::vec3(0))};
    frame.cameras[1].clear = GetParam().clear;
    frame.cameras[1].isOverlay = GetParam().overlay;
    frame.cameras[1].viewport = GetParam().viewport;
    RenderBatches batches;
    batches.Build(frame, false);

    EXPECT_EQ(batches.cameraShown(0), GetParam().firstShown);
    EXPECT_TRUE(batches.cameraShown(1));
    // A camera that is left out must have no batches at all, so its instances cost nothing.
    EXPECT_EQ(Counts(batches, 0).size(), GetParam().firstShown ? 1u : 0u);
}

// Covering is judged by the edges and not by the size. A full-width viewport starting at -0.5 ends
// at 0.5 and leaves the right half visible, while one from -0.5 with size 2 ends at 1.5 and covers
// everything. The names become test names, which is why they contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraCoverTest,
    ::testing::Values(CoverCase{"FullColourClear", CameraClear::Color, false, {0, 0, 1, 1}, false},
                      CoverCase{"DepthOnly", CameraClear::DepthOnly, false, {0, 0, 1, 1}, true},
                      CoverCase{"Overlay", CameraClear::Color, true, {0, 0, 1, 1}, true},
                      CoverCase{"HalfViewport", CameraClear::Color, false, {0, 0, 0.5f, 1}, true},
                      CoverCase{"RightHalf", CameraClear::Color, false, {0.5f, 0, 0.5f, 1}, true},
                      CoverCase{"TopHalf", CameraClear::Color, false, {0, 0.5f, 1, 0.5f}, true},
                      CoverCase{"BottomHalf", CameraClear::Color, false, {0, 0, 1, 0.5f}, true},
                      CoverCase{"TopRightQuarter", CameraClear::Color, false, {0.5f, 0.5f, 0.5f, 0.5f}, true},
                      CoverCase{"FullWidthShiftedLeft", CameraClear::Color, false, {-0.5f, 0, 1, 1}, true},
                      CoverCase{"FullHeightShiftedDown", CameraClear::Color, false, {0, -0.5f, 1, 1}, true},
                      CoverCase{"PastEveryEdge", CameraClear::Color, false, {-0.5f, -0.5f, 2, 2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace RenderTest
