/*
 * Carries the engine's focus, pause and quit events to the native Android lifecycle library. The
 * engine handlers translate them into Android::ActivityLifecycle calls, and a listener on that
 * class passes each activity event to the library's raise function with its callback id.
 */
#include "Vesk/RUVOInitializer/Lifecycle/ActivityEventRelay.hpp"

#include <Android/ActivityLifecycle.hpp>
#include <Engine/Application.hpp>

#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"

namespace Vesk::RUVOInitializer {

namespace {

using Android::ActivityEvent;
using ::Vesk::RUVO::ModuleApiBase::Native::NativeLibrary;

// The library's callback id of each activity event (the module's subscription ids).
std::int32_t CallbackIdOf(const ActivityEvent event) noexcept {
    switch (event) {
        case ActivityEvent::Start: return 2;
        case ActivityEvent::Create: return 3;
        case ActivityEvent::Destroy: return 4;
        case ActivityEvent::Stop: return 5;
        case ActivityEvent::Restart: return 6;
        case ActivityEvent::Resume: return 7;
        case ActivityEvent::Pause: return 8;
    }
    return -1;
}

}  // namespace

// Gives null when the module has no native instance or the library does not export the raise
// function. Just the missing entry point is caught, so any other exception leaves Connect.
std::unique_ptr<ActivityEventRelay> ActivityEventRelay::Connect(
    const ::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle& module) {
    const auto* const instance = reinterpret_cast<const AndroidLifecycleModule*>(module.NativeInstancePtr());
    if (instance == nullptr) {
        return nullptr;
    }
    std::shared_ptr<NativeLibrary> library =
        NativeLibrary::Load(::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycleDescriptor::LibraryName);
    Raise raise = nullptr;
    try {
        raise = library->Symbol<Raise>("ruvo_android_lifecycle_standin_raise");
    } catch (const ::Vesk::RUVO::ModuleApiBase::Native::EntryPointNotFoundException&) {
        return nullptr;
    }
    // The relay shares ownership of the library because raise_ points into it and must not outlive
    // it.
    return std::unique_ptr<ActivityEventRelay>(new ActivityEventRelay(std::move(library), raise, instance));
}

ActivityEventRelay::ActivityEventRelay(std::shared_ptr<NativeLibrary> library, const Raise raise,
                                       const AndroidLifecycleModule* const instance)
    : library_(std::move(library)), raise_(raise), instance_(instance) {
    // The listener captures this, so the relay has to stay at one address until the destructor
    // removes the listener.
    listenerId_ = Android::ActivityLifecycle::AddListener([this](const ActivityEvent event) {
        raise_(instance_, CallbackIdOf(event), 0, 0, nullptr);
    });
    // A window that loses focus, is minimised or closes is the activity pausing, stopping
    // or finishing.
    onFocus_ = [](const bool hasFocus) { Android::ActivityLifecycle::OnWindowFocusChanged(hasFocus); };
    // Pausing is the opposite of being visible: paused == true is passed on as visibility false.
    onPause_ = [](const bool paused) { Android::ActivityLifecycle::OnWindowVisibilityChanged(!paused); };
    onQuit_ = [] { Android::ActivityLifecycle::OnFinish(); };
    // The handlers are kept as members so that the destructor can unsubscribe the very same ones.
    Engine::Application::focusChanged += onFocus_;
    Engine::Application::pauseChanged += onPause_;
    Engine::Application::quitting += onQuit_;
}

ActivityEventRelay::~ActivityEventRelay() {
    Engine::Application::focusChanged -= onFocus_;
    Engine::Application::pauseChanged -= onPause_;
    Engine::Application::quitting -= onQuit_;
    Android::ActivityLifecycle::RemoveListener(listenerId_);
}

}  // namespace Vesk::RUVOInitializer
