/*
 * Lets the coroutine tests control time and observe what happens without a real clock or console.
 * Tests move the fake clock by hand between steps, probes append their lifecycle calls to a log
 * owned by the test, and the capture collects engine log lines for as long as it is in scope.
 * Probe and capture both depend on lifetimes: the log must outlive its probes, and the capture
 * must be destroyed to detach its handler.
 */
#pragma once
// Shared pieces of the tick-routine tests: a hand-set clock, a routine that records its
// lifecycle, and a capture of the engine's log.
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/DateTime.hpp>
#include <Runtime/TimeSpan.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"

namespace CoroutinesTest {

using namespace Vesk::Pemble::Shared;

class FakeTimeProvider final : public ITimeProvider {
public:
    Runtime::TimeSpan sinceStartup;
    Runtime::DateTime utcNow = Runtime::DateTime::FromUnixTimeSeconds(1'700'000'000);

    // Moves both clocks by the same amount, so time since startup and the UTC date stay in step.
    void AdvanceSeconds(const double seconds) {
        sinceStartup += Runtime::TimeSpan::FromSeconds(seconds);
        utcNow = utcNow.AddSeconds(seconds);
    }

    // The two counters below are fixed at zero and do not follow AdvanceSeconds. Only the startup
    // time and the UTC date move.
    std::int64_t GetCurrentTimeInSeconds() const override { return 0; }
    std::int64_t GetCurrentTimeInMilliseconds() const override { return 0; }
    Runtime::DateTime GetCurrentDateTimeUtc() const override { return utcNow; }
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& date) const override { return date.DayOfWeek(); }
    bool IsWeekend(Runtime::DayOfWeek) const override { return false; }
    Runtime::TimeSpan GetTimeSinceStartup() const override { return sinceStartup; }
};

// Writes "<name>.Start", ".Update", ".Stop", ".Destroy" into a shared log; finishes after
// `updatesToFinish` updates (never when negative).
class Probe final : public Coroutine {
public:
    Probe(std::vector<std::string>& log, std::string name, int updatesToFinish = -1)
        : log_(log), name_(std::move(name)), remaining_(updatesToFinish) {}

    // Set before the first step to make the probe stop itself from inside OnStart.
    bool stopInStart = false;

protected:
    void OnStart() override {
        log_.push_back(name_ + ".Start");
        if (stopInStart) {
            Stop();
        }
    }
    void Update() override {
        log_.push_back(name_ + ".Update");
        // The count is tested after it is lowered: with 0 the first update takes it to -1 and
        // stops, with 2 the third update does. A negative start fails the first test and is left
        // alone.
        if (remaining_ >= 0 && --remaining_ < 0) {
            Stop();
        }
    }
    void OnStop() override { log_.push_back(name_ + ".Stop"); }
    void OnDestroy() override { log_.push_back(name_ + ".Destroy"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    int remaining_;
};

// Keeps the lines the engine logs, silently.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceivedThreaded.Add(handler_);
    }
    ~LogCapture() {
        // Removal takes the same handler value that was added. It is bound to this object, so
        // leaving it attached would let later log lines call into a destroyed capture.
        Engine::Debug::logMessageReceivedThreaded.Remove(handler_);
        Engine::Debug::SetConsoleOutput(true);
    }
    // A copy would carry a handler still bound to the source object, so copying is ruled out.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler handler_ =
        Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler::Bind<&LogCapture::OnLog>(this);
    void OnLog(const std::string& condition, const std::string&, Engine::LogType) { lines.push_back(condition); }
};

// Steps a bare enumerator n times and collects its answers.
inline std::vector<bool> Advance(Engine::IEnumerator& enumerator, const int steps) {
    std::vector<bool> answers;
    for (int i = 0; i < steps; ++i) {
        // Stepping goes on after a false answer, which a ticker needs: it can answer false several
        // times and then true again.
        answers.push_back(enumerator.MoveNext());
    }
    return answers;
}

}  // namespace CoroutinesTest
