/*
 * Decides how each tag looks and builds the meshes and materials for it on first use. LookOf gives
 * a basic kind a shape and palette colour from its index and a booster a fixed entry; the mesh and
 * material getters turn that into assets and keep them in one shared cache, so pieces of a kind
 * share them. Flat shapes are turned once, in their mesh data, to suit the tray's rotation. Reset
 * empties the cache, and the next request builds afresh.
 */
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "Engine/Math.hpp"
#include "Pemble/Tiles/Gameplay/Slot.hpp"

namespace Pemble::Tiles::PieceLooks {

namespace {

// Grouping the caches in one struct lets Reset replace them together, so a cache added here is
// cleared too.
struct Shared {
    std::map<Tag, Engine::MeshPtr> meshes;
    std::map<Tag, Engine::MaterialPtr> materials;
    std::map<Tag, Engine::MaterialPtr> badgeMaterials;
    Engine::MeshPtr badgeMesh;
};

Shared& Cache() {
    static Shared cache;
    return cache;
}

// Shape, colour, glow and badge; no two badges share a colour.
Look BoosterLook(const Tag tag) {
    switch (tag) {
        case Tag::Bomb:
            return {Engine::PieceShape::Sphere, {0.15f, 0.15f, 0.18f, 1.0f}, {0.30f, 0.10f, 0.02f}, {1.0f, 0.50f, 0.08f, 1.0f}};
        case Tag::ColorBomb:
            return {Engine::PieceShape::Star, {1.0f, 0.35f, 0.85f, 1.0f}, {0.35f, 0.08f, 0.30f}, {0.62f, 0.35f, 1.0f, 1.0f}};
        case Tag::MiniColorBomb:
            return {Engine::PieceShape::Gem, {1.0f, 0.55f, 0.9f, 1.0f}, {0.30f, 0.12f, 0.28f}, {1.0f, 0.40f, 0.80f, 1.0f}};
        case Tag::MidColorBomb:
            return {Engine::PieceShape::Octahedron, {0.95f, 0.4f, 0.95f, 1.0f}, {0.30f, 0.10f, 0.30f}, {0.50f, 0.95f, 0.30f, 1.0f}};
        case Tag::TimeFreeze:
            return {Engine::PieceShape::HexPrism, {0.6f, 0.9f, 1.0f, 1.0f}, {0.12f, 0.30f, 0.40f}, {0.25f, 0.82f, 1.0f, 1.0f}};
        case Tag::Hunter:
            return {Engine::PieceShape::Cross, {0.95f, 0.15f, 0.1f, 1.0f}, {0.40f, 0.04f, 0.02f}, {0.95f, 0.12f, 0.10f, 1.0f}};
        case Tag::Fever:
            return {Engine::PieceShape::Heart, {1.0f, 0.75f, 0.1f, 1.0f}, {0.40f, 0.24f, 0.0f}, {0.22f, 0.36f, 1.0f, 1.0f}};
        // A tag without an entry gets a grey cube, with the glow and badge left at their defaults.
        default: return {Engine::PieceShape::Cube, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)};
    }
}

// Flat round shapes (the ring, the hexagonal tile) are made lying flat; the tray's piece
// rotation would stand them on edge before the camera. Their meshes are turned so that
// the tray's rotation lays their face towards the camera, as the front-facing shapes are.
bool TurnedForTheTray(const Engine::PieceShape shape) {
    return shape == Engine::PieceShape::Torus || shape == Engine::PieceShape::HexPrism;
}

Engine::MeshPtr TrayFacingMesh(const Engine::PieceShape shape) {
    Engine::MeshPtr mesh = Engine::ProceduralMesh::Create(shape);
    if (!TurnedForTheTray(shape)) {
        return mesh;
    }
    // The face normal (up, Y) goes where the tray's rotation turns into up.
    const Engine::Vector3 face = glm::inverse(Slot::PieceRotation()) * Engine::Math::Up;
    // Rounding can push the dot product slightly past 1 or -1, where acos gives NaN, hence the
    // clamp.
    const float degrees = glm::degrees(std::acos(glm::clamp(glm::dot(Engine::Math::Up, face), -1.0f, 1.0f)));
    const Engine::Quaternion turn = Engine::Math::AngleAxis(degrees, glm::cross(Engine::Math::Up, face));
    std::vector<glm::vec3> vertices = mesh->vertices();
    std::vector<glm::vec3> normals = mesh->normals();
    for (glm::vec3& v : vertices) {
        v = turn * v;
    }
    // The normals take the same turn as the vertices, or the light would fall as if the shape
    // still lay flat. A pure rotation needs no separate normal matrix.
    for (glm::vec3& n : normals) {
        n = turn * n;
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    // The stored bounds described the unturned shape, so they are worked out again from the moved
    // vertices.
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

Look LookOf(const Tag tag) {
    const int index = BasicKindIndex(tag);
    // A negative index means the tag is not a basic kind.
    if (index < 0) {
        return BoosterLook(tag);
    }
    const int shape = index % Engine::PieceShapeCount;
    // The engine's piece palette, shifted by one for each round of shapes.
    const int color = (shape + index / Engine::PieceShapeCount) % Engine::PiecePalette::Count;
    return {static_cast<Engine::PieceShape>(shape), Engine::PiecePalette::Color(color)};
}

const Engine::MeshPtr& MeshOf(const Tag tag) {
    // Indexing the map inserts an empty pointer for a new tag, and the reference lets it be filled
    // in place. Map references survive later insertions, so the returned one stays valid until
    // Reset.
    Engine::MeshPtr& mesh = Cache().meshes[tag];
    if (!mesh) {
        mesh = TrayFacingMesh(LookOf(tag).shape);
        mesh->SetName(TagName(tag));
    }
    return mesh;
}

const Engine::MaterialPtr& MaterialOf(const Tag tag) {
    Engine::MaterialPtr& material = Cache().materials[tag];
    if (!material) {
        const Look look = LookOf(tag);
        material = Engine::Material::CreateLit(look.color);
        material->name = TagName(tag);
        material->smoothness = 0.55f;
        // The glow is emission, added on top of the lit colour.
        material->emission = look.glow;
    }
    return material;
}

const Engine::MeshPtr& BadgeMesh() {
    Engine::MeshPtr& mesh = Cache().badgeMesh;
    if (!mesh) {
        mesh = Engine::ProceduralMesh::Torus(0.72f, 0.06f, 40, 8);
        mesh->SetName("BoosterBadge");
    }
    return mesh;
}

const Engine::MaterialPtr& BadgeMaterialOf(const Tag tag) {
    Engine::MaterialPtr& material = Cache().badgeMaterials[tag];
    if (!material) {
        // Unlit and without shadows, so the badge shows its exact colour whatever the scene's
        // lighting.
        material = Engine::Material::CreateUnlit(LookOf(tag).badge);
        material->name = TagName(tag) + "Badge";
        material->castShadows = false;
        material->receiveShadows = false;
    }
    return material;
}

void Reset() {
    // This drops the cache's own shares and ends any reference a getter returned. Code that copied
    // a pointer, as the model templates do, keeps its mesh or material alive.
    Cache() = Shared{};
}

}  // namespace Pemble::Tiles::PieceLooks
