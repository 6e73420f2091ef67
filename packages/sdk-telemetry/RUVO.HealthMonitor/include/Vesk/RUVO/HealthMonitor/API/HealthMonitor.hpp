#pragma once
// The health monitor over libruvo-health-monitor (56-byte block, five unbound entries): its
// only managed part is construction. The fifteen dependencies reach the library only as
// native instance pointers (0 for a null one), so they are taken as modules of any kind.
#include <optional>

#include "Vesk/RUVO/HealthMonitor/Data/HealthMonitorConfig.hpp"
#include "Vesk/RUVO/HealthMonitor/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::HealthMonitor::API {

static_assert(sizeof(HealthMonitorModule) == 56);

class HealthMonitor : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // A missing configuration throws ArgumentNullException before the native call; no
    // instance throws "Unable to instantiate HealthMonitor Module.".
    HealthMonitor(Dependency logger, Dependency time, Dependency http, Dependency timer, Dependency taskQueue,
                  Dependency deviceInfo, Dependency cuidProvider, Dependency trackingProvider, Dependency jsonRpc,
                  Dependency tracking, Dependency downloader, Dependency urlProvider, Dependency fileSystem,
                  Dependency itemDeliverer, Dependency inventory, const std::optional<Data::HealthMonitorConfig>& config);
    ~HealthMonitor() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::HealthMonitor::API
