/*
 * Registers the templates from which boosters, their effects and the fever overlay are built, and
 * holds their tuning values. RegisterAll is the entry point: it makes the shared outline
 * materials, registers one template per booster kind through RegisterBooster, then the effects
 * those views name. Last, it returns a copy of the given piece collection with the booster kinds
 * filled in. Views refer to effects by template name alone, so the names set here must match the
 * ones registered here.
 */
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"

#include <functional>

#include "Engine/GameObject.hpp"
#include "Engine/Material.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/PlayableDirector.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/Templates.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Tiles/Boosters/BombBoosterView.hpp"
#include "Pemble/Tiles/Boosters/ColorbombBoosterView.hpp"
#include "Pemble/Tiles/Boosters/FeverBoosterView.hpp"
#include "Pemble/Tiles/Boosters/FreezeTimeBoosterView.hpp"
#include "Pemble/Tiles/Boosters/HunterBoosterView.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/View/MissileView.hpp"

namespace Pemble::Tiles::BoosterTemplates {

namespace {

// Made once in RegisterAll and shared by the booster templates: outline marks a picked piece,
// hunterOutline a hunted one.
struct Materials {
    Engine::MaterialPtr outline;
    Engine::MaterialPtr hunterOutline;
};

// Body, collider and the view; the view learns its kind's model and outline materials.
template <typename View>
void RegisterBooster(const Tag tag, const Materials& materials, std::function<void(View&)> tune) {
    // Everything is captured by value, because the builder outlives this call and the locals of
    // RegisterAll behind the references.
    Engine::Templates::Register(PieceTemplateName(tag), [tag, materials, tune](Engine::GameObject& root) {
        root.SetLayer(PieceTemplates::PiecesLayer);
        Engine::Rigidbody& body = root.AddComponent<Engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetAngularDrag(0.3f);
        root.AddComponent<Engine::MeshCollider>().SetConvex(true);
        View& view = root.AddComponent<View>();
        // Only the booster's own kind is added, so SetupMesh on this view finds a model for that
        // tag and no other.
        view.meshTemplates.Add(tag, PieceTemplates::ModelTemplateName(tag));
        view.outlineMaterial = materials.outline;
        view.hunterOutlineMaterial = materials.hunterOutline;
        // The tuning comes last, so it meets a complete object and may override what was set
        // above.
        tune(view);
    });
}

// Registers a one-shot burst. The system's 0.5 s duration plus the 0.6 s particle life make 1.1 s,
// so a lifetime below that would cut the last particles off; the bomb blast passes 1.2.
void RegisterBurst(const char* name, const glm::vec4& color, const int count, const float speed, const float lifetime) {
    Engine::Templates::Register(name, [color, count, speed, lifetime](Engine::GameObject& root) {
        Engine::ParticleSystem& burst = root.AddComponent<Engine::ParticleSystem>();
        burst.duration = 0.5f;
        burst.looping = false;
        burst.startLifetime = 0.6f;
        burst.startSpeed = speed;
        // Half the base speed: the bomb's 7 gives a random part of 3.5.
        burst.startSpeedRandom = speed * 0.5f;
        burst.startSize = 0.35f;
        burst.startColor = color;
        burst.startColorB = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
        burst.randomBetweenColors = true;
        burst.endSizeMultiplier = 0.3f;
        burst.endAlphaMultiplier = 0.0f;
        burst.bursts = {Engine::ParticleBurst{0.0f, count, 1, 0.1f}};
        root.AddComponent<SelfDestruct>().lifetime = lifetime;
    });
}

// A glowing ball with sparks behind it.
void RegisterTrail(const char* name, const glm::vec4& color) {
    // The mesh and the material are made once, at registration, and shared by every trail built
    // from this template.
    const Engine::MeshPtr ball = Engine::ProceduralMesh::Sphere(0.22f, 12, 8);
    const Engine::MaterialPtr glow = Engine::Material::CreateUnlit(color);
    Engine::Templates::Register(name, [ball, glow, color](Engine::GameObject& root) {
        root.AddComponent<Engine::MeshFilter>().SetSharedMesh(ball);
        root.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(glow);
        Engine::ParticleSystem& sparks = root.AddComponent<Engine::ParticleSystem>();
        // The sparks loop and the template has no timer of its own: the trail ends through its
        // missile view's life timer or through the routine that launched it.
        sparks.looping = true;
        sparks.rateOverTime = 40.0f;
        sparks.startLifetime = 0.3f;
        sparks.startSpeed = 0.4f;
        sparks.startSize = 0.14f;
        sparks.startColor = color;
        sparks.endAlphaMultiplier = 0.0f;
        root.AddComponent<ColorbombMissileView>();
    });
}

void RegisterFeverOverlay() {
    Engine::Templates::Register(FeverOverlay, [](Engine::GameObject& root) {
        // The template's root becomes the canvas; a tint stretched over it.
        Engine::GameObject& canvasObject = Engine::UI::CreateUiObject("FeverCanvas", nullptr);
        // The canvas is a child object of the template's root, so removing the root takes the
        // overlay with it.
        canvasObject.transform().SetParent(&root.transform(), false);
        Engine::UI::Canvas& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
        canvas.SetSortingOrder(9);
        Engine::GameObject& tint = Engine::UI::CreateUiObject("FeverTint", &canvas.rectTransform());
        Engine::UI::Stretch(*Engine::UI::GetRectTransform(tint));
        Engine::UI::Image& image = tint.AddComponent<Engine::UI::Image>();
        image.SetColor(Engine::UI::Color(1.0f, 0.45f, 0.1f, 0.2f));
        // The tint covers the whole canvas; as a raycast target it would catch the taps meant for
        // the pieces.
        image.SetRaycastTarget(false);
    });
}

}  // namespace

// Both the registration and the collection built in RegisterAll take their names from here, which
// keeps the two in step.
std::string PieceTemplateName(const Tag tag) { return "Piece/" + TagName(tag); }

// The caller's collection is copied, not changed; its basic kinds carry over and the booster kinds
// are set on the copy.
PieceModelCollectionPtr RegisterAll(const PieceModelCollection& pieces) {
    const Materials materials{Engine::Material::CreateOutline(glm::vec4(1.0f, 0.97f, 0.55f, 1.0f), 0.07f),
                              Engine::Material::CreateOutline(glm::vec4(1.0f, 0.2f, 0.15f, 1.0f), 0.09f)};
    // A mask has one bit per layer: layer 3, say, would give 1 << 3 = 8. The blast then finds only
    // colliders on the layer that RegisterBooster gives its objects.
    const auto bombMask = static_cast<std::int32_t>(1u << PieceTemplates::PiecesLayer);
    RegisterBooster<BombBoosterView>(Tag::Bomb, materials, [bombMask](BombBoosterView& bomb) {
        bomb.junkRadius = 2.2f;
        bomb.forceRadius = 4.0f;
        bomb.forceMultiplier = 9.0f;
        bomb.layerMask = bombMask;
        bomb.vfxTrigger = BombBlastVfx;
    });
    struct ColourBomb {
        Tag tag;
        std::int32_t targets;
        bool explosion;
        const char* sound;
    };
    // The three sizes share one view class. A target count of 0 means every targetable piece of
    // the chosen kind, while 6 and 3 are upper limits. The explosion flag selects ExplosionRoutine
    // in place of TimelineRoutine, and with it the shorter wait before the trails leave.
    for (const ColourBomb& size : {ColourBomb{Tag::ColorBomb, 0, true, "ColorBomb_Explode"},
                                   ColourBomb{Tag::MidColorBomb, 6, false, "MidColorBomb_Explode"},
                                   ColourBomb{Tag::MiniColorBomb, 3, false, "MiniColorBomb_Explode"}}) {
        RegisterBooster<ColorbombBoosterView>(size.tag, materials, [size](ColorbombBoosterView& bomb) {
            bomb.maxTargetAmount = size.targets;
            bomb.spawnVfx = size.explosion;
            bomb.delayTrail = size.explosion ? 0.6f : 1.0f;
            bomb.vfxSpawn = ColorbombSpawnVfx;
            bomb.vfxTrail = TrailVfx;
            bomb.explodeSfx = size.sound;
        });
    }
    RegisterBooster<FreezeTimeBoosterView>(Tag::TimeFreeze, materials, [](FreezeTimeBoosterView& freeze) {
        freeze.freezeTime = 5.0f;
    });
    RegisterBooster<HunterBoosterView>(Tag::Hunter, materials, [](HunterBoosterView& hunter) {
        hunter.hunterTime = 6.0f;
        hunter.hunterTargetCount = 3;
    });
    RegisterBooster<FeverBoosterView>(Tag::Fever, materials, [](FeverBoosterView& fever) {
        fever.feverTime = 6.0f;
        fever.feverMatchSize = 3;
        fever.feverVfx = FeverBoosterView::Vfx{FeverTrailVfx, 0.4f, 0.2f};
        fever.overlayTemplate = FeverOverlay;
    });
    RegisterBurst(BombBlastVfx, glm::vec4(1.0f, 0.55f, 0.15f, 1.0f), 48, 7.0f, 1.2f);
    // This effect loops and has no SelfDestruct, unlike the bursts: ExplosionRoutine holds it and
    // destroys it at the end.
    Engine::Templates::Register(ColorbombSpawnVfx, [](Engine::GameObject& root) {
        Engine::ParticleSystem& burst = root.AddComponent<Engine::ParticleSystem>();
        burst.looping = true;
        burst.rateOverTime = 60.0f;
        burst.startLifetime = 0.5f;
        burst.startSpeed = 3.0f;
        burst.startSize = 0.3f;
        burst.startColor = glm::vec4(0.6f, 0.35f, 1.0f, 1.0f);
        burst.startColorB = glm::vec4(0.3f, 0.9f, 1.0f, 1.0f);
        burst.randomBetweenColors = true;
        burst.endAlphaMultiplier = 0.0f;
        // ExplosionRoutine looks for a director on the spawned effect to set its timeline speed.
        root.AddComponent<Engine::PlayableDirector>();
    });
    RegisterTrail(TrailVfx, glm::vec4(0.75f, 0.5f, 1.0f, 1.0f));
    RegisterTrail(FeverTrailVfx, glm::vec4(1.0f, 0.6f, 0.2f, 1.0f));
    RegisterFeverOverlay();

    auto collection = std::make_shared<PieceModelCollection>(pieces);
    // Relies on the booster tags being consecutive from TilesGroup::BOOSTER. The loop only writes
    // names, so a kind added to this range also needs a RegisterBooster call above.
    for (int i = 0; i < BoosterKindCount; ++i) {
        const Tag tag = static_cast<Tag>(TilesGroup::BOOSTER + i);
        collection->Pieces.Set(tag, PieceTemplateName(tag));
    }
    return collection;
}

}  // namespace Pemble::Tiles::BoosterTemplates
