/*
 * Two boosters that act as soon as they are fired: each starts its effect in the game system,
 * takes itself out of the game and removes its view.
 */
#include "Pemble/Tiles/Boosters/FreezeTimeBoosterView.hpp"
#include "Pemble/Tiles/Boosters/HunterBoosterView.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"

namespace Pemble::Tiles {

void FreezeTimeBoosterView::Fire() {
    if (GameSystem* const game = GetGameSystem()) {
        game->FreezeTime(freezeTime);
        game->Remove(*this);
    }
    OnRemove();
}

void HunterBoosterView::Fire() {
    if (GameSystem* const game = GetGameSystem()) {
        game->ActivateHunter(hunterTime, hunterTargetCount);
        game->Remove(*this);
    }
    OnRemove();
}

}  // namespace Pemble::Tiles
