/*
 * Draws the piece models, badges and an effect in a tiny corner of the screen, so that the
 * graphics driver has met them before play needs them. OnEnable builds the set under one root with
 * two cameras, Update switches that root on for one frame in every RefreshFrames, and OnDisable
 * destroys it. Without a root, as on a backend that draws nothing, Update only counts frames.
 */
#include "Pemble/Tiles/View/RenderWarmUp.hpp"

#include <string>

#include "Engine/Camera.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Material.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/Object.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"

namespace Pemble::Tiles {

namespace {

// Far below the board, out of every other camera's sight.
const Engine::Vector3 Place(0.0f, -1000.0f, 0.0f);
// Drawn by the warm-up camera alone.
constexpr int WarmUpLayer = 30;
// A few pixels in the screen's bottom-left corner.
constexpr float ViewportShare = 0.004f;

// Stands 4 units in front of Place and looks at it, so whatever sits at the root's origin is in
// the centre of the view.
Engine::Camera& AddCamera(Engine::GameObject& parent, const char* name, const float depth) {
    Engine::GameObject& object = Engine::GameObject::Create(name, &parent.transform());
    object.transform().SetPosition(Place + Engine::Vector3(0.0f, 0.0f, -4.0f));
    object.transform().LookAt(Place);
    Engine::Camera& camera = object.AddComponent<Engine::Camera>();
    camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    camera.SetDepth(depth);
    return camera;
}

// Reaches only the children present at the time of the call, so Build runs it after adding the
// last one; a later child would be missed by the warm-up camera.
void SetLayerBelow(Engine::GameObject& object) {
    object.SetLayer(WarmUpLayer);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        SetLayerBelow(object.transform().GetChild(i).gameObject());
    }
}

// Mirrors PieceView::SetupMesh with one plain copy and one that has the outline material and casts
// no shadow, so both ways of drawing the kind are covered.
void AddModel(Engine::GameObject& root, const Tag kind, const Engine::MaterialPtr& outline) {
    Engine::GameObject& model = Engine::Instantiate(PieceTemplates::ModelTemplateName(kind), &root.transform());
    model.transform().SetLocalPosition(Engine::Vector3(0.0f));
    Engine::GameObject& outlined = Engine::Instantiate(PieceTemplates::ModelTemplateName(kind), &root.transform());
    for (Engine::MeshRenderer* renderer : outlined.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        renderer->SetSharedMaterials({outline});
        renderer->castShadows = false;
    }
}

}  // namespace

void RenderWarmUp::Build() {
    Engine::GameObject& root = Engine::GameObject::Create("RenderWarmUp", &transform());
    root.transform().SetPosition(Place);
    // The screen as it is without any camera (black), then the pieces in their corner.
    AddCamera(root, "WarmUpClear", -100.0f).SetCullingMask(0);
    Engine::Camera& camera = AddCamera(root, "WarmUpCamera", 100.0f);
    // The mask has one bit per layer, and this sets bit 30 alone.
    camera.SetCullingMask(1 << WarmUpLayer);
    // On a 1920 by 1080 screen this is about 7.7 by 4.3 pixels.
    camera.SetRect(Engine::Rect(0.0f, 0.0f, ViewportShare, ViewportShare));
    const Engine::MaterialPtr outline = Engine::Material::CreateOutline(glm::vec4(1.0f, 0.97f, 0.55f, 1.0f), 0.07f);
    for (int i = 0; i < BasicKindCount; ++i) {
        AddModel(root, BasicKind(i), outline);
    }
    for (int i = 0; i < BoosterKindCount; ++i) {
        const auto kind = static_cast<Tag>(TilesGroup::BOOSTER + i);
        AddModel(root, kind, outline);
        Engine::GameObject& badge = Engine::GameObject::Create("Badge", &root.transform());
        badge.AddComponent<Engine::MeshFilter>().SetSharedMesh(PieceLooks::BadgeMesh());
        badge.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(PieceLooks::BadgeMaterialOf(kind));
    }
    Engine::Instantiate(PieceTemplates::DeathPileVfx, &root.transform());
    SetLayerBelow(root);
    root_ = Engine::Ref<Engine::GameObject>(&root);
}

void RenderWarmUp::OnEnable() {
    frame_ = 0;
    // A renderer that draws nothing (headless) has no driver to warm up.
    const Engine::RenderBackend* const backend = Engine::RenderSystem::Instance().backend();
    if (backend == nullptr || !backend->usesTransforms()) {
        return;
    }
    Build();
    drawing_ = true;
}

void RenderWarmUp::OnDisable() {
    if (root_) {
        Engine::Destroy(root_.Get());
    }
    // Emptied so that Update leaves the destroyed set alone until OnEnable builds a new one.
    root_ = {};
    drawing_ = false;
}

void RenderWarmUp::Update() {
    // The first frame after enabling draws, then every RefreshFrames-th.
    if (root_) {
        drawing_ = frame_ == 0;
        root_->SetActive(drawing_);
    }
    // The remainder brings the counter back to 0: if RefreshFrames were 3, it would run 0, 1, 2, 0
    // and draw on the first of each three frames.
    frame_ = (frame_ + 1) % RefreshFrames;
}

}  // namespace Pemble::Tiles
