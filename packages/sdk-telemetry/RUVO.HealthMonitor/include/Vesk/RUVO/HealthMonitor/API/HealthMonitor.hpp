#pragma once
// The health monitor over libruvo-health-monitor (56-byte block, five unbound entries): its
// only managed part is construction. The fifteen dependencies reach the library only as
// native instance pointers (0 for a null one), so they are taken as modules of any kind.
#include <optional>
#include <string_view>

#include "Vesk/RUVO/HealthMonitor/Data/HealthMonitorConfig.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct HealthMonitorModule;

namespace Vesk::RUVO::HealthMonitor::API {

struct HealthMonitorDescriptor {
    using Block = ::HealthMonitorModule;
    static constexpr std::string_view ModuleName = "HealthMonitor";
    static constexpr const char* LibraryName = "libruvo-health-monitor";
    static constexpr const char* InstantiateSymbol = "ruvo_health_monitor_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_health_monitor_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,       ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::Http,         ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::TaskQueue,    ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::CuidProvider, ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::JsonRpc,      ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::Downloader,   ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::FileSystem,   ModuleApiBase::ModuleType::ItemDeliverer,
        ModuleApiBase::ModuleType::Inventory};
};

class HealthMonitor : public ModuleApiBase::Bindings::NativeModule<HealthMonitorDescriptor> {
public:
    using Descriptor = HealthMonitorDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // A missing configuration throws ArgumentNullException before the native call; no
    // instance throws "Unable to instantiate HealthMonitor Module.".
    HealthMonitor(Dependency logger, Dependency time, Dependency http, Dependency timer, Dependency taskQueue,
                  Dependency deviceInfo, Dependency cuidProvider, Dependency trackingProvider,
                  Dependency jsonRpc, Dependency tracking, Dependency downloader, Dependency urlProvider,
                  Dependency fileSystem, Dependency itemDeliverer, Dependency inventory,
                  const std::optional<Data::HealthMonitorConfig>& config);
};

}  // namespace Vesk::RUVO::HealthMonitor::API
