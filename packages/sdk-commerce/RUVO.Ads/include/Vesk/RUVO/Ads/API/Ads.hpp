#pragma once
// The ads module, excluded from this build: no native library is bound and the constructor
// always throws "The Ads Module has been excluded from the build using the preprocessing
// directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated.".
#include <memory>
#include <string_view>

#include "Vesk/RUVO/Ads/Data/AdsConfig.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Ads::API {

struct AdsDescriptor {
    static constexpr std::string_view ModuleName = "Ads";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::Timer, ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SignInSourceProvider, ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::AndroidActivityProvider, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Monitor, ModuleApiBase::ModuleType::Breadcrumb,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::Tracking};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_ADS";
};

class Ads : public ModuleApiBase::RuvoModule {
public:
    using Descriptor = AdsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    Ads(Dependency logger, Dependency timer, Dependency cuidProvider, Dependency signInSourceProvider,
        Dependency trackingIdProvider, Dependency androidActivityProvider, Dependency taskQueue, Dependency monitor,
        Dependency breadcrumb, Dependency sessionKeyProvider, Dependency tracking, const Data::AdsConfig& config,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
};

}  // namespace Vesk::RUVO::Ads::API
