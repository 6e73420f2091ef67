#pragma once
// CrashReporterEventLoop: acts on the crash reporter's state every frame. Once the
// reporter has counted a crash the application quits with exit code 1 at the frame
// after the crash; while the application is paused the log hook is off, so nothing
// logged then is reported.
#include <memory>

#include <Engine/Behaviour.hpp>
#include <Runtime/TypeName.hpp>

#include "Vesk/CrashAnalytics/CrashReporter.hpp"

namespace Vesk::CrashAnalytics::EventLoop {

class CrashReporterEventLoop final : public Engine::Behaviour {
public:
    static constexpr int CrashExitCode = 1;

    std::shared_ptr<CrashReporter> crashReporter;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    // No frame check runs once the application quits.
    void OnApplicationQuit() override;
};

}  // namespace Vesk::CrashAnalytics::EventLoop

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::EventLoop::CrashReporterEventLoop,
                  "Vesk.CrashAnalytics.EventLoop.CrashReporterEventLoop");
