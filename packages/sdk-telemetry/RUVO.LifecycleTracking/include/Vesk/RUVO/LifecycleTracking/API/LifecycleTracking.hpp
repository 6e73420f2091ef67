#pragma once
// Lifecycle tracking over libruvo-lifecycle-tracking. Its fourteen dependencies reach the
// library only as native instance pointers (0 for a null one), so they are taken as modules
// of any kind; the order is the library's.
#include <cstdint>

#include "Vesk/RUVO/LifecycleTracking/API/ILifecycleTracking.hpp"
#include "Vesk/RUVO/LifecycleTracking/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::LifecycleTracking::API {

class LifecycleTracking : public ModuleApiBase::RuvoModule, public ILifecycleTracking {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // No instance throws "Unable to instantiate LifecycleTracking Module.".
    LifecycleTracking(Dependency logger, Dependency trackingIdProvider, Dependency signInSourceProvider,
                      Dependency cuidProvider, Dependency deviceInfo, Dependency time, Dependency timer,
                      Dependency fileSystem, Dependency rootDirProvider, Dependency tracking, Dependency jsonRpc,
                      Dependency urlProvider, Dependency androidInfo, Dependency androidActivityProvider,
                      std::int32_t veskAppId);
    ~LifecycleTracking() override = default;

    void OnAppStart(const std::string& buildString, const std::string& referrer, const std::string& channelId,
                    std::shared_ptr<Data::AppClientModuleVersion>& appClientModuleVersions,
                    std::uint32_t appClientModuleCount) override;
    void OnAppGotFocus() override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    LifecycleTrackingModule nativeInstance_{};
};

}  // namespace Vesk::RUVO::LifecycleTracking::API
