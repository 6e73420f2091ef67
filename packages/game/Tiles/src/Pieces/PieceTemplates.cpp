/*
 * Registers the templates that pieces, their models and their burst effects are built from.
 * RegisterAll makes one model template per basic and booster kind, one piece template shared by
 * the basic kinds, and two particle effects, then returns the table from basic kind to piece
 * template. The registered functions run later, when an object is built, so they capture what they
 * need by value or shared pointer. Effects carry SelfDestruct, which removes their object after
 * its lifetime.
 */
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"

#include <memory>

#include "Engine/Animation.hpp"
#include "Engine/AnimationClip.hpp"
#include "Engine/AnimationCurve.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/MeshCollider.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Rigidbody.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Time.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"

namespace Pemble::Tiles {

void SelfDestruct::Update() {
    age_ += Engine::Time::deltaTime();
    // Age is summed from frame times, so the object goes on the first frame at or past its
    // lifetime, not at the exact moment.
    if (age_ >= lifetime) {
        Engine::Destroy(gameObject());
    }
}

namespace PieceTemplates {

namespace {

std::shared_ptr<Engine::AnimationClip> LandBounceClip() {
    auto clip = std::make_shared<Engine::AnimationClip>(LandClip);
    clip->wrapMode = Engine::WrapMode::Once;
    // The scale rises from 1 to 1.18 at 0.08 seconds and is back at 1 by 0.2, so the piece ends at
    // its starting size. One curve serves the three axes, which keeps its proportions.
    const Engine::AnimationCurve bounce(std::vector<Engine::Keyframe>{
        {0.0f, 1.0f, 0.0f, 0.0f}, {0.08f, 1.18f, 0.0f, 0.0f}, {0.2f, 1.0f, 0.0f, 0.0f}});
    clip->SetScaleCurves("", bounce, bounce, bounce);
    return clip;
}

void RegisterModel(const Tag tag, const std::shared_ptr<Engine::AnimationClip>& clip) {
    // Fetched once at registration and captured below, so models of a tag share one mesh and
    // material, and those outlive a reset of the looks cache.
    const Engine::MeshPtr mesh = PieceLooks::MeshOf(tag);
    const Engine::MaterialPtr material = PieceLooks::MaterialOf(tag);
    Engine::Templates::Register(ModelTemplateName(tag), [mesh, material, clip](Engine::GameObject& root) {
        root.AddComponent<Engine::MeshFilter>().SetSharedMesh(mesh);
        root.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(material);
        Engine::Animation& animation = root.AddComponent<Engine::Animation>();
        // Having the clip assigned would otherwise let the bounce play as soon as the model
        // appears.
        animation.playAutomatically = false;
        animation.AddClip(clip, LandClip);
        animation.clip = clip;
    });
}

void RegisterEffect(const char* name, const glm::vec4& color, const int count, const float speed) {
    Engine::Templates::Register(name, [color, count, speed](Engine::GameObject& root) {
        Engine::ParticleSystem& burst = root.AddComponent<Engine::ParticleSystem>();
        burst.duration = 0.4f;
        burst.looping = false;
        burst.startLifetime = 0.45f;
        burst.startSpeed = speed;
        // The random part scales with the speed: 3.0 gives 1.2 and 4.5 gives 1.8.
        burst.startSpeedRandom = speed * 0.4f;
        burst.startSize = 0.22f;
        burst.startColor = color;
        burst.startColorB = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
        burst.randomBetweenColors = true;
        burst.endSizeMultiplier = 0.2f;
        burst.endAlphaMultiplier = 0.0f;
        burst.gravityModifier = 0.4f;
        burst.bursts = {Engine::ParticleBurst{0.0f, count, 1, 0.1f}};
        // The particles are emitted at the start and live 0.45 seconds, so one second leaves time
        // for them to fade before the object is destroyed.
        root.AddComponent<SelfDestruct>().lifetime = 1.0f;
    });
}

}  // namespace

std::string ModelTemplateName(const Tag tag) { return "Model/" + TagName(tag); }

PieceModelCollectionPtr RegisterAll() {
    const std::shared_ptr<Engine::AnimationClip> clip = LandBounceClip();
    auto collection = std::make_shared<PieceModelCollection>();
    // Held by shared pointer because the piece template below keeps using the table after this
    // function has returned.
    auto meshTemplates = std::make_shared<TagTable<std::string>>();
    for (int i = 0; i < BasicKindCount; ++i) {
        const Tag tag = BasicKind(i);
        RegisterModel(tag, clip);
        meshTemplates->Add(tag, ModelTemplateName(tag));
        // Basic kinds share a single piece template; the model table is what lets a view find the
        // model of its own kind.
        collection->Pieces.Add(tag, BasicPiece);
    }
    // Booster models too: their views come with the boosters, their looks are here.
    for (int i = 0; i < BoosterKindCount; ++i) {
        const Tag tag = static_cast<Tag>(TilesGroup::BOOSTER + i);
        RegisterModel(tag, clip);
        // Boosters go into the model table but not into the returned collection, so looking one up
        // there finds no piece template.
        meshTemplates->Add(tag, ModelTemplateName(tag));
    }
    // The outline materials are created once and shared by the pieces, so changing one at run time
    // would change it on every piece using it.
    const Engine::MaterialPtr outline = Engine::Material::CreateOutline(glm::vec4(1.0f, 0.97f, 0.55f, 1.0f), 0.07f);
    const Engine::MaterialPtr hunterOutline = Engine::Material::CreateOutline(glm::vec4(1.0f, 0.2f, 0.15f, 1.0f), 0.09f);
    Engine::Templates::Register(BasicPiece, [meshTemplates, outline, hunterOutline](Engine::GameObject& root) {
        root.SetLayer(PiecesLayer);
        Engine::Rigidbody& body = root.AddComponent<Engine::Rigidbody>();
        body.SetMass(1.0f);
        body.SetAngularDrag(0.3f);
        root.AddComponent<Engine::MeshCollider>().SetConvex(true);
        BasicPieceView& view = root.AddComponent<BasicPieceView>();
        // The view receives its own copy of the table, so changes to one view's table do not reach
        // the others.
        view.meshTemplates = *meshTemplates;
        view.outlineMaterial = outline;
        view.hunterOutlineMaterial = hunterOutline;
        view.vfxDeathPile = DeathPileVfx;
        view.vfxDeathBoard = DeathBoardVfx;
    });
    RegisterEffect(DeathPileVfx, glm::vec4(1.0f, 0.85f, 0.4f, 1.0f), 14, 3.0f);
    RegisterEffect(DeathBoardVfx, glm::vec4(1.0f, 1.0f, 0.7f, 1.0f), 24, 4.5f);
    return collection;
}

}  // namespace PieceTemplates

}  // namespace Pemble::Tiles
