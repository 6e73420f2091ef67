/*
 * Checks mesh data handling, the generated piece shapes and the choice of shape and colour per
 * kind. Index lists, normals, bounds and versions are tested on a single hand-made triangle whose
 * results can be worked out on paper. The generated shapes go through one parameterised test that
 * measures volume, size and centre, and further tests compare the shapes with each other. The
 * tests share no state, since each one builds its own meshes.
 */
#include <gmock/gmock.h>

#include <set>
#include <tuple>

#include "Engine/Mesh.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Runtime/Exceptions.hpp"

using namespace Engine;

namespace {

// Sum of the signed tetrahedra from the origin: positive when every face winds
// clockwise seen from outside (outward normals), zero for an open or inside-out mesh.
float SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    float volume = 0.0f;
    // Comparing i + 2 with the size avoids subtracting from an unsigned size, which would wrap
    // around for an empty list.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        volume += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]])) / 6.0f;
    }
    return volume;
}

// Sets vertices only, so each test decides which indices to assign and the triangle list starts
// out empty.
MeshPtr Triangle() {
    auto mesh = std::make_shared<Mesh>("tri");
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    return mesh;
}

}  // namespace

TEST(MeshTest, TrianglesMustBeWholeAndInRange) {
    MeshPtr mesh = Triangle();
    EXPECT_THROW(mesh->SetTriangles({0, 1}), Runtime::ArgumentException);
    // Index 3 is one past the end, as the mesh has the three vertices 0 to 2. Neither refused list
    // may be stored, which the next check confirms.
    EXPECT_THROW(mesh->SetTriangles({0, 1, 3}), Runtime::ArgumentException);
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_NO_THROW(mesh->SetTriangles({0, 1, 2}));
}

TEST(MeshTest, NormalsFaceTheSideTheTriangleIsClockwiseFrom) {
    // Up then right, seen from -Z: clockwise, so the face looks towards -Z.
    MeshPtr mesh = Triangle();
    // The edges from vertex 0 are (0,1,0) and (1,0,0), and their cross product is (0,0,-1), the
    // expected normal.
    mesh->SetTriangles({0, 1, 2});
    mesh->RecalculateNormals();
    for (const glm::vec3& n : mesh->normals()) {
        EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    }
}

TEST(MeshTest, BoundsFollowTheVerticesAndChangesBumpTheVersion) {
    MeshPtr mesh = Triangle();
    const uint64_t before = mesh->version();
    // No recalculation is requested here, so setting the vertices must refresh the bounds by
    // itself. Each axis takes its extremes separately: y runs from -2 to 2, although those values
    // come from different vertices.
    mesh->SetVertices({{-1, 2, 0}, {3, -2, 1}, {0, 0, 5}});
    EXPECT_GT(mesh->version(), before);
    EXPECT_EQ(mesh->bounds().min(), glm::vec3(-1, -2, 0));
    EXPECT_EQ(mesh->bounds().max(), glm::vec3(3, 2, 5));
}

class PieceShapeTest : public ::testing::TestWithParam<int> {};

TEST_P(PieceShapeTest, IsClosedOutwardAndAboutOneUnit) {
    const auto shape = static_cast<PieceShape>(GetParam());
    MeshPtr mesh = ProceduralMesh::Create(shape);
    SCOPED_TRACE(std::string(ProceduralMesh::ShapeName(shape)));
    ASSERT_GT(mesh->triangles().size(), 0u);
    EXPECT_EQ(mesh->normals().size(), mesh->vertexCount());
    EXPECT_EQ(mesh->colors().size(), mesh->vertexCount());
    // The margin above zero also rejects a mesh that is open or whose faces cancel out.
    EXPECT_GT(SignedVolume(*mesh), 0.01f);
    const glm::vec3 size = mesh->bounds().size();
    EXPECT_LE(std::max({size.x, size.y, size.z}), 1.25f);
    EXPECT_GE(std::max({size.x, size.y, size.z}), 0.6f);
    EXPECT_LT(glm::length(mesh->bounds().center), 0.3f);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PieceShapeTest, ::testing::Range(0, PieceShapeCount));

TEST(ProceduralMeshTest, ShapesDifferInTopologyOrProportion) {
    std::set<std::tuple<size_t, size_t, int, int, int>> seen;
    for (int i = 0; i < PieceShapeCount; ++i) {
        MeshPtr mesh = ProceduralMesh::Create(static_cast<PieceShape>(i));
        // Scaling by 20 before truncating compares sizes in steps of 0.05: widths of 1.0 and 1.04
        // both give 20, while 1.06 gives 21.
        const glm::vec3 s = mesh->bounds().size() * 20.0f;
        const auto key = std::make_tuple(mesh->vertexCount(), mesh->triangles().size(), static_cast<int>(s.x),
                                         static_cast<int>(s.y), static_cast<int>(s.z));
        EXPECT_TRUE(seen.insert(key).second) << ProceduralMesh::ShapeName(static_cast<PieceShape>(i));
    }
}

TEST(ProceduralMeshTest, HullPointsMergeSplitVertices) {
    MeshPtr cube = ProceduralMesh::Box();
    // Six faces with four corners each make 24 vertices, because corners are not shared between
    // faces. The hull keeps one point per position, which leaves 8.
    EXPECT_EQ(cube->vertexCount(), 24u);
    EXPECT_EQ(ProceduralMesh::ConvexHullPoints(*cube).size(), 8u);
}

TEST(ProceduralMeshTest, TooFewSegmentsAreRefused) {
    EXPECT_THROW(ProceduralMesh::Sphere(0.5f, 2, 8), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(ProceduralMesh::Star(2), Runtime::ArgumentOutOfRangeException);
}

TEST(PieceLookTest, BasicKindsGetDistinctShapesAndNeighbouringColoursDiffer) {
    std::set<int> shapes;
    for (int kind = 0; kind < PieceShapeCount; ++kind) {
        shapes.insert(static_cast<int>(PieceLookFor(kind).shape));
        // On the last pass kind + 1 equals the shape count, so the step where the shapes start
        // over is compared as well.
        EXPECT_NE(PieceLookFor(kind).color, PieceLookFor(kind + 1).color) << kind;
    }
    EXPECT_EQ(shapes.size(), static_cast<size_t>(PieceShapeCount));
    // Past the shape count the same shape comes back in another colour.
    EXPECT_EQ(PieceLookFor(PieceShapeCount).shape, PieceLookFor(0).shape);
    EXPECT_NE(PieceLookFor(PieceShapeCount).color, PieceLookFor(0).color);
    EXPECT_THROW(PieceLookFor(-1), Runtime::ArgumentOutOfRangeException);
}
