/*
 * Sets off a blast around the booster: free pieces near the centre that no goal needs are
 * destroyed, other pieces in reach are pushed away, and boosters in reach are fired too. Fire
 * gathers its hits once and then works through them, so a chained booster starts in the middle of
 * that loop and may change the state of pieces still waiting in it. Push turns distance into an
 * impulse. The booster itself leaves the game system first and the scene last.
 */
#include "Pemble/Tiles/Boosters/BombBoosterView.hpp"

#include <array>

#include <glm/geometric.hpp>

#include "Engine/Collider.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"

namespace Pemble::Tiles {

namespace {

// An offset this short has no direction.
constexpr float MinDirectionLength = 1e-5f;

PieceView* ViewOf(Engine::Collider* collider) {
    if (collider == nullptr || !collider->IsAlive()) {
        return nullptr;
    }
    PieceView* const view = collider->gameObject().GetComponent<PieceView>();
    return view != nullptr && view->IsAlive() ? view : nullptr;
}

}  // namespace

void BombBoosterView::Fire() {
    FreezeInPlace();
    GameSystem* const game = GetGameSystem();
    Engine::Rigidbody* const body = rigidbody();
    const Engine::Vector3 centre = body != nullptr ? body->position() : transform().position();

    // The buffer bounds the blast: at most OverlapBufferSize colliders are handled.
    std::array<Engine::Collider*, OverlapBufferSize> hits{};
    const int count = Engine::Physics::OverlapSphereNonAlloc(centre, forceRadius, hits, layerMask);
    // Handles, so a piece destroyed by a chained blast further down reads as gone.
    std::array<Engine::Ref<PieceView>, OverlapBufferSize> found{};
    for (int i = 0; i < count; ++i) {
        found[static_cast<std::size_t>(i)] = ViewOf(hits[static_cast<std::size_t>(i)]);
    }

    removed_ = 0;
    for (int i = 0; i < count; ++i) {
        PieceView* const piece = found[static_cast<std::size_t>(i)].Get();
        // A chained bomb may have taken a piece out of play while its handle still resolves, so
        // the mark is tested as well as the handle.
        if (piece == nullptr || piece == this || piece->ActorId() == ActorId() || piece->IsOutOfPlay()) {
            continue;
        }
        if (IsBooster(piece->GetTag())) {
            if (auto* const booster = dynamic_cast<ISelectableView*>(piece)) {
                booster->OnCollect();  // the chain: it goes off before the rest of this blast
            }
            continue;
        }
        Engine::Rigidbody* const pieceBody = piece->rigidbody();
        if (pieceBody == nullptr) {
            continue;
        }
        const bool isGoal = game != nullptr && game->GetGoalKeeper().CheckGoalByTag(piece->GetTag());
        // A maxTargetAmount of 0 means no limit. The count belongs to this bomb, so removals by a
        // chained bomb do not use it up.
        const bool underLimit = maxTargetAmount == 0 || removed_ < maxTargetAmount;
        const bool claimed = game != nullptr && !game->IsTargetablePiece(piece->ActorId());
        const bool inJunkReach = glm::distance(centre, pieceBody->position()) <= junkRadius;
        // With junkRadius 2.2 and forceRadius 4, a free piece that is no goal is destroyed at
        // distance 2 and pushed at distance 3. Goal pieces, claimed pieces and those over the
        // limit are pushed at either distance.
        if (!isGoal && underLimit && !claimed && inJunkReach && game != nullptr) {
            game->Remove(*piece);
            game->CheckBoardForRemainders();
            piece->OnRemove();
            ++removed_;
            continue;  // destroyed: a push would move nothing
        }
        Push(*piece, centre);
    }

    TriggerNumbered(ToInt(Vaula::Common::VaulaEventsEnums::Bomb_Blast));
    if (!vfxTrigger.empty()) {
        Engine::Instantiate(vfxTrigger, transform().position(), Engine::Math::Identity());
    }
    if (game != nullptr) {
        game->Remove(*this);
    }
    OnRemove();
}

void BombBoosterView::Push(PieceView& piece, const Engine::Vector3& centre) const {
    Engine::Rigidbody* const pieceBody = piece.rigidbody();
    if (pieceBody == nullptr) {
        return;
    }
    const Engine::Vector3 offset = piece.transform().position() - centre;
    // Upward as well, so a piece at the very centre still flies up.
    const Engine::Vector3 lifted = offset + Engine::Vector3(0.0f, 1.0f, 0.0f);
    const float length = glm::length(lifted);
    const Engine::Vector3 direction = length > MinDirectionLength ? lifted / length : Engine::Vector3(0.0f);
    // 1 at the centre and 0 at the radius: with forceRadius 4, an offset of length 1 gives 0.75.
    // The overlap tests colliders, so a piece's origin can lie beyond the radius and the curve is
    // then evaluated below 0.
    const float closeness = forceRadius > 0.0f ? 1.0f - glm::length(offset) / forceRadius : 0.0f;
    const float strength = forceCurve.Evaluate(closeness) * forceMultiplier;
    pieceBody->AddForce(direction * strength, Engine::ForceMode::Impulse);
}

}  // namespace Pemble::Tiles
