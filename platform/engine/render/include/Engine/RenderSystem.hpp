#pragma once
// Turns the scene into a RenderFrame at the render stage of each frame and hands it
// to the installed backend (GLES3 in a window, null when headless). The views are the
// scene's enabled base cameras in depth order, each followed by its overlay stack,
// unless a collector function is set (tests, tools); the system adds, per view, the
// renderers and particles its culling mask lets through, and the main light.
#include <functional>
#include <vector>

#include "Engine/EngineLoop.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderFrame.hpp"

namespace Engine {

class MeshRenderer;

struct CameraSetup {
    CameraView view;  // items and particles are filled in by the system
    // Layers this camera draws (bit n = layer n).
    unsigned cullingMask = ~0u;
};

using CameraCollector = std::function<void(int screenWidth, int screenHeight, std::vector<CameraSetup>& out)>;

class RenderSystem final : public IEngineSystem {
public:
    static RenderSystem& Instance();

    // Registers with the frame loop (render band, priority 400). Idempotent.
    void Install();
    void Uninstall();

    // Not owned; null draws nothing.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    // The target is the Screen (one size for UI, cameras and drawing): SetScreenSize
    // sets Screen's resolution, sizes below 1 pixel become 1.
    void SetScreenSize(int width, int height);
    int screenWidth() const;
    int screenHeight() const;

    // Null restores the scene's cameras.
    void SetCameraCollector(CameraCollector collector) { collector_ = std::move(collector); }

    // The scene's cameras as views: base cameras by depth, each followed by its stack.
    static void CollectSceneCameras(int screenWidth, int screenHeight, std::vector<CameraSetup>& out);

    // The frame as it would be drawn now.
    RenderFrame BuildFrame() const;
    // The same into storage kept by the caller; lists keep their capacity, so a steady
    // frame allocates nothing. Without `withTransforms` the items' models stay identity.
    void BuildFrameInto(RenderFrame& frame, std::vector<CameraSetup>& setups, bool withTransforms = true) const;

    void OnRender() override;
    void OnReset() override;

private:
    RenderSystem() = default;

    RenderBackend* backend_ = nullptr;
    CameraCollector collector_;
    RenderFrame frame_;
    std::vector<CameraSetup> setups_;
    // Each drawable renderer once a frame, shared by every camera's pass.
    struct Renderable {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        glm::mat4 model;
        int layer;
    };
    mutable std::vector<Renderable> renderables_;
    bool installed_ = false;
};

}  // namespace Engine
