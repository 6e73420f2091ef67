#pragma once
#include "Vesk/Shared/Common/Utilities/SystemRandom.hpp"

namespace Vesk::Shared::Common {

class RandomExtensions {
public:
    // True when the generator's next fraction in [0, 1) is at least 0.5.
    template <typename Random>
    static bool NextBoolean(Random& random) {
        return random.NextDouble() >= 0.5;
    }
};

}  // namespace Vesk::Shared::Common
