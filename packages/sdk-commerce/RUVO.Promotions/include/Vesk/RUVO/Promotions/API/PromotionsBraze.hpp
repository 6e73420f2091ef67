#pragma once
// The promotions module, excluded from this build: no native library is bound and the
// constructor always throws "The PromotionsBraze Module has been excluded from the build
// using the preprocessing directive 'EXCLUDE_RUVO_PROMOTIONS_BRAZE' and cannot be instantiated.".
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/Promotions/Data/PromotionsBrazeConfig.hpp"

namespace Vesk::RUVO::Promotions::API {

class PromotionsBraze : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The Android configuration argument is not modelled here (see the module's report).
    PromotionsBraze(Dependency logger, Dependency taskQueue, Dependency cuidProvider, Dependency time, Dependency timer,
                    Dependency tracking, Dependency notification, Dependency trackingIdProvider, Dependency fileSystem,
                    Dependency rootDirProvider, Dependency activityProvider, Dependency androidLifecycle,
                    const std::optional<std::string>& appVersion, const std::optional<std::string>& apiKey,
                    const std::optional<std::string>& sdkEndpoint, const Data::PromotionsBrazeConfig& config);

protected:
    void ReleaseUnmanagedResources() override {}
};

}  // namespace Vesk::RUVO::Promotions::API
