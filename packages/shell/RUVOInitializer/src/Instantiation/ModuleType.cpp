#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"

#include <array>

namespace Vesk::RUVOInitializer {

namespace {

using enum ::Vesk::RUVO::ModuleApiBase::ModuleType;

constexpr std::array<std::string_view, ModuleTypeCount> Names = {
    "AbTest",
    "ActionCode",
    "Ads",
    "AppVersionNotifier",
    "AttConsent",
    "AttConsentViews",
    "Breadcrumb",
    "Catalog",
    "Cloudstorage",
    "CrashReporter",
    "CuidProvider",
    "Deeplinks",
    "DeviceInfo",
    "DirectMessage",
    "Downloader",
    "FileSystem",
    "FirebaseAnalytics",
    "ForcedGameUpdate",
    "Friendship",
    "Guilds",
    "HealthMonitor",
    "HelpCenter",
    "Http",
    "Identity",
    "IdentityEmailPassword",
    "IdentityViewsController",
    "Inventory",
    "ItemDeliverer",
    "JsonRpc",
    "VeskConstantsEventBus",
    "VeskDeviceIdTracker",
    "VeskHttpHeaders",
    "Libzip",
    "LifecycleTracking",
    "Livetask",
    "Logger",
    "Monitor",
    "NamedEvents",
    "Notification",
    "NativeSharing",
    "PopupWebview",
    "PromotionsBraze",
    "PrivacyAgeCompliance",
    "PrivacyAgeComplianceOverlord",
    "PrivacyAgeComplianceViews",
    "PrivacyAndSecurity",
    "RightToBeForgotten",
    "RootDirProvider",
    "SessionKeyProvider",
    "SignInClientProvider",
    "SignInSourceProvider",
    "SocialMessaging",
    "Store",
    "StoreBase",
    "TaskQueue",
    "TermsOfUse",
    "TermsOfUseViews",
    "Time",
    "Timer",
    "Tracking",
    "TrackingIdProvider",
    "UrlLauncher",
    "UrlProvider",
    "AndroidActivityProvider",
    "AndroidInfo",
    "AndroidLifecycle",
};

constexpr ModuleType AbTestDependencies[] = {Logger, CuidProvider, Time, RootDirProvider, FileSystem, Tracking, JsonRpc};
constexpr ModuleType ActionCodeDependencies[] = {Logger, UrlProvider, JsonRpc};
constexpr ModuleType AdsDependencies[] = {Logger, Timer, CuidProvider, SignInSourceProvider, TrackingIdProvider, AndroidActivityProvider, TaskQueue, Monitor, Breadcrumb, SessionKeyProvider, Tracking};
constexpr ModuleType AppVersionNotifierDependencies[] = {Logger, RootDirProvider, FileSystem, TaskQueue, Timer};
constexpr ModuleType AttConsentDependencies[] = {Logger};
constexpr ModuleType AttConsentViewsDependencies[] = {Logger, AttConsent, RootDirProvider, FileSystem, DeviceInfo, PopupWebview, Tracking, Time, TrackingIdProvider};
constexpr ModuleType BreadcrumbDependencies[] = {Logger};
constexpr ModuleType CatalogDependencies[] = {Logger, FileSystem, JsonRpc, Time, RootDirProvider, TaskQueue, UrlProvider};
constexpr ModuleType CloudstorageDependencies[] = {Logger, AndroidActivityProvider};
constexpr ModuleType CrashReporterDependencies[] = {Logger, Breadcrumb, DeviceInfo, JsonRpc, SignInSourceProvider, CuidProvider, TrackingIdProvider, RootDirProvider, FileSystem, AbTest, UrlProvider};
constexpr ModuleType CuidProviderDependencies[] = {Logger};
constexpr ModuleType DeeplinksDependencies[] = {Logger, TaskQueue, Tracking, SignInSourceProvider, JsonRpc, UrlProvider, CuidProvider, TrackingIdProvider, DeviceInfo, SessionKeyProvider, AppVersionNotifier, Http, Timer, AndroidLifecycle};
constexpr ModuleType DeviceInfoDependencies[] = {Logger, FileSystem, AndroidActivityProvider, TaskQueue, Timer};
constexpr ModuleType DirectMessageDependencies[] = {Logger, SessionKeyProvider, UrlProvider, Http, Timer, VeskHttpHeaders, TaskQueue};
constexpr ModuleType DownloaderDependencies[] = {Logger, RootDirProvider, Time, Timer, FileSystem, Http, TaskQueue};
constexpr ModuleType FileSystemDependencies[] = {Logger, TaskQueue, AndroidActivityProvider};
constexpr ModuleType FirebaseAnalyticsDependencies[] = {Logger, AndroidActivityProvider};
constexpr ModuleType ForcedGameUpdateDependencies[] = {Logger, Tracking, JsonRpc, FileSystem, DeviceInfo, SessionKeyProvider, UrlProvider, TrackingIdProvider, TaskQueue};
constexpr ModuleType FriendshipDependencies[] = {Logger, JsonRpc, CuidProvider, FileSystem, RootDirProvider, SessionKeyProvider, UrlProvider};
constexpr ModuleType GuildsDependencies[] = {Logger, UrlProvider, JsonRpc, CuidProvider, FileSystem, RootDirProvider, SessionKeyProvider};
constexpr ModuleType HealthMonitorDependencies[] = {Logger, Time, Http, Timer, TaskQueue, DeviceInfo, CuidProvider, TrackingIdProvider, JsonRpc, Tracking, Downloader, UrlProvider, FileSystem, ItemDeliverer, Inventory};
constexpr ModuleType HelpCenterDependencies[] = {Logger, RootDirProvider, FileSystem, PopupWebview, CuidProvider, SessionKeyProvider, SignInSourceProvider, Tracking, TrackingIdProvider, DeviceInfo};
constexpr ModuleType HttpDependencies[] = {Logger, Time, TaskQueue};
constexpr ModuleType IdentityDependencies[] = {Logger, CuidProvider, SessionKeyProvider, TrackingIdProvider, JsonRpc, Time, Timer, DeviceInfo, SignInClientProvider, SignInSourceProvider, FileSystem, RootDirProvider, Tracking, Breadcrumb, UrlProvider, Cloudstorage};
constexpr ModuleType IdentityEmailPasswordDependencies[] = {Logger, JsonRpc, UrlProvider, Identity, TrackingIdProvider, Breadcrumb};
constexpr ModuleType IdentityViewsControllerDependencies[] = {Logger, RootDirProvider, FileSystem, PopupWebview, IdentityEmailPassword, Identity, PrivacyAndSecurity, DeviceInfo, UrlLauncher, Downloader, NamedEvents};
constexpr ModuleType InventoryDependencies[] = {Logger, FileSystem, TaskQueue, RootDirProvider, JsonRpc, SessionKeyProvider, UrlProvider, Identity};
constexpr ModuleType ItemDelivererDependencies[] = {Logger, FileSystem, JsonRpc, TaskQueue, CuidProvider, Tracking, RootDirProvider, SessionKeyProvider, Livetask, UrlProvider};
constexpr ModuleType JsonRpcDependencies[] = {Logger, TaskQueue, Timer, Http, VeskHttpHeaders, UrlProvider};
constexpr ModuleType VeskConstantsEventBusDependencies[] = {Logger, TaskQueue};
constexpr ModuleType VeskDeviceIdTrackerDependencies[] = {Logger, TrackingIdProvider, Tracking, AndroidActivityProvider};
constexpr ModuleType VeskHttpHeadersDependencies[] = {Logger, DeviceInfo};
constexpr ModuleType LibzipDependencies[] = {Logger, FileSystem};
constexpr ModuleType LifecycleTrackingDependencies[] = {Logger, TrackingIdProvider, SignInSourceProvider, CuidProvider, DeviceInfo, Time, Timer, FileSystem, RootDirProvider, Tracking, JsonRpc, UrlProvider, AndroidInfo, AndroidActivityProvider};
constexpr ModuleType LivetaskDependencies[] = {Logger, SessionKeyProvider, UrlProvider, Http, Timer, VeskHttpHeaders, JsonRpc, Tracking, TaskQueue};
constexpr ModuleType MonitorDependencies[] = {Logger, Timer, CuidProvider, TrackingIdProvider, DeviceInfo, Http, TaskQueue};
constexpr ModuleType NamedEventsDependencies[] = {Logger, TaskQueue};
constexpr ModuleType NotificationDependencies[] = {Logger, Time, Tracking, JsonRpc, SignInSourceProvider, CuidProvider, TrackingIdProvider, DeviceInfo, NamedEvents, AndroidActivityProvider, AndroidLifecycle, PrivacyAgeCompliance};
constexpr ModuleType NativeSharingDependencies[] = {Logger, CuidProvider, FileSystem, RootDirProvider, Tracking, AndroidActivityProvider, AndroidLifecycle};
constexpr ModuleType PopupWebviewDependencies[] = {Logger, DeviceInfo, Tracking, AndroidActivityProvider, Breadcrumb};
constexpr ModuleType PromotionsBrazeDependencies[] = {Logger, TaskQueue, CuidProvider, Time, Timer, Tracking, Notification, TrackingIdProvider, FileSystem, RootDirProvider, AndroidActivityProvider, AndroidLifecycle};
constexpr ModuleType PrivacyAgeComplianceDependencies[] = {Logger, CuidProvider, SessionKeyProvider, JsonRpc, Timer, RootDirProvider, Tracking, FileSystem, UrlProvider};
constexpr ModuleType PrivacyAgeComplianceOverlordDependencies[] = {Logger, CuidProvider, SessionKeyProvider, FileSystem, RootDirProvider, PrivacyAgeCompliance, PrivacyAgeComplianceViews};
constexpr ModuleType PrivacyAgeComplianceViewsDependencies[] = {Logger, PopupWebview, PrivacyAgeCompliance, TaskQueue, DeviceInfo, Tracking, RootDirProvider, UrlLauncher, SessionKeyProvider, Time, CuidProvider, UrlProvider, TrackingIdProvider};
constexpr ModuleType PrivacyAndSecurityDependencies[] = {Logger, JsonRpc, TrackingIdProvider, DeviceInfo, UrlProvider};
constexpr ModuleType RightToBeForgottenDependencies[] = {Logger, JsonRpc, PopupWebview, FileSystem, RootDirProvider};
constexpr ModuleType RootDirProviderDependencies[] = {Logger};
constexpr ModuleType SessionKeyProviderDependencies[] = {Logger};
constexpr ModuleType SignInClientProviderDependencies[] = {Logger};
constexpr ModuleType SignInSourceProviderDependencies[] = {Logger};
constexpr ModuleType SocialMessagingDependencies[] = {Logger, UrlProvider, JsonRpc, SessionKeyProvider, Timer};
constexpr ModuleType StoreDependencies[] = {Logger, JsonRpc, TaskQueue, Timer, CuidProvider, TrackingIdProvider, StoreBase, Tracking, UrlProvider, SessionKeyProvider};
constexpr ModuleType StoreBaseDependencies[] = {Logger, AndroidActivityProvider, AndroidLifecycle};
constexpr ModuleType TaskQueueDependencies[] = {Logger, Time};
constexpr ModuleType TermsOfUseDependencies[] = {Logger, DeviceInfo, JsonRpc, TrackingIdProvider, FileSystem, RootDirProvider, UrlProvider, CuidProvider, SessionKeyProvider, Cloudstorage};
constexpr ModuleType TermsOfUseViewsDependencies[] = {Logger, TermsOfUse, DeviceInfo, Time, Tracking, RootDirProvider, FileSystem, CuidProvider, SessionKeyProvider, PopupWebview, UrlLauncher, TaskQueue};
constexpr ModuleType TimeDependencies[] = {Logger};
constexpr ModuleType TimerDependencies[] = {Time, Logger, TaskQueue};
constexpr ModuleType TrackingDependencies[] = {CuidProvider, Logger, SignInSourceProvider, TrackingIdProvider, Time, TaskQueue, Timer, Http, VeskHttpHeaders, JsonRpc, SessionKeyProvider, UrlProvider, RootDirProvider, FileSystem};
constexpr ModuleType TrackingIdProviderDependencies[] = {Logger, DeviceInfo};
constexpr ModuleType UrlLauncherDependencies[] = {Logger, AndroidActivityProvider};
constexpr ModuleType UrlProviderDependencies[] = {Logger, SessionKeyProvider};
constexpr ModuleType AndroidActivityProviderDependencies[] = {Logger};
constexpr ModuleType AndroidInfoDependencies[] = {Logger, TaskQueue, AndroidActivityProvider};
constexpr ModuleType AndroidLifecycleDependencies[] = {Logger, TaskQueue};

constexpr std::array<std::span<const ModuleType>, ModuleTypeCount> Dependencies = {
    std::span<const ModuleType>(AbTestDependencies),
    std::span<const ModuleType>(ActionCodeDependencies),
    std::span<const ModuleType>(AdsDependencies),
    std::span<const ModuleType>(AppVersionNotifierDependencies),
    std::span<const ModuleType>(AttConsentDependencies),
    std::span<const ModuleType>(AttConsentViewsDependencies),
    std::span<const ModuleType>(BreadcrumbDependencies),
    std::span<const ModuleType>(CatalogDependencies),
    std::span<const ModuleType>(CloudstorageDependencies),
    std::span<const ModuleType>(CrashReporterDependencies),
    std::span<const ModuleType>(CuidProviderDependencies),
    std::span<const ModuleType>(DeeplinksDependencies),
    std::span<const ModuleType>(DeviceInfoDependencies),
    std::span<const ModuleType>(DirectMessageDependencies),
    std::span<const ModuleType>(DownloaderDependencies),
    std::span<const ModuleType>(FileSystemDependencies),
    std::span<const ModuleType>(FirebaseAnalyticsDependencies),
    std::span<const ModuleType>(ForcedGameUpdateDependencies),
    std::span<const ModuleType>(FriendshipDependencies),
    std::span<const ModuleType>(GuildsDependencies),
    std::span<const ModuleType>(HealthMonitorDependencies),
    std::span<const ModuleType>(HelpCenterDependencies),
    std::span<const ModuleType>(HttpDependencies),
    std::span<const ModuleType>(IdentityDependencies),
    std::span<const ModuleType>(IdentityEmailPasswordDependencies),
    std::span<const ModuleType>(IdentityViewsControllerDependencies),
    std::span<const ModuleType>(InventoryDependencies),
    std::span<const ModuleType>(ItemDelivererDependencies),
    std::span<const ModuleType>(JsonRpcDependencies),
    std::span<const ModuleType>(VeskConstantsEventBusDependencies),
    std::span<const ModuleType>(VeskDeviceIdTrackerDependencies),
    std::span<const ModuleType>(VeskHttpHeadersDependencies),
    std::span<const ModuleType>(LibzipDependencies),
    std::span<const ModuleType>(LifecycleTrackingDependencies),
    std::span<const ModuleType>(LivetaskDependencies),
    std::span<const ModuleType>(),
    std::span<const ModuleType>(MonitorDependencies),
    std::span<const ModuleType>(NamedEventsDependencies),
    std::span<const ModuleType>(NotificationDependencies),
    std::span<const ModuleType>(NativeSharingDependencies),
    std::span<const ModuleType>(PopupWebviewDependencies),
    std::span<const ModuleType>(PromotionsBrazeDependencies),
    std::span<const ModuleType>(PrivacyAgeComplianceDependencies),
    std::span<const ModuleType>(PrivacyAgeComplianceOverlordDependencies),
    std::span<const ModuleType>(PrivacyAgeComplianceViewsDependencies),
    std::span<const ModuleType>(PrivacyAndSecurityDependencies),
    std::span<const ModuleType>(RightToBeForgottenDependencies),
    std::span<const ModuleType>(RootDirProviderDependencies),
    std::span<const ModuleType>(SessionKeyProviderDependencies),
    std::span<const ModuleType>(SignInClientProviderDependencies),
    std::span<const ModuleType>(SignInSourceProviderDependencies),
    std::span<const ModuleType>(SocialMessagingDependencies),
    std::span<const ModuleType>(StoreDependencies),
    std::span<const ModuleType>(StoreBaseDependencies),
    std::span<const ModuleType>(TaskQueueDependencies),
    std::span<const ModuleType>(TermsOfUseDependencies),
    std::span<const ModuleType>(TermsOfUseViewsDependencies),
    std::span<const ModuleType>(TimeDependencies),
    std::span<const ModuleType>(TimerDependencies),
    std::span<const ModuleType>(TrackingDependencies),
    std::span<const ModuleType>(TrackingIdProviderDependencies),
    std::span<const ModuleType>(UrlLauncherDependencies),
    std::span<const ModuleType>(UrlProviderDependencies),
    std::span<const ModuleType>(AndroidActivityProviderDependencies),
    std::span<const ModuleType>(AndroidInfoDependencies),
    std::span<const ModuleType>(AndroidLifecycleDependencies),
};

}  // namespace

std::string_view ModuleTypeName(const ModuleType type) noexcept { return Names[IndexOf(type)]; }

std::span<const ModuleType> ModuleDependencies(const ModuleType type) noexcept { return Dependencies[IndexOf(type)]; }

}  // namespace Vesk::RUVOInitializer
