/*
 * Drives the game one frame at a time, from input and scene loads through fixed steps, Update and
 * LateUpdate to rendering, audio and the removal of destroyed objects. Subsystems register an
 * IEngineSystem with a priority and are called at set points of the frame. Run measures its deltas
 * by the clock and StepFrames takes a given one, but both go through RunFrame. Once a quit has
 * finished, RunFrame does nothing until Reset clears the run state.
 */
#include "Engine/EngineLoop.hpp"

#include <Runtime/MainThreadQueue.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "AppState.hpp"
#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/SceneManager.hpp"
#include "SceneRegistry.hpp"
#include "TimeState.hpp"
#include "World.hpp"

namespace Engine {

void ClearTemplates();
void ResetPrefsForTests();
void ResetResourcesForTests();
void ResetServicesForTests();
void SavePrefsOnQuit();
void TickAssets();

namespace {

struct SystemEntry {
    IEngineSystem* system;
    int priority;
};

// The list is never freed, so it is still there for systems that unregister from static
// destructors at exit.
std::vector<SystemEntry>& Systems() {
    static auto* const systems = new std::vector<SystemEntry>();
    return *systems;
}

// Work of systems in priority order; the list may change during a call, so walk a copy.
template <typename F>
void ForEachSystem(F&& call) {
    // One vector per thread serves as a stack, which avoids an allocation per call. A nested walk
    // appends above the outer one and trims back: with 3 systems it uses entries 3 to 5, then
    // resizes to 3. Entries are reached by index because an insert may move the storage.
    thread_local std::vector<SystemEntry> snapshot;
    const std::size_t depth = snapshot.size();
    snapshot.insert(snapshot.end(), Systems().begin(), Systems().end());
    const std::size_t end = snapshot.size();
    for (std::size_t i = depth; i < end; ++i) {
        IEngineSystem* const system = snapshot[i].system;
        // Skips a system that an earlier one unregistered during this walk. One registered during
        // the walk waits for the next call.
        if (IsSystemRegistered(*system)) {
            try {
                call(*system);
            } catch (...) {
                // Logging the exception here lets the remaining systems still get their call.
                LogCallbackException(std::current_exception(), nullptr, "an engine system");
            }
        }
    }
    snapshot.resize(depth);
}

bool started = false;

void EnsureStarted() {
    if (!started) {
        started = true;
        Debug::InstallAsRuntimeSink();
    }
}

void AdvanceTime(float unscaledDeltaTime) {
    TimeState& time = TimeState::Get();
    const float unscaled = std::max(unscaledDeltaTime, 0.0f);
    ++time.frameCount;
    time.unscaledDeltaTime = unscaled;
    // The clamp comes before the scale: with a maximum of 0.1 and a timeScale of 2, a 0.5 s frame
    // gives 0.2. The unscaled clocks still move by the full 0.5.
    time.deltaTime = std::min(unscaled, time.maximumDeltaTime) * time.timeScale;
    // The first frame seeds the average. Later ones move it a fifth of the way: 0.1 followed by a
    // 0.2 frame gives 0.12.
    time.smoothDeltaTime = time.frameCount == 1 ? time.deltaTime : time.smoothDeltaTime * 0.8f + time.deltaTime * 0.2f;
    time.time += time.deltaTime;
    time.unscaledTime += unscaled;
    time.realtime += unscaled;
}

void RunFixedSteps() {
    TimeState& time = TimeState::Get();
    World& world = World::Get();
    // Only whole steps run and the rest is left for later frames: with a step of 0.02 and game
    // time at 0.05, steps land on 0.02 and 0.04. The small slack in the loop test keeps rounding
    // from delaying a step that is just due.
    const double step = time.fixedDeltaTime;
    // Catch up with game time; the clamp on deltaTime bounds the steps per frame.
    while (time.fixedTime + step <= time.time + 1e-5) {
        time.fixedTime += step;
        // At a timeScale of 0.5, a 0.02 step covers 0.04 unscaled seconds. The test avoids
        // dividing by zero.
        time.fixedUnscaledTime += time.timeScale > 0.0f ? step / time.timeScale : step;
        time.inFixedTimeStep = true;
        ++world.fixedStepIndex;
        world.phase = FramePhase::FixedStep;
        world.RunPendingStarts();
        world.RunFixedUpdate();
        const float dt = time.fixedDeltaTime;
        ForEachSystem([dt](IEngineSystem& s) { s.OnFixedStep(dt); });
        // A separate pass, so every system has finished its step before the first post-step call.
        ForEachSystem([](IEngineSystem& s) { s.OnPostFixedStep(); });
        world.ResumeRoutines(FramePhase::PostFixedStep);
        time.inFixedTimeStep = false;
    }
}

void FinishQuit() {
    AppState& app = AppState::Get();
    if (app.quitDone) {
        return;
    }
    // Set first, so a second call does nothing. Quit handlers run before the preferences are
    // saved, so what they change there is included.
    app.quitDone = true;
    World::Get().BroadcastQuit();
    Application::quitting.Invoke();
    SavePrefsOnQuit();
    app.playing = false;
}

}  // namespace

void RegisterSystem(IEngineSystem& system, int priority) {
    auto& systems = Systems();
    if (IsSystemRegistered(system)) {
        return;
    }
    // upper_bound places a newcomer after entries of equal priority, so ties run in registration
    // order and lower numbers run first. Adding 5 to 0, 10, 10 puts it second.
    const auto at = std::upper_bound(systems.begin(), systems.end(), priority,
                                     [](int p, const SystemEntry& e) { return p < e.priority; });
    systems.insert(at, {&system, priority});
}

void UnregisterSystem(IEngineSystem& system) {
    std::erase_if(Systems(), [&](const SystemEntry& e) { return e.system == &system; });
}

bool IsSystemRegistered(const IEngineSystem& system) {
    const auto& systems = Systems();
    return std::any_of(systems.begin(), systems.end(), [&](const SystemEntry& e) { return e.system == &system; });
}

void RunFrame(float unscaledDeltaTime) {
    EnsureStarted();
    AppState& app = AppState::Get();
    if (app.quitDone) {
        return;
    }
    app.playing = true;
    World& world = World::Get();
    TimeState& time = TimeState::Get();
    Runtime::MainThreadQueue& queue = Runtime::MainThreadQueue::Instance();

    AdvanceTime(unscaledDeltaTime);

    world.phase = FramePhase::Input;
    ForEachSystem([](IEngineSystem& s) { s.OnInput(); });

    SceneRegistry::Get().Tick();
    TickAssets();
    world.RunPendingStarts();

    RunFixedSteps();

    world.phase = FramePhase::Update;
    world.RunPendingStarts();
    world.RunUpdate();

    world.ResumeRoutines(FramePhase::Routines);

    // The queue is given unscaled time, so neither timeScale nor the clamp slows it.
    queue.Advance(time.unscaledDeltaTime);
    queue.Drain();

    world.phase = FramePhase::LateUpdate;
    world.RunLateUpdate();

    world.phase = FramePhase::Render;
    ForEachSystem([](IEngineSystem& s) { s.OnRender(); });
    const double audioDelta = time.unscaledDeltaTime;
    ForEachSystem([audioDelta](IEngineSystem& s) { s.OnAudio(audioDelta); });

    world.ResumeRoutines(FramePhase::EndOfFrame);

    world.phase = FramePhase::EndOfFrame;
    // Comes after the end-of-frame routines, so objects destroyed by them go in this same frame.
    // OnEndFrame then runs with the removals done.
    world.FlushDestroyed();
    ForEachSystem([](IEngineSystem& s) { s.OnEndFrame(); });
    world.phase = FramePhase::Idle;

    // Checked last, so the frame that asked to quit completes all its phases.
    if (app.quitRequested) {
        FinishQuit();
    }
}

// Returns the frames actually run, which can be fewer than n: a quit requested in the third of ten
// returns 3.
int StepFrames(int n, float dt) {
    int ran = 0;
    for (; ran < n && !AppState::Get().quitDone; ++ran) {
        RunFrame(dt);
    }
    return ran;
}

int Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    // There is no earlier frame to measure, so the first one assumes 60 frames per second.
    float delta = 1.0f / 60.0f;
    while (!AppState::Get().quitDone) {
        const auto frameStart = Clock::now();
        RunFrame(delta);
        const int target = TimeState::Get().targetFrameRate;
        if (target > 0) {
            // A target of 50 allows 20 ms, so a frame that took 12 ms sleeps for 8. Zero or
            // negative targets skip the wait.
            const auto budget = std::chrono::duration<double>(1.0 / target);
            const auto spent = Clock::now() - frameStart;
            if (spent < budget) {
                std::this_thread::sleep_for(budget - spent);
            }
        }
        // Read after the sleep, so the next delta includes the waiting time.
        const auto now = Clock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    return AppState::Get().exitCode;
}

// The World is cleared first, while the registries and events still exist for objects being torn
// down. Registered systems stay registered and get OnReset only after the shared state is back to
// its defaults. Path overrides, the URL opener and the clipboard backend are left as they are.
void Reset() {
    World::Get().Clear();
    SceneRegistry::Get().Clear();
    TimeState::Get().Reset();
    AppState::Get().ResetRun();
    ClearTemplates();
    ResetPrefsForTests();
    ResetResourcesForTests();
    ResetServicesForTests();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
    SceneManager::activeSceneChanged.Clear();
    Application::focusChanged.Clear();
    Application::pauseChanged.Clear();
    Application::quitting.Clear();
    Application::lowMemory.Clear();
    Debug::logMessageReceived.Clear();
    Debug::logMessageReceivedThreaded.Clear();
    Debug::Logger() = LoggerSettings{};
    Runtime::MainThreadQueue::ResetForTests();
    ForEachSystem([](IEngineSystem& s) { s.OnReset(); });
    Debug::InstallAsRuntimeSink();
    started = true;
}

int FrameCount() noexcept { return TimeState::Get().frameCount; }

}  // namespace Engine
