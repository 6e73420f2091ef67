/*
 * Draws random numbers, points and rotations from one shared four-word xorshift state. All draws
 * go through Next(), so the same seed and the same order of calls repeat the same sequence. Saving
 * state() and passing it to SetState() later replays the draws from that point.
 */
#include "Engine/Random.hpp"

#include <glm/gtc/constants.hpp>

#include <chrono>
#include <cmath>

namespace Engine {

namespace {

Random::State Seeded(std::uint32_t seed) {
    // Spreads the seed over the four words (the classic MT-style initialisation step).
    Random::State s{};
    s.s0 = seed;
    // The + 1 keeps the state from being all zero, where Next() would return 0 forever: seed 0
    // gives 0, 1, 1812433254 and so on.
    s.s1 = s.s0 * 1812433253u + 1u;
    s.s2 = s.s1 * 1812433253u + 1u;
    s.s3 = s.s2 * 1812433253u + 1u;
    return s;
}

Random::State& Current() {
    static Random::State state =
        Seeded(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return state;
}

std::uint32_t Next() {
    Random::State& s = Current();
    std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

}  // namespace

void Random::InitState(int seed) { Current() = Seeded(static_cast<std::uint32_t>(seed)); }
Random::State Random::state() { return Current(); }
void Random::SetState(const State& state) { Current() = state; }

float Random::value() {
    // 23 bits over [0, 2^23 - 1] mapped to [0, 1] with both ends reachable.
    return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    // A span of 0 would make the modulo below divide by zero; no number is drawn in this case.
    if (min == max) {
        return min;
    }
    // Spans computed unsigned: max - min may not fit an int.
    const bool ascending = min < max;
    const std::uint32_t low = static_cast<std::uint32_t>(ascending ? min : max);
    const std::uint32_t span = static_cast<std::uint32_t>(ascending ? max : min) - low;
    // max is left out in both directions: Range(0, 3) gives 0 to 2, Range(3, 0) gives 3 down to 1.
    const std::uint32_t offset = Next() % span;
    return ascending ? static_cast<int>(low + offset) : static_cast<int>(static_cast<std::uint32_t>(min) - offset);
}

Vector3 Random::onUnitSphere() {
    // Equal steps in z cut equal areas from a sphere, so a uniform z and angle spread the points
    // evenly.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Volume grows with the cube of the radius, so the cube root evens it out: 0.125 becomes radius
// 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    const float angle = Range(0.0f, glm::two_pi<float>());
    // Area grows with the square of the radius, hence the root: 0.25 becomes radius 0.5.
    const float r = std::sqrt(value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion Random::rotationUniform() {
    // Shoemake's uniform random rotation.
    const float u1 = value();
    const float u2 = Range(0.0f, glm::two_pi<float>());
    const float u3 = Range(0.0f, glm::two_pi<float>());
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quaternion(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

Quaternion Random::rotation() { return rotationUniform(); }

}  // namespace Engine
