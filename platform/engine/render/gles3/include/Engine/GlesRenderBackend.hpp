#pragma once
// Draws a RenderFrame with OpenGL ES 3.0: a shadow map for the main light (PCF
// filtered when soft), the cameras into a multisampled target at the pipeline's
// render scale, resolved and scaled up to the screen. Needs a current GL context
// for its whole life; construct it after the window made one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/RenderBackend.hpp"

namespace Engine {

class GlesRenderBackend final : public RenderBackend {
public:
    GlesRenderBackend();
    ~GlesRenderBackend() override;
    GlesRenderBackend(const GlesRenderBackend&) = delete;
    GlesRenderBackend& operator=(const GlesRenderBackend&) = delete;

    // Leaves the scaled-up frame in the default framebuffer; UI may draw over it
    // before the window swaps.
    void Render(const RenderFrame& frame, int screenWidth, int screenHeight) override;
    // Reads the default framebuffer as it is now (call before the swap).
    bool Screenshot(const std::string& path) override;
    // RGBA rows, top row first, of the default framebuffer.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;

    // Uploads the texture (again when its version changed) and answers its GL name; the
    // window's ImGui renderer binds that name for UI quads. Rows are bottom first, so a
    // UI texture coordinate v = 0 is the texture's bottom row.
    std::uint64_t UiTexture(const Texture2D& texture) override;

    const RenderState& state() const override;
    const RenderStats& stats() const override;
    const std::string& lastError() const override;

    // The largest sample count the driver offers for render targets.
    int maxSamples() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
