#pragma once
// The SDK's native remote debug monitor, over libruvo-monitor. The game never calls it: it exists so
// that its library runs and other libraries can be given its instance. The table is not
// bound; the constructor only checks that the block (264 bytes) can be read.
#include <cstdint>

#include "Vesk/RUVO/Monitor/Data/MonitorBuildVariation.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/Monitor/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::Monitor::API {

static_assert(sizeof(MonitorModule) == 264);

class Monitor : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate Monitor Module.".
    Monitor(Dependency logger, Dependency timer, Dependency cuidProvider, Dependency trackingIdProvider, Dependency deviceInfo, Dependency httpModule, Dependency taskQueueModule, std::int32_t veskAppId, Data::MonitorBuildVariation buildVariation);
    ~Monitor() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::Monitor::API
