// Drops 300 pieces (boxes, spheres and convex hulls) onto a walled board, lets them
// settle, then a scripted tap at the centre of the screen picks the first piece the
// camera's sphere cast meets there. Runs headless; prints what it picked and when.
//
//   physics_demo [--script "tap frame=1200 at=540,960"] [--pieces 300]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "Engine/Behaviour.hpp"
#include "Engine/BoxCollider.hpp"
#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/ScriptedInput.hpp"
#include "Engine/SphereCollider.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"

namespace {

using namespace Engine;

// Layers are bit positions, not masks. The picker turns this one into a mask with 1 << 8, which is
// 256.
constexpr int kPiecesLayer = 8;
constexpr int kBoardLayer = 9;
constexpr float kPickRadius = 0.05f;
constexpr float kPickDistance = 100.0f;

// A squat hexagonal prism: the convex pieces.
MeshPtr MakeHexMesh() {
    auto mesh = std::make_shared<Mesh>("Hex");
    std::vector<glm::vec3> vertices;
    // Vertices 0 to 5 form the lower ring and 6 to 11 the upper one, at the same angles, so vertex
    // i + 6 lies straight above vertex i. The index arithmetic below depends on this.
    for (int ring = 0; ring < 2; ++ring) {
        const float y = ring == 0 ? -0.25f : 0.25f;
        for (int i = 0; i < 6; ++i) {
            const float angle = glm::radians(60.0f * static_cast<float>(i));
            vertices.emplace_back(0.45f * std::cos(angle), y, 0.45f * std::sin(angle));
        }
    }
    std::vector<uint32_t> triangles;
    // Each cap is a fan of four triangles around its first vertex. For i = 1 they are (0, 1, 2)
    // below and (6, 8, 7) above; the swapped order makes the two caps face opposite ways. The
    // sides are not listed, as the mesh serves here only as a convex collider.
    for (uint32_t i = 1; i + 1 < 6; ++i) {
        triangles.insert(triangles.end(), {0u, i, i + 1, 6u, 6u + i + 1, 6u + i});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// The slabs fit together by their numbers. The floor is 1 high and centred at y = -0.5, so its top
// is at y = 0. The west wall's inner face is at -5.5 + 0.5 = -5, right on the floor's edge, and
// the other three line up the same way. The north and south walls are 12 wide to close the
// corners. Changing one size means moving its neighbours.
void MakeBoard() {
    const auto slab = [](const char* name, const Vector3& position, const Vector3& size) {
        GameObject& object = GameObject::Create(name);
        object.SetLayer(kBoardLayer);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
    };
    slab("Board", Vector3(0.0f, -0.5f, 0.5f), Vector3(10.0f, 1.0f, 10.0f));
    slab("Wall W", Vector3(-5.5f, 4.0f, 0.5f), Vector3(1.0f, 8.0f, 10.0f));
    slab("Wall E", Vector3(5.5f, 4.0f, 0.5f), Vector3(1.0f, 8.0f, 10.0f));
    slab("Wall S", Vector3(0.0f, 4.0f, -5.0f), Vector3(12.0f, 8.0f, 1.0f));
    slab("Wall N", Vector3(0.0f, 4.0f, 6.0f), Vector3(12.0f, 8.0f, 1.0f));
}

// Pieces in layers of a 8 x 8 grid with a little jitter, so none starts inside another.
std::vector<Rigidbody*> DropPieces(int count, const MeshPtr& hex) {
    // The pointers are borrowed: the bodies belong to their game objects, so the list is usable
    // only while the pieces exist.
    std::vector<Rigidbody*> bodies;
    std::uint32_t seed = 12345u;
    // The seed is unsigned, so its multiplication wraps in a defined way, and the fixed start
    // repeats the same values in every run. The upper 24 bits fit a float exactly; divided by 2^24
    // they give 0 up to but not including 1, which becomes an offset from -0.1 to just under 0.1.
    const auto jitter = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 0.2f;
    };
    for (int i = 0; i < count; ++i) {
        const int layer = i / 64;
        const int cell = i % 64;
        // Piece 70, for example, is in layer 1 and cell 6, so before jitter it starts at x = -3.85
        // + 6.6 = 2.75, y = 2.1 and z = -3.35. The default 300 pieces fill four layers and part of
        // a fifth.
        const Vector3 position(-3.85f + 1.1f * static_cast<float>(cell % 8) + jitter(), 1.0f + 1.1f * static_cast<float>(layer),
                               -3.35f + 1.1f * static_cast<float>(cell / 8) + jitter());
        const char* const kind = i % 3 == 0 ? "box" : (i % 3 == 1 ? "sphere" : "hull");
        GameObject& piece = GameObject::Create(fmt::format("Piece {} ({})", i, kind));
        piece.SetLayer(kPiecesLayer);
        piece.transform().SetPosition(position);
        // The same jitter is scaled up to angles here: up to 20 degrees either way about x and 40
        // about y.
        piece.transform().SetRotation(Math::Euler(jitter() * 200.0f, jitter() * 400.0f, 0.0f));
        if (i % 3 == 0) {
            piece.AddComponent<BoxCollider>().SetSize(Vector3(0.8f));
        } else if (i % 3 == 1) {
            piece.AddComponent<SphereCollider>().SetRadius(0.45f);
        } else {
            MeshCollider& collider = piece.AddComponent<MeshCollider>();
            collider.SetConvex(true);
            collider.SetSharedMesh(hex);
        }
        bodies.push_back(&piece.AddComponent<Rigidbody>());
    }
    return bodies;
}

// Picks the piece under the pointer when it goes down, as the game's touch input does.
class TapPicker : public Behaviour {
public:
    std::string picked;

    void Update() override {
        if (!Input::GetMouseButtonDown(0)) {
            return;
        }
        Camera* const camera = Camera::main();
        if (camera == nullptr) {
            return;
        }
        const Vector3 pointer = Input::mousePosition();
        const Ray ray = camera->ScreenPointToRay(pointer);
        RaycastHit hit;
        // The small radius lets a tap just beside a piece still count. The mask leaves out the
        // board's layer, so a wall between the camera and a piece cannot take the hit. `hit` is
        // read only when the cast succeeds.
        if (Physics::SphereCast(ray, kPickRadius, hit, kPickDistance, 1 << kPiecesLayer)) {
            picked = hit.collider->gameObject().name();
            const Vector3 at = hit.transform->position();
            fmt::print("frame {}: tap at ({:.0f}, {:.0f}) picked {} at ({:.2f}, {:.2f}, {:.2f}), distance {:.3f}\n",
                       Time::frameCount(), pointer.x, pointer.y, picked, at.x, at.y, at.z, hit.distance);
        } else {
            fmt::print("frame {}: tap at ({:.0f}, {:.0f}) picked nothing\n", Time::frameCount(), pointer.x, pointer.y);
        }
    }
};

int CountSleeping(const std::vector<Rigidbody*>& bodies) {
    int sleeping = 0;
    for (const Rigidbody* body : bodies) {
        sleeping += body->IsSleeping() ? 1 : 0;
    }
    return sleeping;
}

}  // namespace

int main(int argc, char** argv) {
    std::string script = "tap frame=1200 at=540,960 hold=1\n";
    int pieces = 300;
    // Options are read as flag and value pairs, so a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--script") {
            script = argv[i + 1];
        } else if (flag == "--pieces") {
            pieces = std::atoi(argv[i + 1]);
        } else {
            fmt::print(stderr, "unknown option {}\n", flag);
            return 2;
        }
    }

    LayerMask::SetLayerName(kPiecesLayer, "Pieces");
    LayerMask::SetLayerName(kBoardLayer, "Board");

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(Vector3(0.0f, 16.0f, -7.0f));
    // The target is the centre of the floor, which lies at z = 0.5 and not at the origin.
    cameraObject.transform().LookAt(Vector3(0.0f, 0.0f, 0.5f));
    cameraObject.AddComponent<Camera>().SetFieldOfView(50.0f);
    TapPicker& picker = cameraObject.AddComponent<TapPicker>();

    MakeBoard();
    const MeshPtr hex = MakeHexMesh();
    const std::vector<Rigidbody*> bodies = DropPieces(pieces, hex);

    ScriptedInput input = ScriptedInput::Parse(script);
    // The source is registered by address, so `input` must outlive its registration; it is removed
    // again after the loop, before it goes out of scope.
    Input::AddSource(&input);

    const float dt = Time::fixedDeltaTime();
    int frames = 0;
    // At least two frames run even if the script is finished from the start. The limit inside the
    // loop ends a run whose script never finishes.
    while (!input.finished() || frames < 2) {
        StepFrames(1, dt);
        ++frames;
        if (frames % 100 == 0) {
            fmt::print("frame {}: {} of {} pieces asleep\n", Time::frameCount(), CountSleeping(bodies), pieces);
        }
        if (frames > 100000) {
            break;
        }
    }
    Input::RemoveSource(&input);
    // Exit code 1 means that no tap hit a piece, while an unknown option gives 2.
    return picker.picked.empty() ? 1 : 0;
}
