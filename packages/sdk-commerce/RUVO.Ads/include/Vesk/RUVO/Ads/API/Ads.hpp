#pragma once
// The ads module, excluded from this build: no native library is bound and the constructor
// always throws "The Ads Module has been excluded from the build using the preprocessing
// directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated.".
#include <memory>

#include "Vesk/RUVO/Ads/Data/AdsConfig.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Ads::API {

class Ads : public ModuleApiBase::RuvoModule {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    Ads(Dependency logger, Dependency timer, Dependency cuidProvider, Dependency signInSourceProvider,
        Dependency trackingIdProvider, Dependency androidActivityProvider, Dependency taskQueue, Dependency monitor,
        Dependency breadcrumb, Dependency sessionKeyProvider, Dependency tracking, const Data::AdsConfig& config,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);

protected:
    void ReleaseUnmanagedResources() override {}
};

}  // namespace Vesk::RUVO::Ads::API
