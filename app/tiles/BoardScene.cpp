/*
 * Builds a lit tray with a heap of pieces and lets a click highlight one of them. BuildBoardScene
 * names the physics layers, creates camera, light, tray and pieces, and returns the picker, whose
 * Update does the rest. A press that misses the interface becomes a ray from the main camera
 * against the pieces' layer, and the piece it hits, or null, goes to Select, which turns the old
 * highlight off and the new one on. Pieces of one kind share a mesh and a material, while each has
 * its own hidden outline child.
 */
#include "BoardScene.hpp"

#include "Engine/UI/EventSystem.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Camera.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/Light.hpp"
#include "Engine/Math.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/Transform.hpp"

#include "Engine/BoxCollider.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Rigidbody.hpp"

namespace Tiles {

using namespace Engine;

namespace {

// The floor's extent along x and z, centred on the origin. The walls stand outside it, so the full
// 6 by 8.5 is left for the pieces.
constexpr float BoardWidth = 6.0f;
constexpr float BoardDepth = 8.5f;
constexpr float WallHeight = 0.6f;
// Used both when a piece is built and when its highlight changes. With two different values a
// piece would change size for good after its first selection.
constexpr float PieceScale = 0.85f;

GameObject& AddMeshObject(const char* name, const MeshPtr& mesh, const MaterialPtr& material, Transform* parent) {
    GameObject& object = GameObject::Create(name, parent);
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return object;
}

void BuildBoard() {
    const MaterialPtr boardMaterial = Material::CreateLit(BoardColor);
    boardMaterial->smoothness = 0.15f;
    GameObject& board = AddMeshObject("Board", ProceduralMesh::Slab(BoardWidth, BoardDepth, 0.3f), boardMaterial, nullptr);
    board.SetLayer(BoardLayer);
    auto& floor = board.AddComponent<BoxCollider>();
    floor.SetSize(Vector3(BoardWidth, 0.3f, BoardDepth));
    // Half the 0.3 thickness below zero, which puts the floor's top face at y = 0, where the walls
    // begin.
    floor.SetCenter(Vector3(0.0f, -0.15f, 0.0f));
    const MaterialPtr wallMaterial = Material::CreateLit(glm::vec4(0.55f, 0.33f, 0.20f, 1.0f));
    const float t = 0.3f;
    struct Wall {
        glm::vec3 size;
        glm::vec3 position;
    };
    // Wall centres lie half a thickness beyond the floor's edge: (8.5 + 0.3) / 2 = 4.4, so the
    // inner face is at 4.25, exactly the edge. The end walls are 6 + 2 * 0.3 = 6.6 wide and so
    // close the corners that the side walls leave open.
    const Wall walls[] = {
        {{BoardWidth + 2 * t, WallHeight, t}, {0, WallHeight * 0.5f, -(BoardDepth + t) * 0.5f}},
        {{BoardWidth + 2 * t, WallHeight, t}, {0, WallHeight * 0.5f, (BoardDepth + t) * 0.5f}},
        {{t, WallHeight, BoardDepth}, {-(BoardWidth + t) * 0.5f, WallHeight * 0.5f, 0}},
        {{t, WallHeight, BoardDepth}, {(BoardWidth + t) * 0.5f, WallHeight * 0.5f, 0}},
    };
    for (const Wall& wall : walls) {
        GameObject& object = AddMeshObject("Wall", ProceduralMesh::Box(wall.size), wallMaterial, nullptr);
        object.SetLayer(BoardLayer);
        object.transform().SetPosition(wall.position);
        // Invisible height above the rim keeps falling pieces on the board.
        auto& collider = object.AddComponent<BoxCollider>();
        // The wall's centre is at y = 0.3. A collider 6.6 high, moved up by 3, reaches from 0.3 +
        // 3 - 3.3 = 0 to 6.6, while the visible wall ends at 0.6.
        collider.SetSize(Vector3(wall.size.x, wall.size.y + 6.0f, wall.size.z));
        collider.SetCenter(Vector3(0.0f, 3.0f, 0.0f));
    }
}

void BuildCamera() {
    GameObject& object = GameObject::Create("Main Camera");
    // PieceAt casts its ray from Camera::main, and this tag marks the camera as the main one.
    object.SetTag("MainCamera");
    object.transform().SetPosition(glm::vec3(0.0f, 14.5f, -7.0f));
    // Needs the position set above, since the direction is worked out from where the camera
    // stands.
    object.transform().LookAt(glm::vec3(0.0f, 0.0f, 0.6f));
    auto& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(44.0f);
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(glm::vec4(0.16f, 0.22f, 0.34f, 1.0f));
}

void BuildLight() {
    GameObject& object = GameObject::Create("Directional Light");
    object.transform().SetRotation(Math::Euler(55.0f, 35.0f, 0.0f));
    auto& light = object.AddComponent<Light>();
    light.shadows = LightShadows::Soft;
    light.intensity = 1.0f;
}

void BuildPieces(const BoardSceneOptions& options) {
    // One generator feeds every piece, six draws apiece, so the same seed repeats the heap. An
    // added or dropped draw shifts all the pieces after it.
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<MeshPtr> meshes;
    std::vector<MaterialPtr> materials;
    // Built once per kind and shared, so 96 pieces of 16 kinds need 16 meshes and 16 materials.
    for (int kind = 0; kind < options.kinds; ++kind) {
        const PieceLook look = PieceLookFor(kind);
        meshes.push_back(ProceduralMesh::Create(look.shape));
        materials.push_back(Material::CreateLit(look.color));
    }
    const MaterialPtr outlineMaterial = Material::CreateOutline(glm::vec4(1.0f, 0.97f, 0.55f, 1.0f), 0.07f);

    // A loose grid in layers; physics (when present) lets them fall into a pile.
    constexpr int Columns = 5;
    constexpr int Rows = 7;
    // Five columns have four gaps: (6 - 1) / 4 = 1.25. Column centres run from -2.5 to 2.5, and
    // the jitter of up to 0.15 either way keeps them at least 0.35 from the walls.
    const float cellX = (BoardWidth - 1.0f) / static_cast<float>(Columns - 1);
    const float cellZ = (BoardDepth - 1.2f) / static_cast<float>(Rows - 1);
    for (int i = 0; i < options.pieceCount; ++i) {
        // Kinds take turns, so 96 pieces of 16 kinds give six of each. The kind count is a divisor
        // here and must be at least 1 when there are pieces.
        const int kind = i % options.kinds;
        // A layer holds 5 * 7 = 35 pieces. Piece 40 falls in layer 1, cell 5, which is column 0 of
        // row 1; 96 pieces fill two layers and put 26 in a third.
        const int layer = i / (Columns * Rows);
        const int cell = i % (Columns * Rows);
        const float x = -0.5f * (BoardWidth - 1.0f) + static_cast<float>(cell % Columns) * cellX + (unit(random) - 0.5f) * 0.3f;
        const float z = -0.5f * (BoardDepth - 1.2f) + static_cast<float>(cell / Columns) * cellZ + (unit(random) - 0.5f) * 0.3f;
        // Layers start 1.1 apart and the jitter stays below 0.5, so layer 0 lies between 0.8 and
        // 1.3 and layer 1 between 1.9 and 2.4.
        const float y = 0.8f + static_cast<float>(layer) * 1.1f + unit(random) * 0.5f;
        GameObject& piece = AddMeshObject("Piece", meshes[static_cast<size_t>(kind)], materials[static_cast<size_t>(kind)], nullptr);
        piece.SetLayer(PiecesLayer);
        piece.transform().SetPosition(glm::vec3(x, y, z));
        piece.transform().SetRotation(Math::Euler(unit(random) * 360.0f, unit(random) * 360.0f, unit(random) * 360.0f));
        piece.transform().SetLocalScale(glm::vec3(PieceScale));

        // As a child with the same mesh, the outline follows the piece's position, rotation and
        // scale without further code.
        GameObject& outline = AddMeshObject("Outline", meshes[static_cast<size_t>(kind)], outlineMaterial, &piece.transform());
        outline.SetActive(false);
        auto& highlight = piece.AddComponent<PieceHighlight>();
        highlight.outline = outline;
        auto& body = piece.AddComponent<Rigidbody>();
        body.SetMass(1.0f);
        auto& collider = piece.AddComponent<MeshCollider>();
        // A mesh collider on a moving rigidbody has to be convex, so the flag is set before the
        // mesh is assigned.
        collider.SetConvex(true);
        collider.SetSharedMesh(meshes[static_cast<size_t>(kind)]);
    }
}

}  // namespace

void PieceHighlight::SetHighlighted(bool on) {
    highlighted_ = on;
    if (outline) {
        outline->SetActive(on);
    }
    // Worked out from PieceScale and not from the current scale, so repeated calls do not add up:
    // on gives 0.85 * 1.1 = 0.935, off gives 0.85 again.
    transform().SetLocalScale(glm::vec3(PieceScale * (on ? 1.1f : 1.0f)));
}

PieceHighlight* PiecePicker::PieceAt(float x, float y) const {
    const Camera* camera = Camera::main();
    if (camera == nullptr) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(Vector3(x, y, 0.0f));
    RaycastHit hit;
    // The mask is 1 << 8 = 256, the Pieces bit alone. The reach of 100 is ample, as the camera
    // stands about 16 units from the point it looks at.
    if (Physics::Raycast(ray, hit, 100.0f, 1 << PiecesLayer) && hit.transform != nullptr) {
        // Looks on the hit object itself, which works because BuildPieces puts the collider and
        // the highlight on the same object.
        return hit.transform->gameObject().GetComponent<PieceHighlight>();
    }
    return nullptr;
}

void PiecePicker::Select(PieceHighlight* piece) {
    PieceHighlight* const current = selected_.Get();
    // A second click on the selected piece leaves it selected.
    if (current == piece) {
        return;
    }
    if (current != nullptr) {
        current->SetHighlighted(false);
    }
    selected_ = piece;
    // Null is a valid choice and leaves nothing selected.
    if (piece != nullptr) {
        piece->SetHighlighted(true);
    }
}

void PiecePicker::Update() {
    if (!Input::GetMouseButtonDown(0)) {
        return;
    }
    // A click that lands on the interface is the interface's.
    if (UI::EventSystem::current().IsPointerOverGameObject()) {
        return;
    }
    const glm::vec3 pointer = Input::mousePosition();
    // A press that hits no piece passes null on and so clears the selection.
    Select(PieceAt(pointer.x, pointer.y));
}

PiecePicker& BuildBoardScene(const BoardSceneOptions& options) {
    LayerMask::SetLayerName(PiecesLayer, "Pieces");
    LayerMask::SetLayerName(BoardLayer, "Board");
    BuildCamera();
    BuildLight();
    BuildBoard();
    BuildPieces(options);
    GameObject& root = GameObject::Create("Picker");
    return root.AddComponent<PiecePicker>();
}

}  // namespace Tiles
