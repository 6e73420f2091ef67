#pragma once
// The SDK's native event bus for constants, over libruvo-vesk-constants-event-bus. The game never calls it:
// it exists so that its library runs and other libraries can be given its instance. The table is not bound;
// the constructor only checks that the block (40 bytes) can be read.
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct VeskConstantsEventBusModule;

namespace Vesk::RUVO::VeskConstantsEventBus::API {

struct VeskConstantsEventBusDescriptor {
    using Block = ::VeskConstantsEventBusModule;
    static constexpr std::string_view ModuleName = "VeskConstantsEventBus";
    static constexpr const char* LibraryName = "libruvo-vesk-constants-event-bus";
    static constexpr const char* InstantiateSymbol = "ruvo_vesk_constants_event_bus_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_vesk_constants_event_bus_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::TaskQueue};
};

class VeskConstantsEventBus : public ModuleApiBase::Bindings::NativeModule<VeskConstantsEventBusDescriptor> {
public:
    using Descriptor = VeskConstantsEventBusDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate VeskConstantsEventBus Module.".
    VeskConstantsEventBus(Dependency logger, Dependency taskQueue);
};

}  // namespace Vesk::RUVO::VeskConstantsEventBus::API
