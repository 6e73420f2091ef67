#pragma once
// The tracking module over libruvo-tracking (48-byte block, four entries). Event texts go
// to the library unchanged, as zero-terminated UTF-8 for the call; the module checks
// nothing. Its fourteen dependencies reach the library only as native instance pointers
// (0 for a null one), so they are taken as modules of any kind, in the library's order.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/Tracking/API/ITracking.hpp"
#include "Vesk/RUVO/Tracking/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::Tracking::API {

static_assert(sizeof(TrackingModule) == 48);

class Tracking : public ModuleApiBase::RuvoModule, public ITracking {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoTrackingApiSubscribeEventCallbackId = 0;

    // No instance throws "Unable to instantiate Tracking Module.".
    Tracking(Dependency cuidProvider, Dependency logger, Dependency signInSourceProvider,
             Dependency trackingIdProvider, Dependency time, Dependency taskQueue, Dependency timer, Dependency http,
             Dependency veskHttpHeaders, Dependency jsonRpc, Dependency sessionKeyProvider, Dependency urlProvider,
             Dependency rootDirProvider, Dependency fileSystem,
             std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~Tracking() override = default;

    void TrackEvent(const std::string& data) override;
    void BlockingTrackEvent(const std::string& data) override;
    std::int64_t SubscribeEvent(
        std::int64_t eventId, Data::TrackingEventCallback callback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void CancelSubscription(std::int64_t subscriptionId) override;

    static void RuvoTrackingApiSubscribeEventCallback(std::int64_t eventId, const char* theEvent,
                                                      void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    TrackingModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::Tracking::API
