#pragma once
// The promotions module, excluded from this build: no native library is bound and the
// constructor always throws "The PromotionsBraze Module has been excluded from the build
// using the preprocessing directive 'EXCLUDE_RUVO_PROMOTIONS_BRAZE' and cannot be instantiated.".
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/Promotions/Data/PromotionsBrazeConfig.hpp"

namespace Vesk::RUVO::Promotions::API {

struct PromotionsBrazeDescriptor {
    static constexpr std::string_view ModuleName = "PromotionsBraze";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::CuidProvider, ModuleApiBase::ModuleType::Time, ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::Tracking, ModuleApiBase::ModuleType::Notification,
        ModuleApiBase::ModuleType::TrackingIdProvider, ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::AndroidActivityProvider,
        ModuleApiBase::ModuleType::AndroidLifecycle};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_PROMOTIONS_BRAZE";
};

class PromotionsBraze : public ModuleApiBase::RuvoModule {
public:
    using Descriptor = PromotionsBrazeDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The Android configuration argument is not modelled here (see the module's report).
    PromotionsBraze(Dependency logger, Dependency taskQueue, Dependency cuidProvider, Dependency time, Dependency timer,
                    Dependency tracking, Dependency notification, Dependency trackingIdProvider, Dependency fileSystem,
                    Dependency rootDirProvider, Dependency activityProvider, Dependency androidLifecycle,
                    const std::optional<std::string>& appVersion, const std::optional<std::string>& apiKey,
                    const std::optional<std::string>& sdkEndpoint, const Data::PromotionsBrazeConfig& config);
};

}  // namespace Vesk::RUVO::Promotions::API
