#pragma once
// The tracking-id provider over libruvo-tracking-id-provider: the install id, the app id and
// the user-acquisition id live in the library. The module has no operations of its own; it
// exists so its instance can be handed to tracking and other libraries. Its six entries
// (64-byte block) are not bound.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TrackingIdProvider/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::TrackingIdProvider::API {

static_assert(sizeof(TrackingIdProviderModule) == 64);

class TrackingIdProvider : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate TrackingIdProvider Module.".
    TrackingIdProvider(Dependency logger, Dependency deviceInfo, std::int32_t veskAppId);
    ~TrackingIdProvider() override = default;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
};

}  // namespace Vesk::RUVO::TrackingIdProvider::API
