/*
 * Produces pseudo-random numbers from a state of 16 words and seeds the engine's generator along
 * with it. The number methods draw through WellRng512, which calls Step. The same seed and the
 * same calls give the same sequence, so an added or dropped draw shifts what follows.
 */
#include "Pemble/Shared/Services/Rng.hpp"

#include <cstdlib>

#include "Engine/Random.hpp"
#include "Runtime/DateTime.hpp"

namespace Pemble::Shared {

void Rng::Initialize(int seed) {
    // Zero stands for no chosen seed and selects the clock.
    if (seed != 0) {
        Engine::Random::InitState(seed);
        SetSeed(static_cast<std::uint32_t>(seed));
        return;
    }
    // The low 32 bits of the local time in ticks; the engine's generator reports the seed
    // it was given, so both generators share it.
    const auto ticks = static_cast<std::uint64_t>(Runtime::DateTime::Now().Ticks());
    const auto clockSeed = static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu);
    Engine::Random::InitState(static_cast<int>(clockSeed));
    SetSeed(clockSeed);
}

void Rng::SetSeed(std::uint32_t seed) noexcept {
    initSeed_ = seed;
    index_ = 0;
    seq_ = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        // The shifted term differs for each word (0, 4, 16, 48 and so on), so the state cannot be
        // all zeros, from which Step would produce nothing but zeros.
        state_[i] = seed ^ (i << (i + 1)) ^ 0x7AB5BAB5u;
    }
}

void Rng::Step() noexcept {
    std::uint32_t a = state_[index_];
    std::uint32_t c = state_[(index_ + 13) & 15];
    const std::uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state_[(index_ + 9) & 15];
    c ^= c >> 11;
    a = b ^ c;
    state_[index_] = a;
    const std::uint32_t d = a ^ ((a << 5) & 0xDA442D20u);
    // Adding 15 modulo 16 steps back by one: 0 goes to 15, and 15 to 14.
    index_ = (index_ + 15) & 15;
    a = state_[index_];
    state_[index_] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    ++seq_;
}

std::uint32_t Rng::WellRng512(std::uint32_t num) noexcept {
    for (std::uint32_t i = 0; i < num; ++i) {
        Step();
    }
    return state_[index_];
}

float Rng::NextFloat() noexcept {
    const std::uint32_t x = WellRng512(1);
    // Scales 32 bits down to 0 to 1. The largest draws round up when converted to float, so 1
    // itself can occur.
    return static_cast<float>(x) * 2.3283064e-10f;
}

float Rng::Range(float from, float to) noexcept {
    const float span = to - from;
    const float scaled = span * NextFloat();
    return scaled + from;
}

int Rng::Range(int from, int to) noexcept {
    // Drawn before the test for equal bounds, so an empty range uses up a number as well.
    const std::uint32_t x = WellRng512(1);
    if (from == to) {
        return from;
    }
    const int lo = from < to ? from : to;
    // The difference in 32-bit wrapping arithmetic, then its magnitude.
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
    const auto span = static_cast<std::uint32_t>(std::llabs(static_cast<long long>(diff)));
    // The upper bound is left out, and the bounds may come in either order: 3 and 8, or 8 and 3,
    // give a span of 5, offsets 0 to 4 and results 3 to 7. Equal bounds have returned above, so
    // span is not zero.
    const std::uint32_t offset = (x & 0x7FFFFFFFu) % span;
    return static_cast<int>(static_cast<std::uint32_t>(lo) + offset);
}

std::uint32_t Rng::NewSeed() noexcept { return static_cast<std::uint32_t>(Range(0, 0x7FFFFFFF)); }

std::uint32_t Rng::HashSeedState() noexcept {
    std::uint32_t hash = (initSeed_ + seq_ + 2) ^ (index_ + 1);
    for (const std::uint32_t word : state_) {
        hash += word;
    }
    return hash;
}

void Rng::ResetForTests() noexcept {
    state_.fill(0);
    index_ = 0;
    seq_ = 0;
    initSeed_ = 0;
}

}  // namespace Pemble::Shared
