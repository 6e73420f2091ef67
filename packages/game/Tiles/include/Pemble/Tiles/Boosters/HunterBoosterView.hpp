#pragma once
// HunterBoosterView: fired, it starts the hunt for `hunterTime` seconds: the game system
// marks `hunterTargetCount` pieces of one kind with the hunter outline, and the touch
// reaches them through the pile. The booster is gone at once.
#include <cstdint>

#include "Pemble/Tiles/Boosters/BoosterView.hpp"

namespace Pemble::Tiles {

class HunterBoosterView : public BoosterView {
public:
    float hunterTime = 5.0f;
    std::int32_t hunterTargetCount = 3;

protected:
    void Fire() override;
};

}  // namespace Pemble::Tiles
