/*
 * Maps a ModuleType value to its binding class entirely at compile time. ModuleClassOf selects the
 * ModuleClass specialization for the value and reads the member "type", which that row inherits
 * from std::type_identity. The rows hold no data and create no module; they only let templates go
 * from an enum value to a class and its descriptor. Reading a descriptor needs the complete class,
 * which is why the full binding headers are included here and not just forward declarations.
 */
#pragma once
// The binding class of each module type. A class's descriptor names its library and the
// module types its constructor takes, in order: the registry's dependency lists and its
// factories read them from here.
#include <type_traits>

#include "Vesk/RUVO/AbTest/API/AbTest.hpp"
#include "Vesk/RUVO/ActionCode/API/ActionCode.hpp"
#include "Vesk/RUVO/Ads/API/Ads.hpp"
#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/AndroidInfo/API/AndroidInfo.hpp"
#include "Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp"
#include "Vesk/RUVO/AppVersionNotifier/API/AppVersionNotifier.hpp"
#include "Vesk/RUVO/AttConsent/API/AttConsent.hpp"
#include "Vesk/RUVO/AttConsentViews/API/AttConsentViews.hpp"
#include "Vesk/RUVO/Breadcrumb/API/Breadcrumb.hpp"
#include "Vesk/RUVO/Catalog/API/Catalog.hpp"
#include "Vesk/RUVO/Cloudstorage/API/Cloudstorage.hpp"
#include "Vesk/RUVO/CrashReporter/API/CrashReporter.hpp"
#include "Vesk/RUVO/CuidProvider/API/CuidProvider.hpp"
#include "Vesk/RUVO/Deeplinks/API/Deeplinks.hpp"
#include "Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp"
#include "Vesk/RUVO/DirectMessage/API/DirectMessage.hpp"
#include "Vesk/RUVO/Downloader/API/Downloader.hpp"
#include "Vesk/RUVO/FileSystem/API/FileSystem.hpp"
#include "Vesk/RUVO/FirebaseAnalytics/API/FirebaseAnalytics.hpp"
#include "Vesk/RUVO/ForcedGameUpdate/API/ForcedGameUpdate.hpp"
#include "Vesk/RUVO/Friendship/API/Friendship.hpp"
#include "Vesk/RUVO/Guilds/API/Guilds.hpp"
#include "Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp"
#include "Vesk/RUVO/HelpCenter/API/HelpCenter.hpp"
#include "Vesk/RUVO/Http/API/Http.hpp"
#include "Vesk/RUVO/Identity/API/Identity.hpp"
#include "Vesk/RUVO/IdentityEmailPassword/API/IdentityEmailPassword.hpp"
#include "Vesk/RUVO/IdentityViewsController/API/IdentityViewsController.hpp"
#include "Vesk/RUVO/Inventory/API/Inventory.hpp"
#include "Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp"
#include "Vesk/RUVO/JsonRpc/API/JsonRpc.hpp"
#include "Vesk/RUVO/Libzip/API/Libzip.hpp"
#include "Vesk/RUVO/LifecycleTracking/API/LifecycleTracking.hpp"
#include "Vesk/RUVO/Livetask/API/Livetask.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/Monitor/API/Monitor.hpp"
#include "Vesk/RUVO/NamedEvents/API/NamedEvents.hpp"
#include "Vesk/RUVO/NativeSharing/API/NativeSharing.hpp"
#include "Vesk/RUVO/Notification/API/Notification.hpp"
#include "Vesk/RUVO/PopupWebview/API/PopupWebview.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/API/PrivacyAgeCompliance.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceOverlord.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceViews.hpp"
#include "Vesk/RUVO/PrivacyAndSecurity/API/PrivacyAndSecurity.hpp"
#include "Vesk/RUVO/Promotions/API/PromotionsBraze.hpp"
#include "Vesk/RUVO/RightToBeForgotten/API/RightToBeForgotten.hpp"
#include "Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"
#include "Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp"
#include "Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp"
#include "Vesk/RUVO/SocialMessaging/API/SocialMessaging.hpp"
#include "Vesk/RUVO/Store/API/Store.hpp"
#include "Vesk/RUVO/StoreBase/API/StoreBase.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"
#include "Vesk/RUVO/Timer/API/Timer.hpp"
#include "Vesk/RUVO/Tracking/API/Tracking.hpp"
#include "Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp"
#include "Vesk/RUVO/UrlLauncher/API/UrlLauncher.hpp"
#include "Vesk/RUVO/UrlProvider/API/UrlProvider.hpp"
#include "Vesk/RUVO/VeskConstantsEventBus/API/VeskConstantsEventBus.hpp"
#include "Vesk/RUVO/VeskDeviceIdTracker/API/VeskDeviceIdTracker.hpp"
#include "Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp"
#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"

namespace Vesk::RUVOInitializer {

// Declared but not defined, so looking up a value that has no row stops the build at that use
// instead of falling back to some default class. A new module type therefore needs its include and
// its row here. The argument must be a constant expression: a ModuleType known only at run time,
// like the one RUVO::GetModule receives, cannot select a row directly.
template <ModuleType type>
struct ModuleClass;

// The class names start from the global namespace on purpose. Inside Vesk::RUVOInitializer a plain
// RUVO finds the registry class once its header is included, and not the namespace Vesk::RUVO that
// holds the modules. A second row for the same value would be a redefinition error, so a value can
// have at most one class.
template <> struct ModuleClass<ModuleType::AbTest> : std::type_identity<::Vesk::RUVO::AbTest::API::AbTest> {};
template <> struct ModuleClass<ModuleType::ActionCode> : std::type_identity<::Vesk::RUVO::ActionCode::API::ActionCode> {};
template <> struct ModuleClass<ModuleType::Ads> : std::type_identity<::Vesk::RUVO::Ads::API::Ads> {};
template <> struct ModuleClass<ModuleType::AppVersionNotifier> : std::type_identity<::Vesk::RUVO::AppVersionNotifier::API::AppVersionNotifier> {};
template <> struct ModuleClass<ModuleType::AttConsent> : std::type_identity<::Vesk::RUVO::AttConsent::API::AttConsent> {};
template <> struct ModuleClass<ModuleType::AttConsentViews> : std::type_identity<::Vesk::RUVO::AttConsentViews::API::AttConsentViews> {};
template <> struct ModuleClass<ModuleType::Breadcrumb> : std::type_identity<::Vesk::RUVO::Breadcrumb::API::Breadcrumb> {};
template <> struct ModuleClass<ModuleType::Catalog> : std::type_identity<::Vesk::RUVO::Catalog::API::Catalog> {};
template <> struct ModuleClass<ModuleType::Cloudstorage> : std::type_identity<::Vesk::RUVO::Cloudstorage::API::Cloudstorage> {};
template <> struct ModuleClass<ModuleType::CrashReporter> : std::type_identity<::Vesk::RUVO::CrashReporter::API::CrashReporter> {};
template <> struct ModuleClass<ModuleType::CuidProvider> : std::type_identity<::Vesk::RUVO::CuidProvider::API::CuidProvider> {};
template <> struct ModuleClass<ModuleType::Deeplinks> : std::type_identity<::Vesk::RUVO::Deeplinks::API::Deeplinks> {};
template <> struct ModuleClass<ModuleType::DeviceInfo> : std::type_identity<::Vesk::RUVO::DeviceInfo::API::DeviceInfo> {};
template <> struct ModuleClass<ModuleType::DirectMessage> : std::type_identity<::Vesk::RUVO::DirectMessage::API::DirectMessage> {};
template <> struct ModuleClass<ModuleType::Downloader> : std::type_identity<::Vesk::RUVO::Downloader::API::Downloader> {};
// The FileSystem accessor casts to this concrete class with dynamic_pointer_cast. An object of an
// unrelated class made for this type would compile, but the accessor would answer null.
template <> struct ModuleClass<ModuleType::FileSystem> : std::type_identity<::Vesk::RUVO::FileSystem::API::FileSystem> {};
template <> struct ModuleClass<ModuleType::FirebaseAnalytics> : std::type_identity<::Vesk::RUVO::FirebaseAnalytics::API::FirebaseAnalytics> {};
template <> struct ModuleClass<ModuleType::ForcedGameUpdate> : std::type_identity<::Vesk::RUVO::ForcedGameUpdate::API::ForcedGameUpdate> {};
template <> struct ModuleClass<ModuleType::Friendship> : std::type_identity<::Vesk::RUVO::Friendship::API::Friendship> {};
template <> struct ModuleClass<ModuleType::Guilds> : std::type_identity<::Vesk::RUVO::Guilds::API::Guilds> {};
template <> struct ModuleClass<ModuleType::HealthMonitor> : std::type_identity<::Vesk::RUVO::HealthMonitor::API::HealthMonitor> {};
template <> struct ModuleClass<ModuleType::HelpCenter> : std::type_identity<::Vesk::RUVO::HelpCenter::API::HelpCenter> {};
template <> struct ModuleClass<ModuleType::Http> : std::type_identity<::Vesk::RUVO::Http::API::Http> {};
template <> struct ModuleClass<ModuleType::Identity> : std::type_identity<::Vesk::RUVO::Identity::API::Identity> {};
template <> struct ModuleClass<ModuleType::IdentityEmailPassword> : std::type_identity<::Vesk::RUVO::IdentityEmailPassword::API::IdentityEmailPassword> {};
template <> struct ModuleClass<ModuleType::IdentityViewsController> : std::type_identity<::Vesk::RUVO::IdentityViewsController::API::IdentityViewsController> {};
template <> struct ModuleClass<ModuleType::Inventory> : std::type_identity<::Vesk::RUVO::Inventory::API::Inventory> {};
template <> struct ModuleClass<ModuleType::ItemDeliverer> : std::type_identity<::Vesk::RUVO::ItemDeliverer::API::ItemDeliverer> {};
template <> struct ModuleClass<ModuleType::JsonRpc> : std::type_identity<::Vesk::RUVO::JsonRpc::API::JsonRpc> {};
// The rows follow the order of the accessors in RUVO.hpp, which puts the three Vesk modules
// between JsonRpc and Libzip, while the includes above are alphabetical. The order has no effect
// on the lookup; keeping it makes a missing row easier to spot.
template <> struct ModuleClass<ModuleType::VeskConstantsEventBus> : std::type_identity<::Vesk::RUVO::VeskConstantsEventBus::API::VeskConstantsEventBus> {};
template <> struct ModuleClass<ModuleType::VeskDeviceIdTracker> : std::type_identity<::Vesk::RUVO::VeskDeviceIdTracker::API::VeskDeviceIdTracker> {};
template <> struct ModuleClass<ModuleType::VeskHttpHeaders> : std::type_identity<::Vesk::RUVO::VeskHttpHeaders::API::VeskHttpHeaders> {};
template <> struct ModuleClass<ModuleType::Libzip> : std::type_identity<::Vesk::RUVO::Libzip::API::Libzip> {};
// The class has to implement ILifecycleTracking. If it did not, the accessor's cast would give
// null, which RuvoLifecycle takes for a module that is switched off, and the app start would go
// unreported without an error.
template <> struct ModuleClass<ModuleType::LifecycleTracking> : std::type_identity<::Vesk::RUVO::LifecycleTracking::API::LifecycleTracking> {};
template <> struct ModuleClass<ModuleType::Livetask> : std::type_identity<::Vesk::RUVO::Livetask::API::Livetask> {};
template <> struct ModuleClass<ModuleType::Logger> : std::type_identity<::Vesk::RUVO::Logger::API::Logger> {};
template <> struct ModuleClass<ModuleType::Monitor> : std::type_identity<::Vesk::RUVO::Monitor::API::Monitor> {};
template <> struct ModuleClass<ModuleType::NamedEvents> : std::type_identity<::Vesk::RUVO::NamedEvents::API::NamedEvents> {};
template <> struct ModuleClass<ModuleType::Notification> : std::type_identity<::Vesk::RUVO::Notification::API::Notification> {};
template <> struct ModuleClass<ModuleType::NativeSharing> : std::type_identity<::Vesk::RUVO::NativeSharing::API::NativeSharing> {};
template <> struct ModuleClass<ModuleType::PopupWebview> : std::type_identity<::Vesk::RUVO::PopupWebview::API::PopupWebview> {};
// The enum name and the namespace differ here: PromotionsBraze lives in Promotions. A macro that
// built the class path from the enum name alone would not work for this row.
template <> struct ModuleClass<ModuleType::PromotionsBraze> : std::type_identity<::Vesk::RUVO::Promotions::API::PromotionsBraze> {};
template <> struct ModuleClass<ModuleType::PrivacyAgeCompliance> : std::type_identity<::Vesk::RUVO::PrivacyAgeCompliance::API::PrivacyAgeCompliance> {};
// Another row that breaks the naming pattern: the class is in the namespace and include folder of
// PrivacyAgeComplianceViews, next to the class of the following row. They are still two module
// types, each with its own accessor.
template <> struct ModuleClass<ModuleType::PrivacyAgeComplianceOverlord> : std::type_identity<::Vesk::RUVO::PrivacyAgeComplianceViews::API::PrivacyAgeComplianceOverlord> {};
template <> struct ModuleClass<ModuleType::PrivacyAgeComplianceViews> : std::type_identity<::Vesk::RUVO::PrivacyAgeComplianceViews::API::PrivacyAgeComplianceViews> {};
template <> struct ModuleClass<ModuleType::PrivacyAndSecurity> : std::type_identity<::Vesk::RUVO::PrivacyAndSecurity::API::PrivacyAndSecurity> {};
template <> struct ModuleClass<ModuleType::RightToBeForgotten> : std::type_identity<::Vesk::RUVO::RightToBeForgotten::API::RightToBeForgotten> {};
// The factory for this type also uses the SDK folder that the registry captures at registration.
// That string is not a module type, so it cannot come from the descriptor's dependency list.
template <> struct ModuleClass<ModuleType::RootDirProvider> : std::type_identity<::Vesk::RUVO::RootDirProvider::API::RootDirProvider> {};
template <> struct ModuleClass<ModuleType::SessionKeyProvider> : std::type_identity<::Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider> {};
// This row and the next differ by one word. Swapped classes would still compile here; the mistake
// would show only at run time, when the accessors cast to ISignInClientProvider and
// ISignInSourceProvider and got null, unless a class implemented both.
template <> struct ModuleClass<ModuleType::SignInClientProvider> : std::type_identity<::Vesk::RUVO::SignInClientProvider::API::SignInClientProvider> {};
template <> struct ModuleClass<ModuleType::SignInSourceProvider> : std::type_identity<::Vesk::RUVO::SignInSourceProvider::API::SignInSourceProvider> {};
template <> struct ModuleClass<ModuleType::SocialMessaging> : std::type_identity<::Vesk::RUVO::SocialMessaging::API::SocialMessaging> {};
template <> struct ModuleClass<ModuleType::Store> : std::type_identity<::Vesk::RUVO::Store::API::Store> {};
// Store and StoreBase are separate module types. Their accessors return a plain ModulePtr with no
// cast, so a wrong class in either row would not turn into a null there and would reach the
// caller.
template <> struct ModuleClass<ModuleType::StoreBase> : std::type_identity<::Vesk::RUVO::StoreBase::API::StoreBase> {};
// RuvoLifecycle pumps this module every frame through ITaskQueue. A class without that interface
// would become null in the accessor, and the native tasks would silently stop being processed.
template <> struct ModuleClass<ModuleType::TaskQueue> : std::type_identity<::Vesk::RUVO::TaskQueue::API::TaskQueue> {};
template <> struct ModuleClass<ModuleType::TermsOfUse> : std::type_identity<::Vesk::RUVO::TermsOfUse::API::TermsOfUse> {};
template <> struct ModuleClass<ModuleType::TermsOfUseViews> : std::type_identity<::Vesk::RUVO::TermsOfUseViews::API::TermsOfUseViews> {};
// Time and Timer are one letter apart, and both accessors cast to the concrete class, so each row
// must name exactly the class its accessor expects.
template <> struct ModuleClass<ModuleType::Time> : std::type_identity<::Vesk::RUVO::Time::API::Time> {};
template <> struct ModuleClass<ModuleType::Timer> : std::type_identity<::Vesk::RUVO::Timer::API::Timer> {};
template <> struct ModuleClass<ModuleType::Tracking> : std::type_identity<::Vesk::RUVO::Tracking::API::Tracking> {};
template <> struct ModuleClass<ModuleType::TrackingIdProvider> : std::type_identity<::Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider> {};
template <> struct ModuleClass<ModuleType::UrlLauncher> : std::type_identity<::Vesk::RUVO::UrlLauncher::API::UrlLauncher> {};
template <> struct ModuleClass<ModuleType::UrlProvider> : std::type_identity<::Vesk::RUVO::UrlProvider::API::UrlProvider> {};
// The Android rows have no platform condition, so these three binding headers must also compile in
// a desktop build.
template <> struct ModuleClass<ModuleType::AndroidActivityProvider> : std::type_identity<::Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider> {};
template <> struct ModuleClass<ModuleType::AndroidInfo> : std::type_identity<::Vesk::RUVO::AndroidInfo::API::AndroidInfo> {};
// The accessor hands out IAndroidLifecycle, but RUVO::RelayActivityEvents takes this concrete
// class, because the relay works with the module's native instance and library. Code that sets up
// the relay therefore needs the class named here and not just the interface.
template <> struct ModuleClass<ModuleType::AndroidLifecycle> : std::type_identity<::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle> {};

// Spares callers the typename and ::type that a dependent name needs. For example,
// ModuleClassOf<ModuleType::PromotionsBraze> is Promotions::API::PromotionsBraze itself, not a
// wrapper around it, so its static members can be reached directly.
template <ModuleType type>
using ModuleClassOf = typename ModuleClass<type>::type;

}  // namespace Vesk::RUVOInitializer
