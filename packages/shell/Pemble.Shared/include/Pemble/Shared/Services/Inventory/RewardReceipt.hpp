#pragma once
// A reward paid into the inventory, remembered in the same write as the balance it
// raised: the reward's name ("LevelWin") and the id it was paid for (a level index).
// Only the last id per name is kept, which is all a once-per-id rule needs while ids are
// paid in order.
#include <cstdint>
#include <string>

namespace Pemble::Shared {

struct RewardReceipt {
    std::string reward;
    std::int64_t id = 0;
};

}  // namespace Pemble::Shared
