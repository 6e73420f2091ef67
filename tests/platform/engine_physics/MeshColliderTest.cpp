/*
 * Tests the convex hulls that mesh colliders get in the physics world. Piece() builds a body with
 * a convex collider, a sync or a step carries it into the world, and the tests then look at the
 * Bullet shape, the hull cache or the collider's bounds. They check that a hull is small yet fills
 * its mesh's box, that hulls are shared by mesh and scale, and that an edited mesh gets a new one.
 * The last test drops a pile of pieces and waits for it to sleep.
 */
#include <gmock/gmock.h>

#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "Engine/MeshCollider.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "PhysicsTestSupport.hpp"
#include "PhysicsWorld.hpp"

namespace PhysicsTests {
namespace {

// Default scale of a piece. The hull test multiplies the mesh bounds by it, since the hull in the
// world is built at the scaled size.
constexpr float kPieceScale = 0.85f;

class MeshColliderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Without gravity the pieces stay where a test puts them, even across steps. The pile test
        // turns it back on.
        Physics::SetGravity(Vector3(0.0f));
    }

    // Makes a dynamic piece with a uniform scale. The tests call SyncTransforms or Steps after
    // this and before they look at hulls or bounds, since that is when the world takes the new
    // collider in.
    static GameObject& Piece(const MeshPtr& mesh, const Vector3& position, float scale = kPieceScale) {
        GameObject& piece = GameObject::Create("Piece");
        piece.transform().SetPosition(position);
        piece.transform().SetLocalScale(Vector3(scale));
        piece.AddComponent<Rigidbody>();
        MeshCollider& collider = piece.AddComponent<MeshCollider>();
        collider.SetConvex(true);
        collider.SetSharedMesh(mesh);
        return piece;
    }

    // The hull the world built for a piece's body.
    static const btConvexHullShape& HullOf(const GameObject& piece) {
        const Detail::BodyProxy* const proxy =
            Detail::PhysicsWorld::Get().ProxyOf(*piece.GetComponent<Rigidbody>());
        EXPECT_NE(proxy, nullptr);
        // Casting to a reference throws std::bad_cast if the body holds another kind of shape, so
        // a piece wrapped in a compound, for example, fails the test here.
        return dynamic_cast<const btConvexHullShape&>(*proxy->body->getCollisionShape());
    }
};

// Joins the gravity-free fixture with a shape parameter, so the hull test runs once for each shape
// listed below.
class PieceHullTest : public MeshColliderTest, public ::testing::WithParamInterface<PieceShape> {};

// A smooth piece mesh has hundreds of vertices; its hull keeps a few dozen at most and
// still fills the mesh's box.
TEST_P(PieceHullTest, HullKeepsFewPointsAndTheMeshBox) {
    const MeshPtr mesh = ProceduralMesh::Create(GetParam());
    GameObject& piece = Piece(mesh, Vector3(2.0f, 1.0f, 0.0f));
    Physics::SyncTransforms();

    const btConvexHullShape& hull = HullOf(piece);
    EXPECT_LE(hull.getNumPoints(), Detail::kMaxHullPoints) << mesh->vertexCount() << " vertices";
    // The collision surface (the hull with Bullet's margin around it) reaches as far as the
    // mesh along every axis: never beyond it, and short of it only where the margin
    // rounds a sharp corner off (by up to twice the margin at a tetrahedron's tips).
    const float margin = hull.getMargin();
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {1.0f, -1.0f}) {
            btVector3 direction(0.0f, 0.0f, 0.0f);
            direction[axis] = sign;
            // The supporting vertex is the shape's farthest point in a direction, margin included.
            // Multiplying by the sign turns a coordinate on the negative side into a positive
            // distance, so one pair of checks serves both ends of an axis. For a box from -0.5 to
            // 0.5 the mesh reach is 0.5 * 0.85 = 0.425 either way.
            const float reach = sign * hull.localGetSupportingVertex(direction)[axis];
            const float meshReach = sign * (sign > 0 ? mesh->bounds().max() : mesh->bounds().min())[axis] * kPieceScale;
            // The number printed on failure names the side: 1 to 3 for +x, +y and +z, and the same
            // negated for the other ends.
            EXPECT_LE(reach, meshReach + 0.005f) << sign * static_cast<float>(axis + 1);
            EXPECT_GE(reach, meshReach - 2.0f * margin - 0.005f) << sign * static_cast<float>(axis + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PieceHullTest,
                         ::testing::Values(PieceShape::Sphere, PieceShape::Cube, PieceShape::Cylinder,
                                           PieceShape::Cone, PieceShape::Torus, PieceShape::Capsule,
                                           PieceShape::Star, PieceShape::Heart, PieceShape::Gem,
                                           PieceShape::Pyramid, PieceShape::Octahedron, PieceShape::HexPrism,
                                           PieceShape::Cross, PieceShape::Crescent, PieceShape::Tetrahedron,
                                           PieceShape::Drop),
                         [](const ::testing::TestParamInfo<PieceShape>& info) {
                             // Test names may hold letters, digits and underscores and must differ
                             // within the suite, so a shape's name has to keep to that.
                             return std::string(ProceduralMesh::ShapeName(info.param));
                         });

TEST(SimplifiedHullTest, KeepsMeshVerticesOnlyAndTheExtremesAlongEveryAxis) {
    const MeshPtr sphere = ProceduralMesh::Sphere(0.5f, 24, 16);
    const std::vector<Vector3> hull = Detail::SimplifiedHull(sphere->vertices());
    ASSERT_LE(hull.size(), static_cast<std::size_t>(Detail::kMaxHullPoints));
    // The six extremes along the axes would satisfy the bounds check below by themselves; asking
    // for twelve points makes sure some of the roundness is kept too.
    ASSERT_GE(hull.size(), 12u);
    // Start beyond any vertex of the sphere, the low corner high and the high corner low, so the
    // first point sets both.
    Vector3 lo(1e9f);
    Vector3 hi(-1e9f);
    for (const Vector3& point : hull) {
        float nearest = 1e9f;
        for (const Vector3& vertex : sphere->vertices()) {
            // Distance to the closest mesh vertex. It must be almost zero, which shows that the
            // reduction picks from the vertices and doesn't invent points between them.
            nearest = std::min(nearest, glm::length(vertex - point));
        }
        EXPECT_LT(nearest, 1e-3f);
        lo = glm::min(lo, point);
        hi = glm::max(hi, point);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], sphere->bounds().min()[axis], 1e-3f);
        EXPECT_NEAR(hi[axis], sphere->bounds().max()[axis], 1e-3f);
    }
}

TEST(SimplifiedHullTest, AFewPointsStayAsTheyAre) {
    const MeshPtr cube = ProceduralMesh::Box(Vector3(1.0f));
    // All eight corners of a box are kept, and an empty vertex list gives an empty hull instead of
    // an error.
    EXPECT_EQ(Detail::SimplifiedHull(cube->vertices()).size(), 8u);
    EXPECT_TRUE(Detail::SimplifiedHull({}).empty());
}

TEST_F(MeshColliderTest, HullsAreBuiltOncePerMeshAndScaleAndTheEngineResetDropsThem) {
    const MeshPtr sphere = ProceduralMesh::Create(PieceShape::Sphere);
    // Ten pieces share one mesh and the default scale, so they must add one entry to each count.
    for (int i = 0; i < 10; ++i) {
        Piece(sphere, Vector3(1.5f * static_cast<float>(i), 0.0f, 0.0f));
    }
    Physics::SyncTransforms();
    Detail::HullCache& hulls = Detail::PhysicsWorld::Get().hulls();
    EXPECT_EQ(hulls.meshCount(), 1u);
    EXPECT_EQ(hulls.scaledCount(), 1u);

    // The same mesh at scale 1 instead of 0.85 needs another scaled hull, but the entry for the
    // mesh itself is used again.
    Piece(sphere, Vector3(0.0f, 3.0f, 0.0f), 1.0f);
    Physics::SyncTransforms();
    EXPECT_EQ(hulls.meshCount(), 1u);
    EXPECT_EQ(hulls.scaledCount(), 2u);

    // The reference taken before the reset is read after it, so the cache must be emptied in
    // place; replacing the world or the cache would leave this reference dangling.
    Engine::Reset();
    EXPECT_EQ(hulls.meshCount(), 0u);
    EXPECT_EQ(hulls.scaledCount(), 0u);
}

// A hull's box is the collision surface's: the hull moved in by the margin, and the margin
// around it, give the mesh's own box, for a resting and a turned body, and for a static
// collider.
TEST_F(MeshColliderTest, AHullsBoundsAreTheMeshBoxWithTheMarginCountedOnce) {
    const MeshPtr cube = ProceduralMesh::Box(Vector3(1.0f));
    GameObject& body = Piece(cube, Vector3(0.0f), 1.0f);
    GameObject& turned = Piece(cube, Vector3(4.0f, 0.0f, 0.0f), 1.0f);
    turned.transform().SetRotation(Math::Euler(0.0f, 45.0f, 0.0f));
    // With no Rigidbody this collider is static, which takes it into the world by another road
    // than the two pieces.
    GameObject& fixed = GameObject::Create("Static");
    fixed.transform().SetPosition(Vector3(-4.0f, 0.0f, 0.0f));
    MeshCollider& still = fixed.AddComponent<MeshCollider>();
    still.SetConvex(true);
    still.SetSharedMesh(cube);
    Physics::SyncTransforms();

    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(body.GetComponent<Collider>()->bounds().size()[axis], 1.0f, 1e-3f);
        EXPECT_NEAR(still.bounds().size()[axis], 1.0f, 1e-3f);
    }
    // Turned by 45 degrees, a unit square is cos 45 + sin 45 = 1.414 wide, the root of 2. A margin
    // counted twice would show up as extra width at both ends.
    EXPECT_NEAR(turned.GetComponent<Collider>()->bounds().size().x, std::sqrt(2.0f), 1e-3f);
}

// Editing the mesh a collider was built from rebuilds its hull before the next step.
TEST_F(MeshColliderTest, AChangedMeshRebuildsTheHull) {
    const MeshPtr mesh = ProceduralMesh::Box(Vector3(1.0f));
    GameObject& piece = Piece(mesh, Vector3(0.0f), 1.0f);
    Steps(1);
    // Confirms the starting width, since the 2.0 below would prove nothing if the first hull were
    // already wrong.
    ASSERT_NEAR(piece.GetComponent<Collider>()->bounds().size().x, 1.0f, 1e-3f);

    std::vector<Vector3> doubled = mesh->vertices();
    for (Vector3& vertex : doubled) {
        vertex *= 2.0f;
    }
    // The loop above changed a copy, so the mesh changes here. Nobody tells the collider about it:
    // the next step has to notice by itself.
    mesh->SetVertices(std::move(doubled));
    Steps(1);
    EXPECT_NEAR(piece.GetComponent<Collider>()->bounds().size().x, 2.0f, 1e-3f);
    // The point at 0.9 lies outside the first box, which reached 0.5, and inside the doubled one,
    // which reaches 1.0. This shows that queries see the new hull, not just the reported bounds.
    EXPECT_THAT(Physics::OverlapSphere(Vector3(0.9f, 0.0f, 0.0f), 0.01f), ::testing::Contains(piece.GetComponent<Collider>()));
}

// Pieces of the game's shapes dropped into a walled tray come to rest and sleep.
TEST_F(MeshColliderTest, APileOfPiecesSleepsWithinTenSeconds) {
    Physics::SetGravity(Vector3(0.0f, -9.81f, 0.0f));
    // Each call gives a centre and a full size. The floor's top is at y 0, the walls' inner faces
    // are at 3 on all four sides, and the z walls are 8 wide to close the corners.
    Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(6.0f, 1.0f, 6.0f));
    Box(Vector3(-3.5f, 2.0f, 0.0f), Vector3(1.0f, 4.0f, 6.0f));
    Box(Vector3(3.5f, 2.0f, 0.0f), Vector3(1.0f, 4.0f, 6.0f));
    Box(Vector3(0.0f, 2.0f, -3.5f), Vector3(8.0f, 4.0f, 1.0f));
    Box(Vector3(0.0f, 2.0f, 3.5f), Vector3(8.0f, 4.0f, 1.0f));
    std::vector<MeshPtr> meshes;
    for (int kind = 0; kind < PieceShapeCount; ++kind) {
        // One mesh is made per kind, and pieces of the same kind share it and, at equal scale, its
        // hull.
        meshes.push_back(ProceduralMesh::Create(PieceLookFor(kind).shape));
    }
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 48; ++i) {
        // Fills layers of 5 by 5, 1.1 apart, from -2.2 to 2.2 in x and z, so the start lies inside
        // the walls. Piece 27 has x index 2, layer 1 and z index 0, which puts it at (0, 1.9,
        // -2.2). The 48 pieces make one full layer and 23 of a second.
        const Vector3 position(-2.2f + 1.1f * static_cast<float>(i % 5), 0.8f + 1.1f * static_cast<float>(i / 25),
                               -2.2f + 1.1f * static_cast<float>((i / 5) % 5));
        GameObject& piece = Piece(meshes[static_cast<std::size_t>(i % PieceShapeCount)], position);
        // The angles come from the index, so the pieces start out tilted differently but the same
        // on each run.
        piece.transform().SetRotation(Math::Euler(17.0f * static_cast<float>(i), 29.0f * static_cast<float>(i), 0.0f));
        bodies.push_back(piece.GetComponent<Rigidbody>());
    }
    Steps(500);
    const auto sleeping = std::count_if(bodies.begin(), bodies.end(), [](const Rigidbody* b) { return b->IsSleeping(); });
    // A single body still awake after the 500 steps fails the test.
    EXPECT_EQ(sleeping, static_cast<long>(bodies.size()));
}

}  // namespace
}  // namespace PhysicsTests
