#pragma once
// The tracking-id provider over libruvo-tracking-id-provider: the install id, the app id and
// the user-acquisition id live in the library. The module has no operations of its own; it
// exists so its instance can be handed to tracking and other libraries. Its six entries
// (64-byte block) are not bound.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct TrackingIdProviderModule;

namespace Vesk::RUVO::TrackingIdProvider::API {

struct TrackingIdProviderDescriptor {
    using Block = ::TrackingIdProviderModule;
    static constexpr std::string_view ModuleName = "TrackingIdProvider";
    static constexpr const char* LibraryName = "libruvo-tracking-id-provider";
    static constexpr const char* InstantiateSymbol = "ruvo_tracking_id_provider_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_tracking_id_provider_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::DeviceInfo};
};

class TrackingIdProvider : public ModuleApiBase::Bindings::NativeModule<TrackingIdProviderDescriptor> {
public:
    using Descriptor = TrackingIdProviderDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate TrackingIdProvider Module.".
    TrackingIdProvider(Dependency logger, Dependency deviceInfo, std::int32_t veskAppId);
};

}  // namespace Vesk::RUVO::TrackingIdProvider::API
