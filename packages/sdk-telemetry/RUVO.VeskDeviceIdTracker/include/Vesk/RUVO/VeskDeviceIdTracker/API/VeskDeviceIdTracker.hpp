#pragma once
// The device-id tracker over libruvo-vesk-device-id-tracker (24-byte block, one entry).
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/VeskDeviceIdTracker/API/IVeskDeviceIdTracker.hpp"
#include "Vesk/RUVO/VeskDeviceIdTracker/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::VeskDeviceIdTracker::API {

static_assert(sizeof(VeskDeviceIdTrackerModule) == 24);

class VeskDeviceIdTracker : public ModuleApiBase::RuvoModule, public IVeskDeviceIdTracker {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Null modules are passed as 0. No instance throws "Unable to instantiate VeskDeviceIdTracker Module.".
    VeskDeviceIdTracker(Dependency logger, Dependency trackingIdProvider, Dependency tracking,
                        Dependency androidActivityProvider);
    ~VeskDeviceIdTracker() override = default;

    std::int64_t GetId() override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    VeskDeviceIdTrackerModule nativeInstance_{};
};

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::API
