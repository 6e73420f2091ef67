/*
 * Polls the reporter on each update and switches it off and on with pause and resume, treating an
 * unset reporter as nothing to do.
 */
#include "Vesk/CrashAnalytics/EventLoop/CrashReporterEventLoop.hpp"

#include <Engine/Application.hpp>

namespace Vesk::CrashAnalytics::EventLoop {

void CrashReporterEventLoop::Update() {
    if (crashReporter != nullptr && crashReporter->HasCrashed()) {
        Engine::Application::Quit(CrashExitCode);
    }
}

void CrashReporterEventLoop::OnApplicationPause(const bool paused) {
    if (crashReporter == nullptr) {
        return;
    }
    if (paused) {
        crashReporter->Disable();
    } else {
        crashReporter->Enable();
    }
}

void CrashReporterEventLoop::OnApplicationQuit() { SetEnabled(false); }

}  // namespace Vesk::CrashAnalytics::EventLoop
