/*
 * Supplies random numbers from an engine seeded once per object, plus one instance shared by the
 * list helpers.
 */
#include "Vesk/Shared/Common/Utilities/SystemRandom.hpp"

#include "Vesk/Shared/Common/Utilities/ListExtensions.hpp"

namespace Vesk::Shared::Common {

SystemRandom::SystemRandom() : engine_(std::random_device{}()) {}

int SystemRandom::Next(int maxExclusive) {
    // Zero and negative limits also give 0, which keeps the distribution's bounds ordered; 6 gives
    // 0 to 5.
    if (maxExclusive <= 1) {
        return 0;
    }
    return std::uniform_int_distribution<int>(0, maxExclusive - 1)(engine_);
}

double SystemRandom::NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

SystemRandom& ListExtensions::SharedRandom() {
    static SystemRandom random;
    return random;
}

}  // namespace Vesk::Shared::Common
