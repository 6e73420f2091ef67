#pragma once
// The analytics module, excluded from this build: the constructor runs the module base and
// then always throws "The FirebaseAnalytics Module has been excluded from the build using
// the preprocessing directive 'EXCLUDE_RUVO_FIREBASE_ANALYTICS' and cannot be instantiated.".
#include "Vesk/RUVO/FirebaseAnalytics/API/IFirebaseAnalytics.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::FirebaseAnalytics::API {

class FirebaseAnalytics : public ModuleApiBase::RuvoModule, public IFirebaseAnalytics {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_FIREBASE_ANALYTICS";

    FirebaseAnalytics(Dependency logger, Dependency androidActivityProvider);

    // Unreachable: there is never an instance to call them on.
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<Data::FirebaseAnalyticsEventParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

protected:
    // There is no native instance to free.
    void ReleaseUnmanagedResources() override {}
};

}  // namespace Vesk::RUVO::FirebaseAnalytics::API
