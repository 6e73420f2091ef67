#pragma once
// Analytics events, user properties and the collection switch. Compiled out of this build:
// no instance exists, so none of these can run.
#include <string>
#include <vector>

#include "Vesk/RUVO/FirebaseAnalytics/Data/FirebaseAnalyticsEventParameter.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::FirebaseAnalytics::API {

class IFirebaseAnalytics : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Data::FirebaseAnalyticsEventParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace Vesk::RUVO::FirebaseAnalytics::API
