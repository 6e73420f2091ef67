#include "Vesk/RUVO/Tracking/API/Tracking.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Tracking {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(TrackingDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_tracking_instantiate)>("ruvo_tracking_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_tracking_free)>("ruvo_tracking_free");
    return native;
}

namespace API {

Tracking::Tracking(const Dependency cuidProvider, const Dependency logger, const Dependency signInSourceProvider,
                   const Dependency trackingIdProvider, const Dependency time, const Dependency taskQueue,
                   const Dependency timer, const Dependency http, const Dependency veskHttpHeaders,
                   const Dependency jsonRpc, const Dependency sessionKeyProvider, const Dependency urlProvider,
                   const Dependency rootDirProvider, const Dependency fileSystem,
                   std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    TrackingModule* const instance = native_.Instantiate(
        NativeInstanceOf(cuidProvider), NativeInstanceOf(logger), NativeInstanceOf(signInSourceProvider),
        NativeInstanceOf(trackingIdProvider), NativeInstanceOf(time), NativeInstanceOf(taskQueue),
        NativeInstanceOf(timer), NativeInstanceOf(http), NativeInstanceOf(veskHttpHeaders), NativeInstanceOf(jsonRpc),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(urlProvider), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(fileSystem));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<TrackingModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("Tracking");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

void Tracking::TrackEvent(const std::string& data) {
    ThrowIfDisposed("Tracking");
    nativeInstance_.api.track_event(nativeInstance_.state, data.c_str());
}

void Tracking::BlockingTrackEvent(const std::string& data) {
    ThrowIfDisposed("Tracking");
    nativeInstance_.api.blocking_track_event(nativeInstance_.state, data.c_str());
}

std::int64_t Tracking::SubscribeEvent(
    const std::int64_t eventId, Data::TrackingEventCallback callback,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("Tracking");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // A null callback fails when called, and that failure takes the callback-exception path.
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoTrackingApiSubscribeEventCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            const auto& text = std::any_cast<const std::optional<std::string>&>(arguments.at(1));
            callback(std::any_cast<std::int64_t>(arguments.at(0)), text.value_or(std::string()));
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_event(
        nativeInstance_.state, eventId, &RuvoTrackingApiSubscribeEventCallback,
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void Tracking::CancelSubscription(const std::int64_t subscriptionId) {
    ThrowIfDisposed("Tracking");
    nativeInstance_.api.cancel_subscription(nativeInstance_.state, subscriptionId);
}

void Tracking::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<TrackingModule*>(NativeInstancePtr()));
}

void Tracking::RuvoTrackingApiSubscribeEventCallback(const std::int64_t eventId, const char* const theEvent,
                                                     void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "Tracking.RuvoTrackingApiSubscribeEventCallback", userData, RuvoTrackingApiSubscribeEventCallbackId,
        [eventId, theEvent] {
            // Copied now: the library's text lives only for this call.
            const std::optional<std::string> text =
                theEvent != nullptr ? std::optional<std::string>(theEvent) : std::nullopt;
            return std::vector<std::any>{std::any(eventId), std::any(text)};
        });
}

}  // namespace API

}  // namespace Vesk::RUVO::Tracking
