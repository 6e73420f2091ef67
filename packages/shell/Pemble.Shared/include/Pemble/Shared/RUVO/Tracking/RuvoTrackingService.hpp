#pragma once
// Logs each event text with the player's core user id and hands it to the SDK's
// tracking module.
#include <cstdint>
#include <memory>
#include <string>

#include "Pemble/Shared/RUVO/Identity/IIdentityManager.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITrackingService.hpp"
#include "Vesk/RUVO/Tracking/API/ITracking.hpp"

namespace Di {
class Container;
}

namespace Vesk::Pemble::Shared {

class RuvoTrackingService final : public ITrackingService {
public:
    // Resolves ITracking, IIdentityManager and ITimeProvider.
    static std::shared_ptr<RuvoTrackingService> Create(Di::Container& container);

    RuvoTrackingService(std::shared_ptr<::Vesk::RUVO::Tracking::API::ITracking> tracking,
                        std::shared_ptr<IIdentityManager> identityManager,
                        std::shared_ptr<ITimeProvider> timeProvider);

    // Logs "Tracking: { coreuserid:<id>}, <json>", then passes the text on unchanged.
    void TrackEvent(const std::string& json) override;

    // The time provider's epoch seconds.
    std::int64_t GetCurrentTimeInSeconds() const;
    // The epoch seconds as decimal text.
    std::string CreateFunnelId() const;

private:
    std::shared_ptr<IIdentityManager> identityManager;
    std::shared_ptr<::Vesk::RUVO::Tracking::API::ITracking> tracking;
    std::shared_ptr<ITimeProvider> timeProvider;
};

}  // namespace Vesk::Pemble::Shared
