#pragma once
// The kit's tracking face, a do-nothing service and a debug decorator that passes
// messages on (it holds a logger but writes nothing). Both report the all-zero funnel
// id.
#include <memory>
#include <string>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Logging/Logger.hpp"

namespace Vesk::Shared::Common {

class ITrackingService {
public:
    virtual ~ITrackingService() = default;
    virtual const std::string& FunnelId() const = 0;
    virtual void TrackEvent(const std::string& message) = 0;
};

}  // namespace Vesk::Shared::Common

namespace Vesk::Shared::Common::Tracking {

class NoopTrackingService final : public ITrackingService {
public:
    NoopTrackingService();
    const std::string& FunnelId() const override { return funnelId_; }
    void TrackEvent(const std::string& /*message*/) override {}

private:
    std::string funnelId_;
};

class DebugTrackingService final : public ITrackingService {
public:
    // A default (empty) logger is refused ("logger").
    explicit DebugTrackingService(Logger<> logger);
    DebugTrackingService(std::shared_ptr<ITrackingService> trackingService, Logger<> logger);

    // Its own all-zero id, not the decorated service's.
    const std::string& FunnelId() const override { return funnelId_; }
    void TrackEvent(const std::string& message) override;

private:
    std::shared_ptr<ITrackingService> trackingService_;
    Logger<> logger_;
    std::string funnelId_;
};

std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService, Logger<> logger);
std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService,
                                                    IContext& context);
std::shared_ptr<DebugTrackingService> WithDebugLogs(std::shared_ptr<ITrackingService> trackingService);

}  // namespace Vesk::Shared::Common::Tracking
