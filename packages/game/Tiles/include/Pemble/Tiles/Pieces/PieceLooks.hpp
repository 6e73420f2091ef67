#pragma once
// How each basic kind looks: one of 16 procedural shapes and one of 12 colours, chosen so
// that no two of the 98 kinds share both, and kinds next to each other differ in both.
// Kind i has shape i mod 16 and colour (i mod 16 + i / 16) mod 12, which is what its name
// says ("RedSphere", "BlueCube", ...). Meshes and materials are made once and shared.
#include <glm/vec4.hpp>

#include "Engine/Material.hpp"
#include "Engine/Mesh.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"

namespace Pemble::Tiles::PieceLooks {

struct Look {
    Engine::PieceShape shape = Engine::PieceShape::Sphere;
    glm::vec4 color{1.0f};
    // The material's emission: black for basic kinds.
    glm::vec3 glow{0.0f};
    // The badge's colour: transparent (no badge) for basic kinds.
    glm::vec4 badge{0.0f};
};

// The look of a basic kind (index 0..97); boosters get their own fixed looks.
Look LookOf(Tag tag);
// Shared render mesh of the kind's shape (the collider uses the same mesh).
const Engine::MeshPtr& MeshOf(Tag tag);
const Engine::MaterialPtr& MaterialOf(Tag tag);
// A booster's badge: the shared ring mesh and the kind's unlit ring material.
const Engine::MeshPtr& BadgeMesh();
const Engine::MaterialPtr& BadgeMaterialOf(Tag tag);

// Forgets the shared meshes and materials (tests, engine reset).
void Reset();

}  // namespace Pemble::Tiles::PieceLooks
