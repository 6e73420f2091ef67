/*
 * Gives a piece view its links to the game, its physics parts, its model with an outline copy, and
 * its sounds. Awake finds the collider that SetupMesh then gives a shape, so it has to come first.
 * The outline is a second instance of the model, shown and hidden by SetOutlineState.
 */
#include "Pemble/Tiles/View/PieceView.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"

namespace Pemble::Tiles {

void PieceView::Bind(std::shared_ptr<BasicPiece> actor, Tiles::GameSystem* gameSystem,
                     Vaula::IVaulaAudioService* audioService, PieceSoundCollectionPtr soundCollection) {
    actor_ = std::move(actor);
    // Held weakly, so the view does not keep the game system alive; GetGameSystem returns null
    // once it is gone or if none was given.
    gameSystem_ = gameSystem != nullptr ? gameSystem->Lifetime() : std::weak_ptr<Tiles::GameSystem* const>();
    audioService_ = audioService;
    soundCollection_ = std::move(soundCollection);
}

Tiles::GameSystem* PieceView::GetGameSystem() const noexcept {
    const auto alive = gameSystem_.lock();
    return alive ? *alive : nullptr;
}

void PieceView::Awake() {
    rigidbody_ = GetComponent<Engine::Rigidbody>();
    collider_ = GetComponent<Engine::MeshCollider>();
}

void PieceView::SetupMesh(const Tag tag) {
    viewTag_ = tag;
    const std::string& modelTemplate = meshTemplates.Item(tag);
    Engine::GameObject& model = Engine::Instantiate(modelTemplate, &transform());
    meshFilter_ = model.GetComponentInChildren<Engine::MeshFilter>(true);
    if (collider_ && meshFilter_) {
        collider_->SetSharedMesh(meshFilter_->sharedMesh());
    }
    if (outlineMaterial) {
        // Built from the same template as the model, so the outline has the same shape; it starts
        // hidden.
        Engine::GameObject& outline = Engine::Instantiate(modelTemplate, &transform());
        outline.SetName(model.name() + " Outline");
        for (Engine::MeshRenderer* renderer : outline.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            renderer->SetSharedMaterials({outlineMaterial});
            renderer->castShadows = false;
        }
        outline.SetActive(false);
        outlineGO_ = outline;
    }
    // Comes last so that both copies are already among the children when animations are gathered.
    SetupAnim();
}

void PieceView::RemoveMesh() {
    if (meshFilter_) {
        Engine::Destroy(meshFilter_->gameObject());
    }
}

void PieceView::SetOutlineState(const bool active) {
    // A view without an outline copy has nothing to show.
    if (outlineGO_) {
        outlineGO_->SetActive(active);
    }
}

// Puts the plain outline material back when switched off, so the next selection does not show the
// hunter look. Without a hunter material nothing changes, not even the visibility.
void PieceView::SetHunterOutline(const bool active) {
    if (!hunterOutlineMaterial) {
        return;
    }
    if (outlineGO_) {
        const Engine::MaterialPtr& material = active ? hunterOutlineMaterial : outlineMaterial;
        for (Engine::MeshRenderer* renderer : outlineGO_->GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            renderer->SetSharedMaterials({material});
        }
    }
    SetOutlineState(active);
}

// The event argument picks which sound of the kind to look up. If the collection, the kind or that
// event is missing, fallbackId is used instead, so one call triggers at most one sound.
void PieceView::TriggerKindSound(const std::optional<std::string> PieceSoundCollection::PieceAudioEvents::*event,
                                 const std::int32_t fallbackId) const {
    Vaula::IVaulaAudioService* const audio = audioService_.Get();
    if (audio == nullptr) {
        return;
    }
    if (soundCollection_) {
        if (const auto* events = soundCollection_->Sounds.Find(GetTag()); events != nullptr && (events->*event)) {
            audio->TriggerEvent(*(events->*event));
            return;
        }
    }
    audio->TriggerEvent(fallbackId);
}

}  // namespace Pemble::Tiles
