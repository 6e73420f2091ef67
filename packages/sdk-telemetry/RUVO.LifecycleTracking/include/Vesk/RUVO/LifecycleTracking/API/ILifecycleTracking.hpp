#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/RUVO/LifecycleTracking/Data/AppClientModuleVersion.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::LifecycleTracking::API {

class ILifecycleTracking : public virtual ModuleApiBase::IRuvoModule {
public:
    // appClientModuleVersions is one record by reference (or null): laid out for the call
    // and read back from the native copy afterwards. The count is passed unchanged.
    virtual void OnAppStart(const std::string& buildString, const std::string& referrer, const std::string& channelId,
                            std::shared_ptr<Data::AppClientModuleVersion>& appClientModuleVersions,
                            std::uint32_t appClientModuleCount) = 0;
    virtual void OnAppGotFocus() = 0;
};

}  // namespace Vesk::RUVO::LifecycleTracking::API
