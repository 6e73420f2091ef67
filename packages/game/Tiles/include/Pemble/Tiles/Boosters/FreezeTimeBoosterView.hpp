#pragma once
// FreezeTimeBoosterView: fired, it stops the level timer for `freezeTime` seconds (the
// game system shows the ice overlay and plays the freeze sound) and is gone at once.
#include "Pemble/Tiles/Boosters/BoosterView.hpp"

namespace Pemble::Tiles {

class FreezeTimeBoosterView : public BoosterView {
public:
    float freezeTime = 2.5f;

protected:
    void Fire() override;
};

}  // namespace Pemble::Tiles
