#pragma once
// A renderer backend: the GLES3 one draws to the window, the null one only works
// out and records what would be drawn (headless runs and tests).
#include <cstdint>
#include <string>

#include "Engine/RenderFrame.hpp"
#include "Engine/RenderState.hpp"
#include "Engine/Texture2D.hpp"

namespace Engine {

struct RenderStats {
    uint64_t frames = 0;
    uint64_t pipelineBuilds = 0;
    size_t drawCalls = 0;       // last frame
    size_t particlesDrawn = 0;  // last frame
    size_t camerasDrawn = 0;    // last frame
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Draws one frame onto a screen of the given size in pixels.
    virtual void Render(const RenderFrame& frame, int screenWidth, int screenHeight) = 0;
    // Writes the last rendered frame as PNG; false (and a reason in lastError) on failure.
    virtual bool Screenshot(const std::string& path) = 0;

    virtual const RenderState& state() const = 0;
    virtual const RenderStats& stats() const = 0;
    virtual const std::string& lastError() const = 0;

    // The texture as the UI drawing backend names it (for ImGui: the GL texture name),
    // uploaded again when its pixels changed. A backend without textures answers the
    // texture's id, so headless drawing still tells textures apart. Never 0.
    virtual std::uint64_t UiTexture(const Texture2D& texture) { return texture.id(); }

    // False for a backend that draws nothing: the frame handed to it then leaves the
    // items' model matrices as identity, which saves a matrix per object each frame.
    virtual bool usesTransforms() const { return true; }
};

class NullRenderBackend final : public RenderBackend {
public:
    void Render(const RenderFrame& frame, int screenWidth, int screenHeight) override;
    // There are no pixels to write: always false.
    bool Screenshot(const std::string& path) override;

    const RenderState& state() const override { return state_; }
    const RenderStats& stats() const override { return stats_; }
    const std::string& lastError() const override { return lastError_; }
    bool usesTransforms() const override { return false; }

private:
    RenderState state_;
    RenderStats stats_;
    std::string lastError_;
    uint64_t builtGeneration_ = 0;
    bool built_ = false;
};

}  // namespace Engine
