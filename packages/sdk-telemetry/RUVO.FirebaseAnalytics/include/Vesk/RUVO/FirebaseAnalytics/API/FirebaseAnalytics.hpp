#pragma once
// The analytics module, excluded from this build: the constructor runs the module base and
// then always throws "The FirebaseAnalytics Module has been excluded from the build using
// the preprocessing directive 'EXCLUDE_RUVO_FIREBASE_ANALYTICS' and cannot be instantiated.".
// There is no native instance to free.
#include <string_view>

#include "Vesk/RUVO/FirebaseAnalytics/API/IFirebaseAnalytics.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::FirebaseAnalytics::API {

struct FirebaseAnalyticsDescriptor {
    static constexpr std::string_view ModuleName = "FirebaseAnalytics";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::AndroidActivityProvider};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_FIREBASE_ANALYTICS";
};

class FirebaseAnalytics : public ModuleApiBase::RuvoModule, public IFirebaseAnalytics {
public:
    using Descriptor = FirebaseAnalyticsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    FirebaseAnalytics(Dependency logger, Dependency androidActivityProvider);

    // Unreachable: there is never an instance to call them on.
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name,
                  const std::vector<Data::FirebaseAnalyticsEventParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
};

}  // namespace Vesk::RUVO::FirebaseAnalytics::API
