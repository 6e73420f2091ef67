/*
 * Describes the native device-id library to the shared NativeModule base and offers its id through
 * the IVeskDeviceIdTracker interface. The descriptor supplies the names and the C block type; the
 * class adds the constructor and the one operation.
 */
#pragma once
// The device-id tracker over libruvo-vesk-device-id-tracker (24-byte block, one entry).
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/VeskDeviceIdTracker/API/IVeskDeviceIdTracker.hpp"

// Declared at global scope, where the C header defines it.
struct VeskDeviceIdTrackerModule;

namespace Vesk::RUVO::VeskDeviceIdTracker::API {

struct VeskDeviceIdTrackerDescriptor {
    using Block = ::VeskDeviceIdTrackerModule;
    static constexpr std::string_view ModuleName = "VeskDeviceIdTracker";
    static constexpr const char* LibraryName = "libruvo-vesk-device-id-tracker";
    // A symbol found by name carries no signature, so this must name the same function whose type
    // the constructor gives to Instantiate.
    static constexpr const char* InstantiateSymbol = "ruvo_vesk_device_id_tracker_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_vesk_device_id_tracker_free";
    // Listed in the same order as the constructor's parameters.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::Tracking, ModuleApiBase::ModuleType::AndroidActivityProvider};
};

class VeskDeviceIdTracker : public ModuleApiBase::Bindings::NativeModule<VeskDeviceIdTrackerDescriptor>,
                            public IVeskDeviceIdTracker {
public:
    using Descriptor = VeskDeviceIdTrackerDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate VeskDeviceIdTracker Module.".
    VeskDeviceIdTracker(Dependency logger, Dependency trackingIdProvider, Dependency tracking,
                        Dependency androidActivityProvider);

    std::int64_t GetId() override;
};

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::API
