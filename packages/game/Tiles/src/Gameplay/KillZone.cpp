/*
 * Takes a piece that enters the trigger out of the level: it is credited to the goals, removed
 * from the game system and destroyed, and the board rechecks its matches.
 */
#include "Pemble/Tiles/Gameplay/KillZone.hpp"

#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"

namespace Pemble::Tiles {

void KillZone::OnTriggerEnter(Engine::Collider& other) {
    PieceView* const view = other.gameObject().GetComponent<PieceView>();
    if (view == nullptr || view->IsOutOfPlay()) {
        return;
    }
    // Kind and id are read before the removal and Destroy, since the log line needs them
    // afterwards.
    const Tag kind = view->GetTag();
    const std::int32_t id = view->ActorId();
    if (GameSystem* const gameSystem = view->GetGameSystem()) {
        gameSystem->AddToGoal(kind);
        gameSystem->Remove(*view);
        if (Board* const board = gameSystem->GetBoard()) {
            board->CheckMatches();
        }
    }
    Engine::Destroy(view->gameObject());
    Engine::Debug::LogWarningFormat("Kill zone destroyed {0} {1}", TagName(kind), id);
}

}  // namespace Pemble::Tiles
