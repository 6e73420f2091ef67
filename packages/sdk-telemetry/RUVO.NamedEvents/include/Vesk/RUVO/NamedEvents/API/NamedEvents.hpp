#pragma once
// The SDK's native named-event dispatcher, over libruvo-named-events. The game never calls it: it exists so
// that its library runs and other libraries can be given its instance. The table is not
// bound; the constructor only checks that the block (104 bytes) can be read.
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct NamedEventsModule;

namespace Vesk::RUVO::NamedEvents::API {

struct NamedEventsDescriptor {
    using Block = ::NamedEventsModule;
    static constexpr std::string_view ModuleName = "NamedEvents";
    static constexpr const char* LibraryName = "libruvo-named-events";
    static constexpr const char* InstantiateSymbol = "ruvo_named_events_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_named_events_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::TaskQueue};
};

class NamedEvents : public ModuleApiBase::Bindings::NativeModule<NamedEventsDescriptor> {
public:
    using Descriptor = NamedEventsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate NamedEvents Module.".
    NamedEvents(Dependency logger, Dependency taskQueue);
};

}  // namespace Vesk::RUVO::NamedEvents::API
