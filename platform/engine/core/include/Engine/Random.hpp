#pragma once
// The engine's seedable random numbers (xorshift128), shared by all callers.
#include <cstdint>

#include "Engine/Math.hpp"

namespace Engine {

class Random {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        bool operator==(const State&) const = default;
    };

    static void InitState(int seed);
    static State state();
    static void SetState(const State& state);

    // In [0, 1], both ends included.
    static float value();
    // In [min, max], both ends included (min and max may come in either order).
    static float Range(float min, float max);
    // In [min, max): max excluded; min when min == max.
    static int Range(int min, int max);

    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
    static Quaternion rotationUniform();
};

}  // namespace Engine
