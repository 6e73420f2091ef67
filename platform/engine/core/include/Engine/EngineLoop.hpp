#pragma once
// The engine loop and the hooks through which the other engine rooms plug in.
//
// One frame:
//   1. time advances (frameCount, deltaTime, time)
//   2. systems' OnInput
//   3. scene loads that are due; pending Start calls
//   4. fixed steps while game time allows (at most maximumDeltaTime worth per frame):
//      FixedUpdate on behaviours, systems' OnFixedStep (physics and its trigger and
//      contact callbacks), systems' OnPostFixedStep, routines waiting for the fixed step
//   5. pending Start calls (objects created in fixed steps); Update
//   6. routines (next frame, seconds, until/while)
//   7. task continuations: Runtime::MainThreadQueue Advance(unscaled dt) then Drain
//   8. LateUpdate
//   9. systems' OnRender, then OnAudio(unscaled dt)
//  10. routines waiting for the end of the frame
//  11. end of frame: deferred destruction, then systems' OnEndFrame
//
// Tests step frames by hand with a fixed delta; nothing sleeps in a stepped run.
#include <cstdint>

namespace Engine {

// A room's hook into the frame. Every method has an empty default.
class IEngineSystem {
public:
    virtual ~IEngineSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    virtual void OnPostFixedStep() {}
    virtual void OnRender() {}
    virtual void OnAudio(double /*unscaledDeltaTime*/) {}
    virtual void OnEndFrame() {}
    // Engine::Reset(): drop all state (the system stays registered unless it unregisters).
    virtual void OnReset() {}
};

// Systems run in ascending priority; equal priorities in registration order.
// Suggested bands: input 0, UI 100, physics 200, animation 300, render 400, audio 500.
void RegisterSystem(IEngineSystem& system, int priority = 0);
void UnregisterSystem(IEngineSystem& system);
bool IsSystemRegistered(const IEngineSystem& system);

// Runs one frame with `unscaledDeltaTime` seconds since the last one.
void RunFrame(float unscaledDeltaTime);

// Runs up to n frames of dt seconds each; stops early after Application::Quit.
// Returns the number of frames run.
int StepFrames(int n, float dt);

// The real-time loop: runs frames measured with the steady clock (capped by
// targetFrameRate) until Application::Quit; returns the exit code.
int Run();

// Tears everything down for the next test: destroys every object and scene (OnDisable
// and OnDestroy run, exceptions logged), stops routines, clears time, prefs cache, registries of templates,
// scenes and resources, event handlers and the main-thread queue, and calls OnReset on
// every system. Registered systems stay registered (a system unregisters itself in its
// destructor).
void Reset();

// Frames run since start-up or Reset (same as Time::frameCount()).
int FrameCount() noexcept;

}  // namespace Engine
