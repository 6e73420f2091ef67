/*
 * Gives each piece tag a shape and colour, and builds one shared mesh and material per tag on
 * demand. LookOf is the single source for both, so MeshOf and MaterialOf agree on a tag's look.
 * The cached objects stay until Reset empties both maps.
 */
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"

#include <map>

namespace Pemble::Tiles::PieceLooks {

namespace {

struct Shared {
    std::map<Tag, Engine::MeshPtr> meshes;
    std::map<Tag, Engine::MaterialPtr> materials;
};

Shared& Cache() {
    static Shared cache;
    return cache;
}

Look BoosterLook(const Tag tag) {
    switch (tag) {
        case Tag::Bomb: return {Engine::PieceShape::Sphere, glm::vec4(0.15f, 0.15f, 0.18f, 1.0f)};
        case Tag::ColorBomb: return {Engine::PieceShape::Star, glm::vec4(1.0f, 0.35f, 0.85f, 1.0f)};
        case Tag::MiniColorBomb: return {Engine::PieceShape::Gem, glm::vec4(1.0f, 0.55f, 0.9f, 1.0f)};
        case Tag::MidColorBomb: return {Engine::PieceShape::Octahedron, glm::vec4(0.95f, 0.4f, 0.95f, 1.0f)};
        case Tag::TimeFreeze: return {Engine::PieceShape::HexPrism, glm::vec4(0.6f, 0.9f, 1.0f, 1.0f)};
        case Tag::Hunter: return {Engine::PieceShape::Cross, glm::vec4(0.95f, 0.15f, 0.1f, 1.0f)};
        case Tag::Fever: return {Engine::PieceShape::Heart, glm::vec4(1.0f, 0.75f, 0.1f, 1.0f)};
        // Basic kinds never get here through LookOf, so the grey cube marks a tag that is neither
        // basic nor listed above.
        default: return {Engine::PieceShape::Cube, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)};
    }
}

}  // namespace

Look LookOf(const Tag tag) {
    const int index = BasicKindIndex(tag);
    if (index < 0) {
        return BoosterLook(tag);
    }
    // Shapes repeat every PieceShapeCount kinds and the colour moves on by one each round: index 0
    // gives shape 0 with colour 0, while index PieceShapeCount gives shape 0 with colour 1.
    const int shape = index % Engine::PieceShapeCount;
    // The engine's piece palette, shifted by one for each round of shapes.
    const int color = (shape + index / Engine::PieceShapeCount) % Engine::PiecePalette::Count;
    return {static_cast<Engine::PieceShape>(shape), Engine::PiecePalette::Color(color)};
}

const Engine::MeshPtr& MeshOf(const Tag tag) {
    // The lookup inserts a null entry for a new tag, which the next test fills. Map references
    // survive later insertions, so the returned one holds until Reset.
    Engine::MeshPtr& mesh = Cache().meshes[tag];
    if (!mesh) {
        mesh = Engine::ProceduralMesh::Create(LookOf(tag).shape);
        mesh->SetName(TagName(tag));
    }
    return mesh;
}

const Engine::MaterialPtr& MaterialOf(const Tag tag) {
    Engine::MaterialPtr& material = Cache().materials[tag];
    if (!material) {
        material = Engine::Material::CreateLit(LookOf(tag).color);
        material->name = TagName(tag);
        material->smoothness = 0.55f;
    }
    return material;
}

void Reset() {
    Cache().meshes.clear();
    Cache().materials.clear();
}

}  // namespace Pemble::Tiles::PieceLooks
