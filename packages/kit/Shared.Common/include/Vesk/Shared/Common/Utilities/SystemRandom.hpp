#pragma once
// The kit's pseudo-random generator: uniform integers and fractions. The helpers
// that draw numbers take any generator with these two operations, so callers and
// tests can pass their own.
#include <cstdint>
#include <random>

namespace Vesk::Shared::Common {

class SystemRandom {
public:
    // Seeded differently on every run.
    SystemRandom();
    explicit SystemRandom(std::uint32_t seed) : engine_(seed) {}

    // A uniform integer in [0, maxExclusive); 0 when maxExclusive is below 1.
    int Next(int maxExclusive);
    // A uniform fraction in [0, 1).
    double NextDouble();

private:
    std::mt19937 engine_;
};

}  // namespace Vesk::Shared::Common
