/*
 * Defines the members that the interface requires, with the three methods sharing one throwing
 * helper.
 */
#include "Vesk/RUVO/FirebaseAnalytics/API/FirebaseAnalytics.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::FirebaseAnalytics::API {

namespace {

[[noreturn]] void ThrowNotImplemented() { throw ::Runtime::NotImplementedException("The method or operation is not implemented."); }

}  // namespace

FirebaseAnalytics::FirebaseAnalytics(const Dependency, const Dependency) {
    // The RuvoModule base is already built at this point, so the throw destroys it again, while no
    // FirebaseAnalytics destructor runs. The parameters are unnamed because neither is read.
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

void FirebaseAnalytics::SetCollectionEnabled(const bool) { ThrowNotImplemented(); }

void FirebaseAnalytics::LogEvent(const std::string&, const std::vector<Data::FirebaseAnalyticsEventParameter>&) {
    ThrowNotImplemented();
}

void FirebaseAnalytics::SetUserProperty(const std::string&, const std::string&) { ThrowNotImplemented(); }

}  // namespace Vesk::RUVO::FirebaseAnalytics::API
