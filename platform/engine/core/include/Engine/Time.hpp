#pragma once
// Frame time as the engine loop sets it. Game time (time, deltaTime) is scaled by
// timeScale and each frame's step is clamped to maximumDeltaTime; unscaled values are
// the raw frame deltas. Inside FixedUpdate, deltaTime reads fixedDeltaTime.
namespace Engine {

class Time {
public:
    static float deltaTime() noexcept;
    static float unscaledDeltaTime() noexcept;
    static float smoothDeltaTime() noexcept;
    static float fixedDeltaTime() noexcept;
    static void SetFixedDeltaTime(float seconds);
    static float fixedUnscaledDeltaTime() noexcept;
    static float maximumDeltaTime() noexcept;
    static void SetMaximumDeltaTime(float seconds);

    // Game time at the start of this frame (seconds since start-up, scaled).
    static float time() noexcept;
    static double timeAsDouble() noexcept;
    static float unscaledTime() noexcept;
    static double unscaledTimeAsDouble() noexcept;
    // Game time of the current (or last) fixed step.
    static float fixedTime() noexcept;
    static float fixedUnscaledTime() noexcept;
    // Real seconds since start-up; in stepped runs, the sum of the frame deltas.
    static float realtimeSinceStartup() noexcept;
    static double realtimeSinceStartupAsDouble() noexcept;
    static float timeSinceLevelLoad() noexcept;

    // Frames started since start-up; the first frame is 1.
    static int frameCount() noexcept;

    static float timeScale() noexcept;
    // Negative scales throw ArgumentOutOfRangeException.
    static void SetTimeScale(float scale);

    // -1 (the default) runs as fast as the loop can; only the real-time loop waits for it.
    static int targetFrameRate() noexcept;
    static void SetTargetFrameRate(int framesPerSecond) noexcept;

    static bool inFixedTimeStep() noexcept;
};

}  // namespace Engine
