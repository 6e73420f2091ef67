#pragma once
// Meshes generated in code: the piece shapes, the board and helpers for physics.
// Every piece shape fits a box of about one unit centred on the origin, so the
// game's templates scale them alike.
#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Mesh.hpp"

namespace Engine {

enum class PieceShape {
    Sphere,
    Cube,
    Cylinder,
    Cone,
    Torus,
    Capsule,
    Star,
    Heart,
    Gem,
    Pyramid,
    Octahedron,
    HexPrism,
    Cross,
    Crescent,
    Tetrahedron,
    Drop,
};

inline constexpr int PieceShapeCount = 16;

namespace ProceduralMesh {

// Smooth shapes take `segments` around their axis; flat shapes ignore it.
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshPtr Box(const glm::vec3& size = glm::vec3(1.0f));
MeshPtr Cylinder(float radius = 0.45f, float height = 0.9f, int segments = 24);
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
MeshPtr Torus(float majorRadius = 0.35f, float minorRadius = 0.15f, int segments = 32, int sides = 16);
MeshPtr Capsule(float radius = 0.3f, float height = 1.0f, int segments = 24, int rings = 8);
MeshPtr Star(int points = 5, float outerRadius = 0.55f, float innerRadius = 0.24f, float depth = 0.3f);
MeshPtr Heart(float size = 1.0f, float depth = 0.35f);
MeshPtr Gem(float radius = 0.5f, int facets = 8);
MeshPtr Pyramid(float base = 0.9f, float height = 0.9f);
MeshPtr Octahedron(float radius = 0.55f);
MeshPtr HexPrism(float radius = 0.5f, float height = 0.45f);
MeshPtr Cross(float size = 0.95f, float thickness = 0.32f, float depth = 0.32f);
MeshPtr Crescent(float radius = 0.5f, float depth = 0.32f);
MeshPtr Tetrahedron(float size = 0.6f);
MeshPtr Drop(float radius = 0.4f, int segments = 24, int rings = 16);
// A flat slab lying on y = 0 with its top face up: the board and other floors.
MeshPtr Slab(float width, float depth, float thickness);
// A quad in the XY plane facing -Z (towards a default camera).
MeshPtr Quad(float width = 1.0f, float height = 1.0f);

MeshPtr Create(PieceShape shape);
std::string_view ShapeName(PieceShape shape);

// The distinct vertex positions of a mesh (split vertices merged), for a convex
// collision shape built from points.
std::vector<glm::vec3> ConvexHullPoints(const Mesh& mesh, float mergeDistance = 1e-4f);

}  // namespace ProceduralMesh

// Colours that read apart at a glance, in an order that keeps neighbours distinct.
namespace PiecePalette {
inline constexpr int Count = 12;
glm::vec4 Color(int index);
}  // namespace PiecePalette

// What a basic piece kind looks like: a shape and a colour. Kind indices up to
// PieceShapeCount get distinct shapes; the colour cycles on its own period so
// indices past it still differ from the ones before.
struct PieceLook {
    PieceShape shape;
    glm::vec4 color;
};
PieceLook PieceLookFor(int kindIndex);

}  // namespace Engine
