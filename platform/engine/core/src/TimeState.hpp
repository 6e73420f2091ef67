#pragma once
// The clock the engine loop moves; Time's accessors read it.
namespace Engine {

struct TimeState {
    static TimeState& Get();
    void Reset() { *this = TimeState(); }

    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    double fixedUnscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedTimeStep = false;
};

}  // namespace Engine
