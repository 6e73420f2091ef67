// Frames a second of the board with 300 lit, shadowed pieces at 720×1280, rendered
// offscreen (Mesa llvmpipe here). Reported, not asserted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Engine/Camera.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Light.hpp"
#include "Engine/Math.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/QualitySettings.hpp"
#include "Engine/Transform.hpp"
#include "Engine/Window.hpp"

namespace {

using namespace Engine;

// Builds the scene that every timed frame draws: camera, light, board and a pile of pieces. Create
// hands back references, so nothing here owns the objects and there is nothing to return. The
// layout depends on the piece index alone, with no random numbers, so runs at different quality
// levels draw the same pile.
void BuildPile(int pieces) {
    GameObject& cameraObject = GameObject::Create("camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(glm::vec3(0.0f, 14.5f, -7.0f));
    cameraObject.transform().LookAt(glm::vec3(0.0f, 0.0f, 0.6f));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(44.0f);
    camera.SetClearFlags(CameraClearFlags::SolidColor);

    GameObject& lightObject = GameObject::Create("light");
    lightObject.transform().SetRotation(Math::Euler(55.0f, 35.0f, 0.0f));
    lightObject.AddComponent<Light>().shadows = LightShadows::Soft;

    GameObject& board = GameObject::Create("board");
    board.AddComponent<MeshFilter>().SetSharedMesh(ProceduralMesh::Slab(6.0f, 8.5f, 0.3f));
    board.AddComponent<MeshRenderer>().SetSharedMaterial(Material::CreateLit(glm::vec4(0.93f, 0.74f, 0.42f, 1.0f)));

    std::vector<MeshPtr> meshes;
    std::vector<MaterialPtr> materials;
    // One mesh and one material per kind, pushed in kind order so that the kind number is the
    // index into both vectors. The pieces share them instead of making 300 of each.
    for (int kind = 0; kind < PieceShapeCount; ++kind) {
        const PieceLook look = PieceLookFor(kind);
        meshes.push_back(ProceduralMesh::Create(look.shape));
        materials.push_back(Material::CreateLit(look.color));
    }
    // Layers of a 6 x 8 grid, as a settled pile would stand.
    for (int i = 0; i < pieces; ++i) {
        // Cells fill a layer of 48 before the next one starts. Piece 100 gets cell 4 and layer 2,
        // so it stands at x 1.5, y 1.65, z -3.5. With 300 pieces, layers 0 to 5 are full and layer
        // 6 holds the last 12.
        const int cell = i % 48;
        const int layer = i / 48;
        GameObject& piece = GameObject::Create("piece");
        piece.transform().SetPosition(glm::vec3(-2.5f + static_cast<float>(cell % 6), 0.45f + 0.6f * static_cast<float>(layer),
                                                -3.5f + static_cast<float>(cell / 6)));
        // The products are taken before the remainder, so piece 10 turns by 10 and 170 degrees.
        // Neither 37 nor 53 shares a factor with 360, so angles on an axis first repeat after 360
        // pieces.
        piece.transform().SetRotation(Math::Euler(static_cast<float>(i * 37 % 360), static_cast<float>(i * 53 % 360), 0.0f));
        piece.transform().SetLocalScale(glm::vec3(0.85f));
        const size_t kind = static_cast<size_t>(i % PieceShapeCount);
        piece.AddComponent<MeshFilter>().SetSharedMesh(meshes[kind]);
        piece.AddComponent<MeshRenderer>().SetSharedMaterial(materials[kind]);
    }
}

// The benchmark library may call this more than once per quality level while it settles on an
// iteration count, so each call builds its window and scene from nothing and takes them down
// again.
void BM_Frame300Pieces(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. This has to come before
    // the window is made, because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Debug::SetConsoleOutput(false);
    Engine::Reset();
    QualitySettings::Reset();
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    WindowOptions options;
    options.width = 720;
    options.height = 1280;
    options.offscreen = true;
    options.vsync = false;
    auto window = std::make_unique<Window>(options);
    window->Install();
    BuildPile(300);
    StepFrames(3, 1.0f / 60.0f);  // uploads and target creation out of the timing
    for (auto _ : state) {
        RunFrame(1.0f / 60.0f);
    }
    // A rate counter is divided by the elapsed time, which is wall time under UseRealTime: 60
    // iterations in half a second report 120.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The renderer is reached through the window, so its figures are read before the window is
    // released.
    state.counters["draws"] = static_cast<double>(window->renderer().stats().drawCalls);
    state.counters["msaa"] = window->renderer().state().msaaSampleCount;
    Engine::Reset();
    window.reset();
    QualitySettings::Reset();
}

}  // namespace

// Quality levels: 0 Very Low (no shadows, 0.75 scale), 1 Low (no MSAA), 3 High (4x MSAA).
BENCHMARK(BM_Frame300Pieces)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();
