#pragma once
// The SDK's native remote debug monitor, over libruvo-monitor. The game never calls it: it exists so
// that its library runs and other libraries can be given its instance. The table is not
// bound; the constructor only checks that the block (264 bytes) can be read.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/Monitor/Data/MonitorBuildVariation.hpp"

struct MonitorModule;

namespace Vesk::RUVO::Monitor::API {

struct MonitorDescriptor {
    using Block = ::MonitorModule;
    static constexpr std::string_view ModuleName = "Monitor";
    static constexpr const char* LibraryName = "libruvo-monitor";
    static constexpr const char* InstantiateSymbol = "ruvo_monitor_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_monitor_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,       ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::CuidProvider, ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::DeviceInfo,   ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::TaskQueue};
};

class Monitor : public ModuleApiBase::Bindings::NativeModule<MonitorDescriptor> {
public:
    using Descriptor = MonitorDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate Monitor Module.".
    Monitor(Dependency logger, Dependency timer, Dependency cuidProvider, Dependency trackingIdProvider,
            Dependency deviceInfo, Dependency httpModule, Dependency taskQueueModule, std::int32_t veskAppId,
            Data::MonitorBuildVariation buildVariation);
};

}  // namespace Vesk::RUVO::Monitor::API
