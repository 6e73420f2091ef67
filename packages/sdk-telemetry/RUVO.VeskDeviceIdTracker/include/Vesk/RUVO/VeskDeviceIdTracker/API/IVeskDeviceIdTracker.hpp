#pragma once
// The SDK's device id.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::VeskDeviceIdTracker::API {

class IVeskDeviceIdTracker : public virtual ModuleApiBase::IRuvoModule {
public:
    // The library's 64-bit id, unchanged.
    virtual std::int64_t GetId() = 0;
};

}  // namespace Vesk::RUVO::VeskDeviceIdTracker::API
