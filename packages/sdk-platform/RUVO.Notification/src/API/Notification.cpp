/*
 * Implements the constructor, which ends in the exclusion error, and five operations of one shape:
 * open a call scope under the module name, convert the arguments, and call the table entry with
 * the stored state.
 */
#include "Vesk/RUVO/Notification/API/Notification.hpp"

namespace Vesk::RUVO::Notification::API {

// The parameters are unnamed because nothing reads them. When a constructor throws, the class's
// own destructor does not run; only the bases and members already built are destroyed.
Notification::Notification(Module, Module, Module, Module, Module, Module, Module, Module, Module, Module, Module, Module,
                           const std::string&) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// The plain operations on the table; no instance is ever completed, so none can run.
void Notification::EnableNotifications(const bool isQuiet) {
    // The scope is a named local so that it lasts until the function returns; as an unnamed
    // temporary it would end before the table call.
    const CallScope call = EnterCall(Descriptor::ModuleName);
    nativeInstance_.api.enable_notifications(nativeInstance_.state, isQuiet ? 1 : 0);
}

void Notification::ScheduleLocalNotification(const std::int32_t secondsOffsetFromNow, const std::string& title,
                                             const std::string& bodyText, const std::string& trackingType,
                                             const std::string& titleKey) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // The c_str pointers belong to the caller's strings and hold only while those strings live
    // unchanged, so a callee that needs the text later must copy it.
    nativeInstance_.api.schedule_local_notification(nativeInstance_.state, secondsOffsetFromNow, title.c_str(),
                                                    bodyText.c_str(), trackingType.c_str(), titleKey.c_str());
}

void Notification::CancelAllNotifications() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    nativeInstance_.api.cancel_all_notifications(nativeInstance_.state);
}

bool Notification::IsPushAvailable() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // The result is computed before the local scope is destroyed, so the table call still runs
    // inside it.
    return nativeInstance_.api.is_push_available(nativeInstance_.state) != 0;
}

bool Notification::IsPushEnabled() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    return nativeInstance_.api.is_push_enabled(nativeInstance_.state) != 0;
}

}  // namespace Vesk::RUVO::Notification::API
