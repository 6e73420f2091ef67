/*
 * Declares a C++ interface for notifications, a class that implements it, and the C-style function
 * table the class forwards to. A call enters with C++ strings and bools, is reduced to plain C
 * types, and goes to the table with the state pair as its first argument. The descriptor supplies
 * the module name, which labels both the per-call scope and the exclusion error. State and table
 * sit in one member, so filling that member is the precondition for every operation.
 */
#pragma once
// The notification module (push availability and permission, local notifications),
// excluded from this build: the constructor always throws "The Notification Module has
// been excluded from the build using the preprocessing directive
// 'EXCLUDE_RUVO_NOTIFICATION' and cannot be instantiated." and no native library is
// bound, so no operation can run.
#include <cstdint>
#include <string>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Notification::API {

// Two opaque pointers that are passed by value to each table entry. Copying the struct copies only
// the pointers, and it has no destructor, so it releases nothing itself.
struct NotificationState {
    void* impl;
    void* internalRuvoData;
};

// The table the module would call.
struct NotificationApi {
    void (*enable_notifications)(NotificationState state, std::uint8_t isQuiet);
    // The four text parameters share one type, so swapped arguments would still compile; keep the
    // order title, body, tracking type, title key.
    void (*schedule_local_notification)(NotificationState state, std::int32_t secondsOffsetFromNow, const char* title,
                                        const char* bodyText, const char* trackingType, const char* titleKey);
    void (*cancel_all_notifications)(NotificationState state);
    // The answer is a byte, not a bool: the caller compares it with 0, so 1 and 2 both read as
    // true.
    std::uint8_t (*is_push_available)(NotificationState state);
    std::uint8_t (*is_push_enabled)(NotificationState state);
};

struct NotificationModule {
    NotificationState state;
    NotificationApi api;
};

// Virtual inheritance lets a class that joins this interface with another virtual heir of
// IRuvoModule hold a single shared base object.
class INotification : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void EnableNotifications(bool isQuiet) = 0;
    virtual void ScheduleLocalNotification(std::int32_t secondsOffsetFromNow, const std::string& title,
                                           const std::string& bodyText, const std::string& trackingType,
                                           const std::string& titleKey) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual bool IsPushAvailable() = 0;
    virtual bool IsPushEnabled() = 0;
};

struct NotificationDescriptor {
    static constexpr std::string_view ModuleName = "Notification";
    // Twelve entries in the same order as the twelve module parameters of the constructor;
    // gameServerUrl is plain text, not a module, and has no entry here.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::NamedEvents,
        ModuleApiBase::ModuleType::AndroidActivityProvider,
        ModuleApiBase::ModuleType::AndroidLifecycle,
        ModuleApiBase::ModuleType::PrivacyAgeCompliance};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_NOTIFICATION";
};

class Notification : public ModuleApiBase::RuvoModule, public INotification {
public:
    using Descriptor = NotificationDescriptor;
    using Module = const ModuleApiBase::IRuvoModule*;
    // Every module argument has the same pointer type, so the compiler cannot detect two that are
    // swapped.
    Notification(Module logger, Module time, Module tracking, Module jsonRpc, Module signInSourceProvider,
                 Module cuidProvider, Module trackingIdProvider, Module deviceInfo, Module namedEvents,
                 Module activityProvider, Module lifecycle, Module privacyAgeCompliance, const std::string& gameServerUrl);

    void EnableNotifications(bool isQuiet) override;
    void ScheduleLocalNotification(std::int32_t secondsOffsetFromNow, const std::string& title,
                                   const std::string& bodyText, const std::string& trackingType,
                                   const std::string& titleKey) override;
    void CancelAllNotifications() override;
    bool IsPushAvailable() override;
    bool IsPushEnabled() override;

private:
    // The empty braces set both state pointers and all five table entries to null. A constructor
    // that returned normally would have to fill them first, since the operations call through the
    // table without a null check.
    NotificationModule nativeInstance_{};
};

}  // namespace Vesk::RUVO::Notification::API
