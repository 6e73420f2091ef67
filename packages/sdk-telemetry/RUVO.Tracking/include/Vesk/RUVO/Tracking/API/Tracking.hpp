#pragma once
// The tracking module over libruvo-tracking (48-byte block, four entries). Event texts go
// to the library unchanged, as zero-terminated UTF-8 for the call; the module checks
// nothing. Its fourteen dependencies reach the library only as native instance pointers
// (0 for a null one), so they are taken as modules of any kind, in the library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/Tracking/API/ITracking.hpp"

struct TrackingModule;

namespace Vesk::RUVO::Tracking::API {

struct TrackingDescriptor {
    using Block = ::TrackingModule;
    static constexpr std::string_view ModuleName = "Tracking";
    static constexpr const char* LibraryName = "libruvo-tracking";
    static constexpr const char* InstantiateSymbol = "ruvo_tracking_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_tracking_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::VeskHttpHeaders,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem};
};

class Tracking : public ModuleApiBase::Bindings::NativeModule<TrackingDescriptor>, public ITracking {
public:
    using Descriptor = TrackingDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoTrackingApiSubscribeEventCallbackId = 0;

    // No instance throws "Unable to instantiate Tracking Module.".
    Tracking(Dependency cuidProvider, Dependency logger, Dependency signInSourceProvider,
             Dependency trackingIdProvider, Dependency time, Dependency taskQueue, Dependency timer,
             Dependency http, Dependency veskHttpHeaders, Dependency jsonRpc, Dependency sessionKeyProvider,
             Dependency urlProvider, Dependency rootDirProvider, Dependency fileSystem,
             DispatcherPtr callbackThreadDispatcher = nullptr);

    void TrackEvent(const std::string& data) override;
    void BlockingTrackEvent(const std::string& data) override;
    std::int64_t SubscribeEvent(std::int64_t eventId, Data::TrackingEventCallback callback,
                                HandlerPtr& nativeAllocationsHandler,
                                DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void CancelSubscription(std::int64_t subscriptionId) override;

    static void RuvoTrackingApiSubscribeEventCallback(std::int64_t eventId, const char* theEvent,
                                                      void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Tracking::API
