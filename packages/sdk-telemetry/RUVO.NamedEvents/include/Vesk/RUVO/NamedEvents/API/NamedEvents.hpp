#pragma once
// The SDK's native named-event dispatcher, over libruvo-named-events. The game never calls it: it exists so
// that its library runs and other libraries can be given its instance. The table is not
// bound; the constructor only checks that the block (104 bytes) can be read.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/NamedEvents/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::NamedEvents::API {

static_assert(sizeof(NamedEventsModule) == 104);

class NamedEvents : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate NamedEvents Module.".
    NamedEvents(Dependency logger, Dependency taskQueue);
    ~NamedEvents() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::NamedEvents::API
