#pragma once
// The process-wide seedable generator (16-word WELL512 recurrence) whose seed the game
// reports in its tracking events. Main thread only.
#include <array>
#include <cstdint>

namespace Pemble::Shared {

class Rng {
public:
    // Seeds the engine's random generator and this one; 0 seeds both from the clock.
    static void Initialize(int seed);

    static std::uint32_t Seed() noexcept { return initSeed_; }
    static void SetSeed(std::uint32_t seed) noexcept;

    // A fresh seed in [0, 2^31 - 2].
    static std::uint32_t NewSeed() noexcept;

    // One step, scaled into [0, 1].
    static float NextFloat() noexcept;

    // Either order of bounds works. The integer range excludes the larger bound and
    // always takes a step, even when the bounds are equal.
    static float Range(float from, float to) noexcept;
    static int Range(int from, int to) noexcept;

    // Takes num steps and returns the word written by the last one (num 0: no step).
    static std::uint32_t WellRng512(std::uint32_t num = 1) noexcept;

    // Tells apart generators seeded alike but advanced differently.
    static std::uint32_t HashSeedState() noexcept;

    // Steps taken since the last seeding.
    static std::uint32_t StepCount() noexcept { return seq_; }
    static const std::array<std::uint32_t, 16>& State() noexcept { return state_; }

    // Back to the zeroed state of a process that never seeded.
    static void ResetForTests() noexcept;

private:
    static void Step() noexcept;

    static inline std::array<std::uint32_t, 16> state_{};
    static inline std::uint32_t index_ = 0;
    static inline std::uint32_t seq_ = 0;
    static inline std::uint32_t initSeed_ = 0;
};

}  // namespace Pemble::Shared
