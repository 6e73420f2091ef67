#pragma once
// PieceView: the component of a piece in play. It ties the scene object to the piece's
// actor, loads the model of the piece's kind (the collider takes the model's mesh, so
// the physics shape matches what is drawn) and shows an outline copy when the piece is
// picked or hunted. Booster views derive from it as well.
//
// A view is taken out of play once: the first Remove (or RemoveOnly) marks it, and later
// calls find it marked and count nothing. A booster view is fired once in the same way.
#include <cstdint>
#include <memory>
#include <string>

#include "Engine/Behaviour.hpp"
#include "Engine/Material.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Rigidbody.hpp"
#include "Pemble/Tiles/Gameplay/BasicPiece.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/Util/ServiceRef.hpp"
#include "Pemble/Tiles/Util/TagTable.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Pemble::Tiles {

class GameSystem;

class PieceView : public Engine::Behaviour {
public:
    // --- Authored on the piece template ---
    Engine::MaterialPtr outlineMaterial;        // may be missing: no outline copy
    Engine::MaterialPtr hunterOutlineMaterial;  // may be missing: no hunter outline
    // Kind -> model template name.
    TagTable<std::string> meshTemplates;

    // --- Given by the game system at spawn ---
    void Bind(std::shared_ptr<BasicPiece> actor, Tiles::GameSystem* gameSystem, Vaula::IVaulaAudioService* audioService,
              PieceSoundCollectionPtr soundCollection);
    const std::shared_ptr<BasicPiece>& GetActor() const noexcept { return actor_; }
    std::int32_t ActorId() const noexcept { return actor_ ? actor_->id() : -1; }
    Tag GetTag() const noexcept { return actor_ ? actor_->GetTag() : Tag::None; }
    // The game system, or nullptr once it is gone: a view (a booster's routine) may outlive it.
    Tiles::GameSystem* GetGameSystem() const noexcept;
    // The game system goes before its views only at shut-down; it then unbinds them.
    void ForgetGameSystem() noexcept { gameSystem_.reset(); }
    Vaula::IVaulaAudioService* AudioService() const noexcept { return audioService_.Get(); }
    const PieceSoundCollectionPtr& SoundCollection() const noexcept { return soundCollection_; }

    Engine::Rigidbody* rigidbody() const noexcept { return rigidbody_.Get(); }
    Engine::MeshCollider* collider() const noexcept { return collider_.Get(); }
    Engine::MeshFilter* meshFilter() const noexcept { return meshFilter_.Get(); }
    Engine::GameObject* outlineGO() const noexcept { return outlineGO_.Get(); }
    Tag viewTag() const noexcept { return viewTag_; }

    // Creation: finds the rigid body and the mesh collider on the object.
    void Awake() override;

    // Instantiates the kind's model under the view, gives the collider its mesh, makes
    // the hidden outline copy (with an outline material) and collects the animations.
    // A kind without a model template throws KeyNotFoundException.
    void SetupMesh(Tag tag);
    // Destroys the model instance; the outline copy stays.
    void RemoveMesh();
    void SetOutlineState(bool active);
    // Hunter material on the outline copy (or back to the outline material), then shows
    // or hides it. Nothing without a hunter material.
    void SetHunterOutline(bool active);

    // Takes the piece out of the scene (with its effect, for basic pieces).
    virtual void OnRemove() = 0;
    virtual void SetupAnim() {}

    // --- Once-only marks ---
    bool IsOutOfPlay() const noexcept { return outOfPlay_; }
    // Marks the view taken out of play; false when it already was.
    bool MarkOutOfPlay() noexcept { return !std::exchange(outOfPlay_, true); }
    bool IsFired() const noexcept { return fired_; }
    // Marks a booster fired; false when it already was, so a booster reached by two
    // blasts fires once.
    bool TryMarkFired() noexcept { return !std::exchange(fired_, true); }

protected:
    // The sound of this kind by name, else the numbered default.
    void TriggerKindSound(const std::optional<std::string> PieceSoundCollection::PieceAudioEvents::*event,
                          std::int32_t fallbackId) const;

private:
    std::shared_ptr<BasicPiece> actor_;
    std::weak_ptr<Tiles::GameSystem* const> gameSystem_;  // the game system's lifetime token
    ServiceRef<Vaula::IVaulaAudioService> audioService_;
    PieceSoundCollectionPtr soundCollection_;
    Engine::Ref<Engine::Rigidbody> rigidbody_;
    Engine::Ref<Engine::MeshCollider> collider_;
    Engine::Ref<Engine::MeshFilter> meshFilter_;
    Engine::Ref<Engine::GameObject> outlineGO_;
    Tag viewTag_ = Tag::None;
    bool outOfPlay_ = false;
    bool fired_ = false;
};

}  // namespace Pemble::Tiles
