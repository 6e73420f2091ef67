#pragma once
// KillZone: a trigger volume below the play area. A piece that falls into it counts as
// collected (goal counter and goal), is taken out of play and destroyed without effect;
// the tray then checks for a shorter run of that kind. Anything that is no piece, or a
// piece already out of play, is ignored.
#include "Engine/Behaviour.hpp"
#include "Engine/Collider.hpp"

namespace Pemble::Tiles {

class KillZone : public Engine::Behaviour {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Pemble::Tiles
