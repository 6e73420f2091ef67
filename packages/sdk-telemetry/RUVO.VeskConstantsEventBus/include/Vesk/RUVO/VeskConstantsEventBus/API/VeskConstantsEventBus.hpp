#pragma once
// The SDK's native event bus for constants, over libruvo-vesk-constants-event-bus. The game never calls it: it exists so
// that its library runs and other libraries can be given its instance. The table is not
// bound; the constructor only checks that the block (40 bytes) can be read.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/VeskConstantsEventBus/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::VeskConstantsEventBus::API {

static_assert(sizeof(VeskConstantsEventBusModule) == 40);

class VeskConstantsEventBus : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate VeskConstantsEventBus Module.".
    VeskConstantsEventBus(Dependency logger, Dependency taskQueue);
    ~VeskConstantsEventBus() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::VeskConstantsEventBus::API
