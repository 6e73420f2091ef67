/*
 * Serves clock readings to game code from one shared TimeState; the getters only read it. While
 * inFixedTimeStep is set, time and deltaTime switch to the fixed clock, so the same callback code
 * works in either kind of step. The setters for the step sizes and the time scale check their
 * argument first, so a rejected value leaves the state untouched.
 */
#include "Engine/Time.hpp"

#include <Runtime/Exceptions.hpp>

#include "SceneRegistry.hpp"
#include "TimeState.hpp"

namespace Engine {

// Built on the first call, so code running during static initialisation can already use it.
TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

namespace {
const TimeState& Now() { return TimeState::Get(); }
}  // namespace

float Time::deltaTime() noexcept { return Now().inFixedTimeStep ? Now().fixedDeltaTime : Now().deltaTime; }
float Time::unscaledDeltaTime() noexcept { return Now().unscaledDeltaTime; }
float Time::smoothDeltaTime() noexcept { return Now().smoothDeltaTime; }
float Time::fixedDeltaTime() noexcept { return Now().fixedDeltaTime; }
float Time::fixedUnscaledDeltaTime() noexcept {
    // With a scale of 0.5 and a step of 0.02, one step spans 0.04 unscaled seconds. A zero scale
    // would divide by zero, so the plain step is returned.
    return Now().timeScale > 0.0f ? Now().fixedDeltaTime / Now().timeScale : Now().fixedDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(seconds > 0.0f)) {
        throw Runtime::ArgumentOutOfRangeException("The fixed time step must be positive.", "fixedDeltaTime");
    }
    TimeState::Get().fixedDeltaTime = seconds;
}

float Time::maximumDeltaTime() noexcept { return Now().maximumDeltaTime; }

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        throw Runtime::ArgumentOutOfRangeException("The maximum time step must be positive.", "maximumDeltaTime");
    }
    TimeState::Get().maximumDeltaTime = seconds;
}

float Time::time() noexcept { return static_cast<float>(Now().inFixedTimeStep ? Now().fixedTime : Now().time); }
double Time::timeAsDouble() noexcept { return Now().inFixedTimeStep ? Now().fixedTime : Now().time; }
float Time::unscaledTime() noexcept { return static_cast<float>(Now().unscaledTime); }
double Time::unscaledTimeAsDouble() noexcept { return Now().unscaledTime; }
float Time::fixedTime() noexcept { return static_cast<float>(Now().fixedTime); }
float Time::fixedUnscaledTime() noexcept { return static_cast<float>(Now().fixedUnscaledTime); }
float Time::realtimeSinceStartup() noexcept { return static_cast<float>(Now().realtime); }
double Time::realtimeSinceStartupAsDouble() noexcept { return Now().realtime; }
float Time::timeSinceLevelLoad() noexcept {
    // Uses the frame clock even inside a fixed step, unlike time().
    return static_cast<float>(Now().time) - SceneRegistry::Get().levelLoadTime;
}
int Time::frameCount() noexcept { return Now().frameCount; }
float Time::timeScale() noexcept { return Now().timeScale; }

void Time::SetTimeScale(float scale) {
    // Zero is accepted and stops scaled time; NaN fails the comparison and throws.
    if (!(scale >= 0.0f)) {
        throw Runtime::ArgumentOutOfRangeException("Time scale must not be negative.", "timeScale");
    }
    TimeState::Get().timeScale = scale;
}

int Time::targetFrameRate() noexcept { return Now().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) noexcept { TimeState::Get().targetFrameRate = framesPerSecond; }
bool Time::inFixedTimeStep() noexcept { return Now().inFixedTimeStep; }

}  // namespace Engine
