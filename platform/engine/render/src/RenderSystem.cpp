/*
 * Gathers the scene into a RenderFrame and hands it to the backend. OnRender builds the frame from
 * the main light, the active renderers, the cameras and the particle systems, then calls Render
 * with the screen size. Renderers are collected once, and each camera view then takes those its
 * culling mask admits. The frame, the camera setups and the renderables are members reused from
 * frame to frame, so their storage is kept. The draw items hold raw mesh and material pointers, so
 * a frame is good only while the scene objects behind it live.
 */
#include "Engine/RenderSystem.hpp"

#include <algorithm>

#include "Engine/Camera.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Light.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    return system;
}

// Repeated calls are harmless: the registration test keeps the system from being added twice.
void RenderSystem::Install() {
    if (!IsSystemRegistered(*this)) {
        RegisterSystem(*this, 400);
    }
    installed_ = true;
}

void RenderSystem::Uninstall() {
    if (IsSystemRegistered(*this)) {
        UnregisterSystem(*this);
    }
    installed_ = false;
}

// Both sides are raised to at least 1, so a minimised window reporting zero does not produce an
// empty screen size.
void RenderSystem::SetScreenSize(int width, int height) { Screen::SetResolution(std::max(1, width), std::max(1, height)); }

int RenderSystem::screenWidth() const { return Screen::width(); }
int RenderSystem::screenHeight() const { return Screen::height(); }

namespace {

// The range is checked before the shift, since shifting by a negative count or by 32 and more is
// undefined for a 32-bit value. Mask 5 shows layers 0 and 2.
bool LayerVisible(unsigned mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0; }

RenderLight MainLight() {
    RenderLight light;
    // The light that has been enabled longest is the main one. Without a light the
    // default-constructed RenderLight goes out unchanged.
    const Light* main = Light::FindFirst();
    if (main == nullptr) {
        return light;
    }
    light.enabled = true;
    light.direction = main->direction();
    light.color = main->color;
    light.intensity = main->intensity;
    light.shadows = main->shadows;
    light.shadowStrength = main->shadowStrength;
    light.ambient = main->ambient;
    return light;
}

CameraSetup SetupFor(const Camera& camera, bool asOverlay) {
    CameraSetup setup;
    CameraView& view = setup.view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.position = camera.transform().position();
    view.clearColor = camera.backgroundColor();
    view.isOverlay = asOverlay;
    // An overlay's own clear flags are ignored, since clearing colour would wipe the base picture
    // beneath it.
    if (asOverlay) {
        // Overlays draw over the base camera's picture with a fresh depth buffer.
        view.clear = CameraClear::DepthOnly;
    } else {
        switch (camera.clearFlags()) {
            // A skybox camera is cleared to its background colour, just like a solid colour one.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: view.clear = CameraClear::Color; break;
            case CameraClearFlags::Depth: view.clear = CameraClear::DepthOnly; break;
            case CameraClearFlags::Nothing: view.clear = CameraClear::Nothing; break;
        }
    }
    const Rect& rect = camera.rect();
    view.viewport = glm::vec4(rect.x, rect.y, rect.width, rect.height);
    setup.cullingMask = static_cast<unsigned>(camera.cullingMask());
    return setup;
}

}  // namespace

// Appends to out without clearing it; BuildFrameInto empties the list beforehand. The resulting
// order is the drawing order.
void RenderSystem::CollectSceneCameras(int /*screenWidth*/, int /*screenHeight*/, std::vector<CameraSetup>& out) {
    // Scratch kept between frames (main thread only), so a steady frame allocates nothing.
    static std::vector<Camera*> bases;
    bases.clear();
    for (Camera* camera : Camera::allCameras()) {
        if (camera->renderType() == CameraRenderType::Base) {
            bases.push_back(camera);
        }
    }
    // By depth, equal depths in creation order. An insertion sort: the list is short, and
    // std::stable_sort takes a heap buffer on every call.
    for (std::size_t i = 1; i < bases.size(); ++i) {
        Camera* const camera = bases[i];
        std::size_t j = i;
        // The strict comparison stops at equal depths, which keeps them in their original order:
        // depths 1, 0, 1 become 0, 1, 1 with the first 1 still ahead of the last.
        for (; j > 0 && camera->depth() < bases[j - 1]->depth(); --j) {
            bases[j] = bases[j - 1];
        }
        bases[j] = camera;
    }
    for (const Camera* base : bases) {
        out.push_back(SetupFor(*base, false));
        // Overlays directly follow their base, in stack order. An overlay listed in the stacks of
        // two bases yields two views.
        for (const Ref<Camera>& entry : base->cameraStack()) {
            const Camera* overlay = entry.Get();
            // Stack entries may be empty, disabled or switched to another render type, and such
            // entries are skipped rather than treated as errors.
            if (overlay == nullptr || !overlay->isActiveAndEnabled() || overlay->renderType() != CameraRenderType::Overlay) {
                continue;
            }
            out.push_back(SetupFor(*overlay, true));
        }
    }
}

// Builds into fresh local storage, leaving the frame kept for OnRender alone. It does still
// overwrite the shared renderables_ list.
RenderFrame RenderSystem::BuildFrame() const {
    RenderFrame frame;
    std::vector<CameraSetup> setups;
    BuildFrameInto(frame, setups);
    return frame;
}

void RenderSystem::BuildFrameInto(RenderFrame& frame, std::vector<CameraSetup>& setups,
                                  const bool withTransforms) const {
    frame.light = MainLight();
    // Every drawable renderer with its world matrix, once for all the views.
    renderables_.clear();
    // Renderers without a mesh are dropped here, so the loop over views can use the mesh pointer
    // unchecked.
    for (const MeshRenderer* renderer : MeshRenderer::active()) {
        const MeshFilter* filter = renderer->meshFilter();
        if (filter == nullptr || !filter->sharedMesh()) {
            continue;
        }
        // The world matrix is worked out once per renderer, however many cameras see it. Without
        // withTransforms an identity matrix stands in, so the frame suits only a backend that
        // ignores positions.
        renderables_.push_back(Renderable{renderer, filter->sharedMesh().get(),
                                          withTransforms ? renderer->transform().localToWorldMatrix() : glm::mat4(1.0f),
                                          renderer->gameObject().layer()});
    }
    setups.clear();
    // A collector replaces the scene cameras entirely; the two sources are not mixed.
    if (collector_) {
        collector_(Screen::width(), Screen::height(), setups);
    } else {
        CollectSceneCameras(Screen::width(), Screen::height(), setups);
    }
    frame.cameras.resize(setups.size());
    for (std::size_t i = 0; i < setups.size(); ++i) {
        const CameraSetup& setup = setups[i];
        CameraView& view = frame.cameras[i];
        // The camera's settings from the setup, the lists' storage from the last frame.
        std::vector<DrawItem> items = std::move(view.items);
        // Both lists are moved aside because assigning setup.view below would overwrite them. They
        // are emptied and moved back afterwards, which keeps their capacity.
        std::vector<ParticleQuad> particles = std::move(view.particles);
        items.clear();
        particles.clear();
        view = setup.view;
        view.items = std::move(items);
        view.particles = std::move(particles);
        for (const Renderable& renderable : renderables_) {
            if (!LayerVisible(setup.cullingMask, renderable.layer)) {
                continue;
            }
            const MeshRenderer& renderer = *renderable.renderer;
            // One item per filled material slot, all with the same mesh: three slots with one null
            // give two items.
            for (const MaterialPtr& material : renderer.sharedMaterials()) {
                if (material) {
                    view.items.push_back(DrawItem{renderable.mesh, material.get(), renderable.model,
                                                  renderer.castShadows, renderer.receiveShadows});
                }
            }
        }
        // Size and colour are worked out for each view in which the system is visible. The quads
        // are appended in list order, with no sorting by distance.
        for (const ParticleSystem* system : ParticleSystem::active()) {
            if (!system->drawnByWorldCameras() || !LayerVisible(setup.cullingMask, system->gameObject().layer())) {
                continue;
            }
            for (const Particle& particle : system->particles()) {
                view.particles.push_back(
                    ParticleQuad{particle.position, system->CurrentSize(particle), system->CurrentColor(particle)});
            }
        }
    }
}

void RenderSystem::OnRender() {
    // Without a backend no frame is built at all, so frame_ keeps its earlier content.
    if (backend_ == nullptr) {
        return;
    }
    // The backend states whether it needs world matrices, which spares the matrix work when it
    // does not.
    BuildFrameInto(frame_, setups_, backend_->usesTransforms());
    backend_->Render(frame_, Screen::width(), Screen::height());
}

// Drops the pointers to scene objects held by the last frame and the renderables. The backend and
// the collector stay in place.
void RenderSystem::OnReset() {
    frame_ = RenderFrame{};
    setups_.clear();
    renderables_.clear();
}

}  // namespace Engine
