/*
 * Picks one kind of piece, claims some or all of its targetable pieces, sends a trail to each and
 * then takes them out of play. StartColorbomb does the choosing and claiming at once; the rest
 * runs in one of two coroutines, which differ in their opening effect and share LaunchTrails,
 * TakeTargets, DestroyTrails and Finish. Targets, trails and effects are held as Refs across the
 * waits, since other code may destroy them meanwhile.
 */
#include "Pemble/Tiles/Boosters/ColorbombBoosterView.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/PlayableDirector.hpp"
#include "Engine/Random.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/View/MissileView.hpp"

namespace Pemble::Tiles {

namespace {

// Where the explosion effect sends its trails from, relative to the effect.
const Engine::Vector3 ExplosionTrailOffset(0.0f, 3.0f, 3.0f);
// The spawned effect's timeline runs faster than authored.
constexpr double ExplosionTimelineSpeed = 1.5;

}  // namespace

// The routine is stopped before the object goes, so it cannot resume on a destroyed booster.
void ColorbombBoosterView::OnRemove() {
    StopCoroutine(corDestroy_);
    BoosterView::OnRemove();
}

void ColorbombBoosterView::Fire() {
    FreezeInPlace();
    StartColorbomb();
}

// Prefers kinds that are no goal, and among them the one with the most targetable pieces. Counts
// of 4, 7 and 7 pick the second kind, since a tie keeps the earlier one. Only when every kind
// present is a goal is one drawn at random; with no pieces the result is Tag::None.
Tag ColorbombBoosterView::ChooseTag() const {
    const GameSystem* const game = GetGameSystem();
    if (game == nullptr) {
        return Tag::None;
    }
    const std::vector<std::int32_t> tags = game->GetPieceTags();
    std::vector<std::int32_t> nonGoals;
    std::vector<std::int32_t> goals;
    for (const std::int32_t tag : tags) {
        (game->GetGoalKeeper().CheckGoalByTag(static_cast<Tag>(tag)) ? goals : nonGoals).push_back(tag);
    }
    if (!nonGoals.empty()) {
        std::int32_t best = nonGoals.front();
        std::size_t bestCount = 0;
        for (const std::int32_t tag : nonGoals) {
            const std::size_t count = game->GetTargetableViewsByTag(tag, false).size();
            if (count > bestCount) {
                best = tag;
                bestCount = count;
            }
        }
        return static_cast<Tag>(best);
    }
    if (goals.empty()) {
        return Tag::None;
    }
    return static_cast<Tag>(goals[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(goals.size())))]);
}

// Draws without repeats by erasing each pick from the pool. With a limit of 6, a pool of 10 gives
// 6 targets and a pool of 2 gives both. The game system must exist here; StartColorbomb checks
// that first.
std::vector<Engine::Ref<PieceView>> ColorbombBoosterView::DrawTargets(const Tag tag) const {
    std::vector<PieceView*> pool = GetGameSystem()->GetTargetableViewsByTag(ToInt(tag), false);
    std::vector<Engine::Ref<PieceView>> targets;
    if (maxTargetAmount <= 0) {
        targets.assign(pool.begin(), pool.end());
        return targets;
    }
    const std::size_t wanted = std::min(static_cast<std::size_t>(maxTargetAmount), pool.size());
    while (targets.size() < wanted) {
        const int index = Engine::Random::Range(0, static_cast<int>(pool.size()));
        targets.emplace_back(pool[static_cast<std::size_t>(index)]);
        pool.erase(pool.begin() + index);
    }
    return targets;
}

void ColorbombBoosterView::StartColorbomb() {
    GameSystem* const game = GetGameSystem();
    const Tag tag = ChooseTag();
    if (game == nullptr || tag == Tag::None) {
        // Nothing to aim at: the booster is used up without sound or effect.
        if (game != nullptr) {
            game->Remove(*this);
        }
        OnRemove();
        return;
    }
    std::vector<Engine::Ref<PieceView>> targets = DrawTargets(tag);
    for (const Engine::Ref<PieceView>& target : targets) {
        if (auto* const selectable = dynamic_cast<ISelectableView*>(target.Get())) {
            selectable->OnSelect();
        }
        // The claim keeps other boosters off these pieces while the trails fly; a bomb's blast,
        // for one, pushes a claimed piece but does not destroy it.
        game->AddUntargetablePiece(target->ActorId());
    }
    // Paused until TakeTargets resumes it, so a path through the routine must reach that call.
    game->AddPauseStreakTimer(true);
    TriggerNamed(explodeSfx);
    // The targets are moved into the coroutine's own parameter, which lives across its waits; only
    // the chosen branch performs the move.
    corDestroy_ = StartCoroutine(spawnVfx ? ExplosionRoutine(std::move(targets)) : TimelineRoutine(std::move(targets)));
}

std::vector<Engine::Ref<Engine::GameObject>> ColorbombBoosterView::LaunchTrails(
    const std::vector<Engine::Ref<PieceView>>& targets, const Engine::Vector3& from) const {
    std::vector<Engine::Ref<Engine::GameObject>> trails;
    if (vfxTrail.empty()) {
        return trails;
    }
    for (const Engine::Ref<PieceView>& target : targets) {
        if (!target) {
            continue;  // taken by something else meanwhile
        }
        Engine::GameObject& trail = Engine::Instantiate(vfxTrail, from, Engine::Math::Identity());
        if (auto* const missile = trail.GetComponent<ColorbombMissileView>()) {
            // The flight takes a quarter of delayEffect: with a delay of 1 s the trail arrives
            // after 0.25 s and waits there until its target is taken.
            missile->SetMoveTo(target->transform().position(), delayEffect * 0.25f);
            missile->SetLifeTime(delayEffect);
        }
        trails.emplace_back(trail);
    }
    return trails;
}

void ColorbombBoosterView::TakeTargets(const std::vector<Engine::Ref<PieceView>>& targets) {
    // Fetched anew, because the game system may have gone during the wait before this call.
    GameSystem* const game = GetGameSystem();
    for (const Engine::Ref<PieceView>& held : targets) {
        PieceView* const target = held.Get();
        if (target == nullptr || game == nullptr) {
            continue;
        }
        // Read before OnRemove, which takes the piece out of the scene; the goal count below still
        // needs the tag.
        const Tag tag = target->GetTag();
        if (Board* const board = game->GetBoard()) {
            PieceView* fromTray = nullptr;
            // A target may have moved to the tray since it was claimed, so it is taken off the
            // board too. The view handed back is not needed.
            board->TryRemoveById(target->ActorId(), fromTray);
        }
        game->Remove(*target);
        target->OnRemove();
        game->AddToGoal(tag);
    }
    if (game != nullptr) {
        // Runs even if every target has vanished, so the streak timer resumes regardless.
        game->AddPauseStreakTimer(false);
        // The booster leaves the game system now, but its object stays until Finish because the
        // routine still runs on it.
        game->Remove(*this);
    }
}

void ColorbombBoosterView::DestroyTrails(std::vector<Engine::Ref<Engine::GameObject>>& trails) {
    for (auto it = trails.rbegin(); it != trails.rend(); ++it) {
        // A trail whose life timer ran out has already removed itself.
        if (*it) {
            Engine::Destroy(**it);
        }
    }
    trails.clear();
}

void ColorbombBoosterView::Finish() {
    if (GameSystem* const game = GetGameSystem()) {
        game->TriggerVoiceOverSound(GetTag());
    }
    // The routine is ending: destroy without stopping it from inside.
    BoosterView::OnRemove();
}

// The wait of delayTrail belongs to the timeline: without a director in its children, the booster
// launches its trails at once.
Engine::Routine ColorbombBoosterView::TimelineRoutine(std::vector<Engine::Ref<PieceView>> targets) {
    if (Engine::PlayableDirector* const timeline = GetComponentInChildren<Engine::PlayableDirector>()) {
        timeline->Play();
        co_yield Engine::WaitForSeconds{delayTrail};
    }
    std::vector<Engine::Ref<Engine::GameObject>> trails = LaunchTrails(targets, transform().position());
    co_yield Engine::WaitForSeconds{delayEffect};
    TakeTargets(targets);
    co_yield Engine::WaitForSeconds{waitForVfx};
    DestroyTrails(trails);
    Finish();
}

Engine::Routine ColorbombBoosterView::ExplosionRoutine(std::vector<Engine::Ref<PieceView>> targets) {
    if (Engine::MeshFilter* const model = meshFilter()) {
        // Hides only the model. The booster's own object must stay active to carry the routine.
        model->gameObject().SetActive(false);
    }
    Engine::Ref<Engine::GameObject> effect;
    // A fallback for when there is no effect, or it is gone by the time the trails leave.
    Engine::Vector3 trailStart = transform().position() + ExplosionTrailOffset;
    if (!vfxSpawn.empty()) {
        Engine::GameObject& spawned = Engine::Instantiate(vfxSpawn, transform().position(), Engine::Math::Identity());
        if (auto* const timeline = spawned.GetComponentInChildren<Engine::PlayableDirector>()) {
            timeline->SetSpeed(ExplosionTimelineSpeed);
        }
        effect = spawned;
    }
    co_yield Engine::WaitForSeconds{delayTrail};
    if (effect) {
        // Read again after the wait, since the effect may have moved.
        trailStart = effect->transform().position() + ExplosionTrailOffset;
    }
    std::vector<Engine::Ref<Engine::GameObject>> trails = LaunchTrails(targets, trailStart);
    co_yield Engine::WaitForSeconds{delayEffect};
    TakeTargets(targets);
    co_yield Engine::WaitForSeconds{waitForVfx};
    DestroyTrails(trails);
    if (effect) {
        Engine::Destroy(*effect);
    }
    Finish();
}

}  // namespace Pemble::Tiles
