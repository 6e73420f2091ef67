#include "Vesk/RUVOInitializer/RUVO.hpp"

#include <exception>
#include <filesystem>

#include <Android/CurrentActivity.hpp>
#include <Engine/Application.hpp>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Assert/API/Assert.hpp"
#include "Vesk/RUVO/Assert/API/AssertLogHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/AndroidActivityProvider/API/AndroidActivityProvider.hpp"
#include "Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp"
#include "Vesk/RUVO/LifecycleTracking/API/LifecycleTracking.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp"
#include "Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp"
#include "Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/UrlProvider/API/UrlProvider.hpp"
#include "Vesk/RUVO/Cloudstorage/API/Cloudstorage.hpp"
#include "Vesk/RUVO/DeviceInfo/API/DeviceInfo.hpp"
#include "Vesk/RUVO/DeviceInfo/View/DisplayChangeWatcher.hpp"
#include "Vesk/RUVO/DirectMessage/API/DirectMessage.hpp"
#include "Vesk/RUVO/Downloader/API/Downloader.hpp"
#include "Vesk/RUVO/Http/API/Http.hpp"
#include "Vesk/RUVO/JsonRpc/API/JsonRpc.hpp"
#include "Vesk/RUVO/Libzip/API/Libzip.hpp"
#include "Vesk/RUVO/Livetask/API/Livetask.hpp"
#include "Vesk/RUVO/Notification/API/Notification.hpp"
#include "Vesk/RUVO/VeskHttpHeaders/API/VeskHttpHeaders.hpp"
#include "Vesk/RUVO/Breadcrumb/API/Breadcrumb.hpp"
#include "Vesk/RUVO/CrashReporter/API/CrashReporter.hpp"
#include "Vesk/RUVO/CuidProvider/API/CuidProvider.hpp"
#include "Vesk/RUVO/FirebaseAnalytics/API/FirebaseAnalytics.hpp"
#include "Vesk/RUVO/HealthMonitor/API/HealthMonitor.hpp"
#include "Vesk/RUVO/Monitor/API/Monitor.hpp"
#include "Vesk/RUVO/NamedEvents/API/NamedEvents.hpp"
#include "Vesk/RUVO/Tracking/API/Tracking.hpp"
#include "Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp"
#include "Vesk/RUVO/VeskConstantsEventBus/API/VeskConstantsEventBus.hpp"
#include "Vesk/RUVO/VeskDeviceIdTracker/API/VeskDeviceIdTracker.hpp"
#include "Vesk/RUVO/Identity/API/Identity.hpp"
#include "Vesk/RUVO/Identity/API/IdentityMock.hpp"
#include "Vesk/RUVO/RightToBeForgotten/API/RightToBeForgotten.hpp"
#include "Vesk/RUVO/PrivacyAndSecurity/API/PrivacyAndSecurity.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/API/PrivacyAgeComplianceViews.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/API/PrivacyAgeCompliance.hpp"
#include "Vesk/RUVO/IdentityViewsController/API/IdentityViewsController.hpp"
#include "Vesk/RUVO/AttConsentViews/API/AttConsentViews.hpp"
#include "Vesk/RUVO/AttConsent/API/AttConsent.hpp"
#include "Vesk/RUVO/IdentityEmailPassword/API/IdentityEmailPassword.hpp"
#include "Vesk/RUVO/PopupWebview/API/PopupWebview.hpp"
#include "Vesk/RUVO/PopupWebview/View/PopupWebviewWindow.hpp"
#include "Vesk/RUVO/TermsOfUse/API/TermsOfUse.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/TermsOfUseViews.hpp"
#include "Vesk/RUVO/AppVersionNotifier/API/AppVersionNotifier.hpp"
#include "Vesk/RUVO/AbTest/API/AbTest.hpp"
#include "Vesk/RUVO/ActionCode/API/ActionCode.hpp"
#include "Vesk/RUVO/ForcedGameUpdate/API/ForcedGameUpdate.hpp"
#include "Vesk/RUVO/NativeSharing/API/NativeSharing.hpp"
#include "Vesk/RUVO/HelpCenter/API/HelpCenter.hpp"
#include "Vesk/RUVO/Deeplinks/API/Deeplinks.hpp"
#include "Vesk/RUVO/Catalog/API/Catalog.hpp"
#include "Vesk/RUVO/Guilds/API/Guilds.hpp"
#include "Vesk/RUVO/Inventory/API/Inventory.hpp"
#include "Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp"
#include "Vesk/RUVOInitializer/Lifecycle/ActivityEventRelay.hpp"

namespace Vesk::RUVOInitializer {

namespace {

using Config = RuvoRunConfiguration;
using enum ::Vesk::RUVO::ModuleApiBase::ModuleType;
using Switch = bool (*)(const Config&);

struct Registration {
    ModuleType type;
    bool moduleSupportsLazy;
    Switch registeredWhen;  // null: always
};

constexpr bool Lazy = true;
constexpr bool Eager = false;

// The SDK's wiring, in registration order: creation kind and the switch that gates a row.
constexpr Registration Registrations[] = {
    {AbTest, Lazy, nullptr},
    {ActionCode, Lazy, nullptr},
    {Ads, Eager, [](const Config& c) { return c.InitializeAdsModule(); }},
    {AndroidInfo, Eager, nullptr},
    {AndroidActivityProvider, Lazy, nullptr},
    {AndroidLifecycle, Eager, nullptr},
    {AppVersionNotifier, Eager, nullptr},
    {AttConsent, Lazy, [](const Config& c) { return c.InitializeAdsModule() || c.InitializeLifecycleTracking(); }},
    {AttConsentViews, Lazy, [](const Config& c) { return c.InitializeAdsModule() || c.InitializeLifecycleTracking(); }},
    {Breadcrumb, Lazy, nullptr},
    {Catalog, Lazy, nullptr},
    {Cloudstorage, Lazy, nullptr},
    {CrashReporter, Lazy, nullptr},
    {CuidProvider, Lazy, nullptr},
    {Deeplinks, Eager, [](const Config& c) { return c.InitializeDeeplinks(); }},
    {DeviceInfo, Eager, nullptr},
    {DirectMessage, Eager, nullptr},
    {Downloader, Eager, nullptr},
    {FileSystem, Eager, nullptr},
    {FirebaseAnalytics, Lazy, [](const Config& c) { return c.InitializeFirebaseAnalytics(); }},
    {ForcedGameUpdate, Lazy, [](const Config& c) { return c.InitializeForcedGameUpdate(); }},
    {Friendship, Lazy, [](const Config& c) { return c.InitializeFriendship(); }},
    {Guilds, Lazy, nullptr},
    {HealthMonitor, Lazy, [](const Config& c) { return c.InitializeHealthMonitor(); }},
    {HelpCenter, Lazy, nullptr},
    {Http, Eager, nullptr},
    {Identity, Eager, nullptr},
    {IdentityEmailPassword, Eager, nullptr},
    {IdentityViewsController, Lazy, nullptr},
    {Inventory, Eager, [](const Config& c) { return c.InitializeInventory(); }},
    {ItemDeliverer, Lazy, [](const Config& c) { return c.InitializeItemDelieverer(); }},
    {JsonRpc, Eager, nullptr},
    {VeskConstantsEventBus, Lazy, nullptr},
    {VeskDeviceIdTracker, Eager, nullptr},
    {VeskHttpHeaders, Eager, nullptr},
    {Libzip, Lazy, [](const Config& c) { return c.InitializeLibzip(); }},
    {LifecycleTracking, Eager, [](const Config& c) { return c.InitializeLifecycleTracking(); }},
    {PromotionsBraze, Lazy, [](const Config& c) { return c.InitializePromotionsBraze(); }},
    {Livetask, Eager, nullptr},
    {Logger, Eager, nullptr},
    {Monitor, Lazy, nullptr},
    {NamedEvents, Lazy, nullptr},
    {NativeSharing, Eager, [](const Config& c) { return c.InitializeNativeSharing(); }},
    {Notification, Eager, [](const Config& c) { return c.SetupNotificationsAndroid(); }},
    {PopupWebview, Lazy, nullptr},
    {PrivacyAgeCompliance, Lazy, nullptr},
    {PrivacyAgeComplianceOverlord, Lazy, [](const Config& c) { return c.InitializePrivacyAgeComplianceOverlord(); }},
    {PrivacyAgeComplianceViews, Lazy, nullptr},
    {PrivacyAndSecurity, Lazy, nullptr},
    {RightToBeForgotten, Lazy, nullptr},
    {RootDirProvider, Eager, nullptr},
    {SessionKeyProvider, Lazy, nullptr},
    {SignInClientProvider, Lazy, nullptr},
    {SignInSourceProvider, Eager, nullptr},
    {SocialMessaging, Lazy, [](const Config& c) { return c.InitializeSocialMessaging(); }},
    {StoreBase, Lazy, [](const Config& c) { return c.InitializeStoreModule(); }},
    {Store, Lazy, [](const Config& c) { return c.InitializeStoreModule(); }},
    {TaskQueue, Eager, nullptr},
    {TermsOfUse, Lazy, [](const Config& c) { return c.InitializeTermsOfUse(); }},
    {TermsOfUseViews, Lazy, [](const Config& c) { return c.InitializeTermsOfUse(); }},
    {Time, Eager, nullptr},
    {Timer, Eager, nullptr},
    {Tracking, Lazy, nullptr},
    {TrackingIdProvider, Lazy, nullptr},
    {UrlLauncher, Lazy, nullptr},
    {UrlProvider, Eager, nullptr},
};
static_assert(std::size(Registrations) == ModuleTypeCount);

template <typename T>
const T* FieldAs(const RUVO& registry, const ModuleType type) {
    return dynamic_cast<const T*>(registry.Field(type).get());
}

// <persistent data>/<folder>/<name>, created when missing (a failure is ignored: the path
// is passed on as computed).
std::string EnsureDirectoryExistsAndReturnAbsolutePath(const std::string& folder, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(Engine::Application::persistentDataPath()) / folder / name;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path.string();
}

// The factories of the modules whose bindings this build has.
RUVO::Factory BuiltFactory(const ModuleType type) {
    namespace LoggerApi = ::Vesk::RUVO::Logger::API;
    namespace TimeApi = ::Vesk::RUVO::Time::API;
    namespace TimerApi = ::Vesk::RUVO::Timer::API;
    namespace TaskQueueApi = ::Vesk::RUVO::TaskQueue::API;
    switch (type) {
        case Logger:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<LoggerApi::Logger>(
                    static_cast<::Vesk::RUVO::Logger::Data::LoggerLevel>(r.Configuration()->LoggerLevel()));
            };
        case Time:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<TimeApi::Time>(FieldAs<LoggerApi::Logger>(r, Logger));
            };
        case TaskQueue:
            return [](RUVO& r) -> ModulePtr {
                // The task queue's defaults, with the per-frame budget of the asset.
                const ::Vesk::RUVO::TaskQueue::Data::TaskQueueConfig config(
                    std::nullopt, false, std::nullopt,
                    static_cast<std::uint32_t>(r.Configuration()->TaskQueueProcessTasksTimeLimit()), 1, false);
                return std::make_shared<TaskQueueApi::TaskQueue>(FieldAs<LoggerApi::Logger>(r, Logger),
                                                                 FieldAs<TimeApi::Time>(r, Time), config);
            };
        case Timer:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<TimerApi::Timer>(FieldAs<TimeApi::Time>(r, Time),
                                                         FieldAs<LoggerApi::Logger>(r, Logger),
                                                         FieldAs<TaskQueueApi::TaskQueue>(r, TaskQueue));
            };
        case AndroidActivityProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger), ::Android::CurrentActivity::Handle());
            };
        case AndroidInfo:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::AndroidInfo::API::AndroidInfo>(
                    FieldAs<LoggerApi::Logger>(r, Logger), FieldAs<TaskQueueApi::TaskQueue>(r, TaskQueue),
                    FieldAs<::Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider>(r, AndroidActivityProvider));
            };
        case AndroidLifecycle:
            return [](RUVO& r) -> ModulePtr {
                auto module = std::make_shared<::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle>(
                    FieldAs<LoggerApi::Logger>(r, Logger), FieldAs<TaskQueueApi::TaskQueue>(r, TaskQueue));
                r.RelayActivityEvents(*module);
                return module;
            };
        case FileSystem:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::FileSystem::API::FileSystem>(
                    FieldAs<LoggerApi::Logger>(r, Logger), FieldAs<TaskQueueApi::TaskQueue>(r, TaskQueue),
                    FieldAs<::Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider>(r, AndroidActivityProvider));
            };
        case UrlLauncher:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::UrlLauncher::API::UrlLauncher>(
                    FieldAs<LoggerApi::Logger>(r, Logger),
                    FieldAs<::Vesk::RUVO::AndroidActivityProvider::API::AndroidActivityProvider>(r, AndroidActivityProvider));
            };
        case RootDirProvider:
            return [](RUVO& r) -> ModulePtr {
                const std::string& folder = r.RuvoFolder();
                const std::string cache = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "cache");
                const std::string synced = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "synced");
                const std::string nonSynced = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "nonSynced");
                const std::string gameAssets = Engine::Application::streamingAssetsPath();
                const std::string shared = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "shared");
                return std::make_shared<::Vesk::RUVO::RootDirProvider::API::RootDirProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger), cache, synced, nonSynced, gameAssets, shared);
            };
        case LifecycleTracking:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::LifecycleTracking::API::LifecycleTracking>(
                    dep(Logger), dep(TrackingIdProvider), dep(SignInSourceProvider), dep(CuidProvider), dep(DeviceInfo),
                    dep(Time), dep(Timer), dep(FileSystem), dep(RootDirProvider), dep(Tracking), dep(JsonRpc),
                    dep(UrlProvider), dep(AndroidInfo), dep(AndroidActivityProvider), r.Configuration()->VeskAppId());
            };
        case SignInClientProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::SignInClientProvider::API::SignInClientProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger));
            };
        case SignInSourceProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::SignInSourceProvider::API::SignInSourceProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger));
            };
        case SessionKeyProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger));
            };
        case UrlProvider:
            return [](RUVO& r) -> ModulePtr {
                // The run configuration's server URL is all three base endpoints, read now.
                const std::string& serverUrl = r.Configuration()->ServerUrl();
                return std::make_shared<::Vesk::RUVO::UrlProvider::API::UrlProvider>(
                    FieldAs<LoggerApi::Logger>(r, Logger),
                    FieldAs<::Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider>(r, SessionKeyProvider), serverUrl,
                    serverUrl, serverUrl);
            };
        case Identity:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const Config& c = *r.Configuration();
                const ::Vesk::RUVO::Identity::Data::IdentityConfig config(
                    c.IdentityModuleRetriesByDefault(), c.IdentityModuleRetryInterval(), c.IdentityCloudStorageEnabled(),
                    c.IdentityMigrationEnabled());
                return std::make_shared<::Vesk::RUVO::Identity::API::Identity>(
                    dep(Logger), dep(CuidProvider), dep(SessionKeyProvider), dep(TrackingIdProvider), dep(JsonRpc),
                    dep(Time), dep(Timer), dep(DeviceInfo), dep(SignInClientProvider), dep(SignInSourceProvider),
                    dep(FileSystem), dep(RootDirProvider), dep(Tracking), dep(Breadcrumb), dep(UrlProvider),
                    c.UseCloudstorageModule() ? dep(Cloudstorage) : nullptr, static_cast<std::int64_t>(c.VeskAppId()),
                    Engine::Application::version(), &config);
            };
        case IdentityEmailPassword:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::IdentityEmailPassword::API::IdentityEmailPassword>(
                    dep(Logger), dep(JsonRpc), dep(UrlProvider), dep(Identity), dep(TrackingIdProvider), dep(Breadcrumb));
            };
        case AttConsent:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::AttConsent::API::AttConsent>(r.Field(Logger).get());
            };
        case AttConsentViews:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::AttConsentViews::API::AttConsentViews>(
                    dep(Logger), dep(AttConsent), dep(RootDirProvider), dep(FileSystem), dep(DeviceInfo),
                    dep(PopupWebview), dep(Tracking), dep(Time), dep(TrackingIdProvider));
            };
        case IdentityViewsController: {
            // Built once, when the registry registers its modules.
            const auto config = std::make_shared<const ::Vesk::RUVO::IdentityViewsController::Data::IdentityViewsControllerConfig>(
                ::Vesk::RUVO::IdentityViewsController::Data::IdentityViewsControllerConfig{std::string()});
            return [config](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::IdentityViewsController::API::IdentityViewsController>(
                    dep(Logger), dep(RootDirProvider), dep(FileSystem), dep(PopupWebview), dep(IdentityEmailPassword),
                    dep(Identity), dep(PrivacyAndSecurity), dep(DeviceInfo), dep(UrlLauncher), dep(Downloader),
                    dep(NamedEvents), r.Configuration()->VeskAppId(), config.get());
            };
        }
        case PrivacyAgeCompliance:
            return [](RUVO& r) -> ModulePtr {
                namespace AgeData = ::Vesk::RUVO::PrivacyAgeCompliance::Data;
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const Config& c = *r.Configuration();
                const AgeData::PrivacyAgeComplianceConfig config{
                    static_cast<AgeData::PrivacyAgeComplianceAgeComplianceCheckBehaviour>(
                        c.AgeComplianceAgeComplianceCheckBehaviour()),
                    c.PrivacyAgeComplicanceDeliveryRetryIntervalMilliseconds(), c.PrivacyAgeComplicanceDeliveryRetryCount(),
                    0, 0};
                return std::make_shared<::Vesk::RUVO::PrivacyAgeCompliance::API::PrivacyAgeCompliance>(
                    dep(Logger), dep(CuidProvider), dep(SessionKeyProvider), dep(JsonRpc), dep(Timer), dep(RootDirProvider),
                    dep(Tracking), dep(FileSystem), dep(UrlProvider), &config);
            };
        case PrivacyAgeComplianceViews:
            return [](RUVO& r) -> ModulePtr {
                namespace ViewsData = ::Vesk::RUVO::PrivacyAgeComplianceViews::Data;
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const Config& c = *r.Configuration();
                const ViewsData::PrivacyAgeComplianceViewsConfig config{
                    Engine::Application::version(),
                    static_cast<ViewsData::PrivacyAgeComplianceViewsEnvironment>(c.PrivacyAgeComplianceViewsEnvironment()),
                    static_cast<ViewsData::PrivacyAgeComplianceViewsRequestFlowControl>(
                        c.PrivacyAgeComplianceViewsRequestFlowControl()),
                    static_cast<ViewsData::PrivacyAgeComplianceViewsRestrictionType>(
                        c.PrivacyAgeComplianceViewsRestrictionType())};
                return std::make_shared<::Vesk::RUVO::PrivacyAgeComplianceViews::API::PrivacyAgeComplianceViews>(
                    dep(Logger), dep(PopupWebview), dep(PrivacyAgeCompliance), dep(TaskQueue), dep(DeviceInfo),
                    dep(Tracking), dep(RootDirProvider), dep(UrlLauncher), dep(SessionKeyProvider), dep(Time),
                    dep(CuidProvider), dep(UrlProvider), dep(TrackingIdProvider), &config);
            };
        case PrivacyAndSecurity:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::PrivacyAndSecurity::API::PrivacyAndSecurity>(
                    dep(Logger), dep(JsonRpc), dep(TrackingIdProvider), dep(DeviceInfo), dep(UrlProvider));
            };
        case RightToBeForgotten:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::RightToBeForgotten::API::RightToBeForgotten>(
                    dep(Logger), dep(JsonRpc), dep(PopupWebview), dep(FileSystem), dep(RootDirProvider));
            };
        case PopupWebview:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                auto module = std::make_shared<::Vesk::RUVO::PopupWebview::API::PopupWebview>(
                    dep(Logger), dep(DeviceInfo), dep(Tracking), dep(AndroidActivityProvider), dep(Breadcrumb),
                    Engine::Application::version());
                // The views' pages are drawn over the game by the engine's UI.
                ::Vesk::RUVO::PopupWebview::View::PopupWebviewWindow::Attach();
                return module;
            };
        case TermsOfUse:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const bool cloud = r.Configuration()->UseCloudstorageModule();
                return std::make_shared<::Vesk::RUVO::TermsOfUse::API::TermsOfUse>(
                    dep(Logger), dep(DeviceInfo), dep(JsonRpc), dep(TrackingIdProvider), dep(FileSystem),
                    dep(RootDirProvider), dep(UrlProvider), dep(CuidProvider), dep(SessionKeyProvider),
                    cloud ? dep(Cloudstorage) : nullptr, ::Vesk::RUVO::TermsOfUse::Data::TermsOfUseConfig(cloud));
            };
        case TermsOfUseViews:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const ::Vesk::RUVO::TermsOfUseViews::Data::TermsOfUseViewsConfig config{Engine::Application::version()};
                return std::make_shared<::Vesk::RUVO::TermsOfUseViews::API::TermsOfUseViews>(
                    dep(Logger), dep(TermsOfUse), dep(DeviceInfo), dep(Time), dep(Tracking), dep(RootDirProvider),
                    dep(FileSystem), dep(CuidProvider), dep(SessionKeyProvider), dep(PopupWebview), dep(UrlLauncher),
                    dep(TaskQueue), &config);
            };
        // Telemetry: modules of unbuilt types reach the libraries as 0.
        case Tracking:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Tracking::API::Tracking>(
                    dep(CuidProvider), dep(Logger), dep(SignInSourceProvider), dep(TrackingIdProvider), dep(Time),
                    dep(TaskQueue), dep(Timer), dep(Http), dep(VeskHttpHeaders), dep(JsonRpc), dep(SessionKeyProvider),
                    dep(UrlProvider), dep(RootDirProvider), dep(FileSystem));
            };
        case TrackingIdProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider>(
                    r.Field(Logger).get(), r.Field(DeviceInfo).get(), r.Configuration()->VeskAppId());
            };
        case CuidProvider:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::CuidProvider::API::CuidProvider>(r.Field(Logger).get());
            };
        case Breadcrumb:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::Breadcrumb::API::Breadcrumb>(r.Field(Logger).get());
            };
        case VeskDeviceIdTracker:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::VeskDeviceIdTracker::API::VeskDeviceIdTracker>(
                    dep(Logger), dep(TrackingIdProvider), dep(Tracking), dep(AndroidActivityProvider));
            };
        case VeskConstantsEventBus:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::VeskConstantsEventBus::API::VeskConstantsEventBus>(
                    r.Field(Logger).get(), r.Field(TaskQueue).get());
            };
        case NamedEvents:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::NamedEvents::API::NamedEvents>(r.Field(Logger).get(),
                                                                                     r.Field(TaskQueue).get());
            };
        case Monitor:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Monitor::API::Monitor>(
                    dep(Logger), dep(Timer), dep(CuidProvider), dep(TrackingIdProvider), dep(DeviceInfo), dep(Http),
                    dep(TaskQueue), r.Configuration()->VeskAppId(),
                    static_cast<::Vesk::RUVO::Monitor::Data::MonitorBuildVariation>(
                        r.Configuration()->MonitorBuildVariation()));
            };
        case HealthMonitor:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                // The run configuration's interval, the performance monitor off.
                const ::Vesk::RUVO::HealthMonitor::Data::HealthMonitorConfig config(
                    r.Configuration()->NetworkMonitorTimeoutInterval(), false);
                return std::make_shared<::Vesk::RUVO::HealthMonitor::API::HealthMonitor>(
                    dep(Logger), dep(Time), dep(Http), dep(Timer), dep(TaskQueue), dep(DeviceInfo), dep(CuidProvider),
                    dep(TrackingIdProvider), dep(JsonRpc), dep(Tracking), dep(Downloader), dep(UrlProvider),
                    dep(FileSystem), dep(ItemDeliverer), dep(Inventory), config);
            };
        case FirebaseAnalytics:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::FirebaseAnalytics::API::FirebaseAnalytics>(
                    r.Field(Logger).get(), r.Field(AndroidActivityProvider).get());
            };
        case CrashReporter:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::CrashReporter::API::CrashReporter>(
                    dep(Logger), dep(Breadcrumb), dep(DeviceInfo), dep(JsonRpc), dep(SignInSourceProvider),
                    dep(CuidProvider), dep(TrackingIdProvider), dep(RootDirProvider), dep(FileSystem), dep(AbTest),
                    dep(UrlProvider));
            };
        // Infrastructure: the HTTP client, the modules that send over it, device facts.
        case Http:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::Http::API::Http>(
                    FieldAs<LoggerApi::Logger>(r, Logger), FieldAs<TimeApi::Time>(r, Time),
                    FieldAs<TaskQueueApi::TaskQueue>(r, TaskQueue),
                    ::Vesk::RUVO::Http::Data::HttpConstants::HttpDefaultConfig());
            };
        case DeviceInfo:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                auto module = std::make_shared<::Vesk::RUVO::DeviceInfo::API::DeviceInfo>(
                    dep(Logger), dep(FileSystem), dep(AndroidActivityProvider), dep(TaskQueue), dep(Timer),
                    ::Vesk::RUVO::DeviceInfo::Data::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD);
                // On a desktop the window is the display: its size reaches the library each frame it changes.
                ::Vesk::RUVO::DeviceInfo::View::DisplayChangeWatcher::Attach(module);
                return module;
            };
        case VeskHttpHeaders:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::VeskHttpHeaders::API::VeskHttpHeaders>(
                    dep(Logger), dep(DeviceInfo), r.Configuration()->VeskAppId(), Engine::Application::version());
            };
        case JsonRpc:
            return [](RUVO& r) -> ModulePtr {
                namespace JsonRpcData = ::Vesk::RUVO::JsonRpc::Data;
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                // The run configuration is fixed once the registry exists: reading it here
                // gives the values it had at registration.
                const JsonRpcData::JsonRpcConfig config{r.Configuration()->JsonRpcBatchSize(), 131072,
                                                        JsonRpcData::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON,
                                                        r.Configuration()->JsonRpcRequestTimeout(),
                                                        JsonRpcData::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_RELAXED};
                return std::make_shared<::Vesk::RUVO::JsonRpc::API::JsonRpc>(dep(Logger), dep(TaskQueue), dep(Timer),
                                                                           dep(Http), dep(VeskHttpHeaders),
                                                                           dep(UrlProvider), config);
            };
        case Cloudstorage:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::Cloudstorage::API::Cloudstorage>(r.Field(Logger).get(),
                                                                                     r.Field(AndroidActivityProvider).get());
            };
        case Downloader:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                const ::Vesk::RUVO::Downloader::Data::DownloaderConfig config{1};
                return std::make_shared<::Vesk::RUVO::Downloader::API::Downloader>(
                    dep(Logger), dep(RootDirProvider), dep(Time), dep(Timer), dep(FileSystem), dep(Http), dep(TaskQueue),
                    &config);
            };
        case DirectMessage:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::DirectMessage::API::DirectMessage>(
                    dep(Logger), dep(SessionKeyProvider), dep(UrlProvider), dep(Http), dep(Timer), dep(VeskHttpHeaders),
                    dep(TaskQueue));
            };
        case Livetask:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Livetask::API::Livetask>(
                    dep(Logger), dep(SessionKeyProvider), dep(UrlProvider), dep(Http), dep(Timer), dep(VeskHttpHeaders),
                    dep(JsonRpc), dep(Tracking), dep(TaskQueue));
            };
        case Libzip:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::Libzip::API::Libzip>(r.Field(Logger).get(), r.Field(FileSystem).get());
            };
        case Notification:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Notification::API::Notification>(
                    dep(Logger), dep(Time), dep(Tracking), dep(JsonRpc), dep(SignInSourceProvider), dep(CuidProvider),
                    dep(TrackingIdProvider), dep(DeviceInfo), dep(NamedEvents), dep(AndroidActivityProvider),
                    dep(AndroidLifecycle), dep(PrivacyAgeCompliance), r.Configuration()->ServerUrl());
            };
        // Platform services.
        case AppVersionNotifier:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::AppVersionNotifier::API::AppVersionNotifier>(
                    dep(Logger), dep(RootDirProvider), dep(FileSystem), dep(TaskQueue), dep(Timer),
                    Engine::Application::version());
            };
        case Deeplinks:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Deeplinks::API::Deeplinks>(
                    dep(Logger), dep(TaskQueue), dep(Tracking), dep(SignInSourceProvider), dep(JsonRpc), dep(UrlProvider),
                    dep(CuidProvider), dep(TrackingIdProvider), dep(DeviceInfo), dep(SessionKeyProvider),
                    dep(AppVersionNotifier), dep(Http), dep(Timer), dep(AndroidLifecycle),
                    std::optional<std::string>(Engine::Application::version()));
            };
        case HelpCenter:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::HelpCenter::API::HelpCenter>(
                    dep(Logger), dep(RootDirProvider), dep(FileSystem), dep(PopupWebview), dep(CuidProvider),
                    dep(SessionKeyProvider), dep(SignInSourceProvider), dep(Tracking), dep(TrackingIdProvider),
                    dep(DeviceInfo), std::optional<std::string>(Engine::Application::version()),
                    r.Configuration()->VeskAppId(),
                    static_cast<::Vesk::RUVO::HelpCenter::Data::HelpCenterBuildType>(r.Configuration()->HelpCenterBuildType()));
            };
        // Compiled out: the constructors throw the exclusion texts.
        case NativeSharing:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::NativeSharing::API::NativeSharing>(
                    dep(Logger), dep(CuidProvider), dep(FileSystem), dep(RootDirProvider), dep(Tracking),
                    dep(AndroidActivityProvider), dep(AndroidLifecycle));
            };
        case ForcedGameUpdate:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::ForcedGameUpdate::API::ForcedGameUpdate>(
                    dep(Logger), dep(Tracking), dep(JsonRpc), dep(FileSystem), dep(DeviceInfo), dep(SessionKeyProvider),
                    dep(UrlProvider), dep(TrackingIdProvider), dep(TaskQueue),
                    std::optional<std::string>(r.Configuration()->ForcedGameUpdateApplicationVersion()));
            };
        // Commerce and marketing.
        case AbTest:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::AbTest::API::AbTest>(
                    dep(Logger), dep(CuidProvider), dep(Time), dep(RootDirProvider), dep(FileSystem), dep(Tracking),
                    dep(JsonRpc), std::optional<std::string>(r.Configuration()->ServerUrl()));
            };
        case ActionCode:
            return [](RUVO& r) -> ModulePtr {
                return std::make_shared<::Vesk::RUVO::ActionCode::API::ActionCode>(
                    r.Field(Logger).get(), r.Field(UrlProvider).get(), r.Field(JsonRpc).get());
            };
        case Catalog:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Catalog::API::Catalog>(
                    dep(Logger), dep(FileSystem), dep(JsonRpc), dep(Time), dep(RootDirProvider), dep(TaskQueue),
                    dep(UrlProvider));
            };
        case Inventory:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::Inventory::API::Inventory>(
                    dep(Logger), dep(FileSystem), dep(TaskQueue), dep(RootDirProvider), dep(JsonRpc),
                    dep(SessionKeyProvider), dep(UrlProvider), dep(Identity));
            };
        case ItemDeliverer:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                return std::make_shared<::Vesk::RUVO::ItemDeliverer::API::ItemDeliverer>(
                    dep(Logger), dep(FileSystem), dep(JsonRpc), dep(TaskQueue), dep(CuidProvider), dep(Tracking),
                    dep(RootDirProvider), dep(SessionKeyProvider), dep(Livetask), dep(UrlProvider));
            };
        case Guilds:
            return [](RUVO& r) -> ModulePtr {
                const auto dep = [&r](const ModuleType type) { return r.Field(type).get(); };
                auto config = std::make_shared<::Vesk::RUVO::Guilds::Data::GuildsConfig>(r.Configuration()->GuildsCacheSize());
                return std::make_shared<::Vesk::RUVO::Guilds::API::Guilds>(
                    dep(Logger), dep(UrlProvider), dep(JsonRpc), dep(CuidProvider), dep(FileSystem), dep(RootDirProvider),
                    dep(SessionKeyProvider), config);
            };
        default:
            return nullptr;
    }
}

// The modules compiled out of the SDK: their constructors always throw the exclusion text.
const char* ExclusionDirective(const ModuleType type) {
    switch (type) {
        case Ads: return "EXCLUDE_RUVO_ADS";
        case FirebaseAnalytics: return "EXCLUDE_RUVO_FIREBASE_ANALYTICS";
        case ForcedGameUpdate: return "EXCLUDE_RUVO_FORCED_GAME_UPDATE";
        case Friendship: return "EXCLUDE_RUVO_FRIENDSHIP";
        case Libzip: return "EXCLUDE_RUVO_LIBZIP";
        case PromotionsBraze: return "EXCLUDE_RUVO_PROMOTIONS_BRAZE";
        case NativeSharing: return "EXCLUDE_RUVO_NATIVE_SHARING";
        case Notification: return "EXCLUDE_RUVO_NOTIFICATION";
        case PrivacyAgeComplianceOverlord: return "EXCLUDE_RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD";
        case SocialMessaging: return "EXCLUDE_RUVO_SOCIAL_MESSAGING";
        case StoreBase: return "EXCLUDE_RUVO_STORE_BASE";
        case Store: return "EXCLUDE_RUVO_STORE";
        default: return nullptr;
    }
}

RUVO::Factory ExcludedFactory(const ModuleType type) {
    const char* const directive = ExclusionDirective(type);
    if (directive == nullptr) {
        return nullptr;
    }
    return [type, directive](RUVO&) -> ModulePtr {
        ::Vesk::RUVO::ModuleApiBase::ThrowExcludedFromBuild(ModuleTypeName(type), directive);
    };
}

RUVO::Factory StandInFactory(const ModuleType type) {
    switch (type) {
        case Identity:
            return [](RUVO&) -> ModulePtr { return std::make_shared<::Vesk::RUVO::Identity::API::IdentityMock>(); };
        default:
            return nullptr;
    }
}

}  // namespace

RUVO::RUVO(std::shared_ptr<const RuvoRunConfiguration> runtimeConfiguration)
    : runtimeConfiguration_(std::move(runtimeConfiguration)), instantiator_(fields_) {
    if (!runtimeConfiguration_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "runtimeConfiguration");
    }
    serverUrl_ = runtimeConfiguration_->ServerUrl();
    InstallAssertHandler();
    RegisterModules();
}

RUVO::~RUVO() { Destroy(); }

void RUVO::InstallAssertHandler() {
    // Without the native assert library the SDK still runs; its assertions go unreported.
    try {
        ::Vesk::RUVO::Assert::API::Assert::SetHandler(::Vesk::RUVO::Assert::API::AssertLogHandler(),
                                                      assertNativeAllocationsHandler_);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("RUVO: the assert handler could not be installed: ") + error.what());
    }
}

void RUVO::RegisterModules() {
    metricsUtil_.BeginStatsCollection(instantiator_);
    serverUrl_ = runtimeConfiguration_->ServerUrl();
    ruvoFolder_ = runtimeConfiguration_->RuvoFolder();
    for (const Registration& row : Registrations) {
        if (row.registeredWhen != nullptr && !row.registeredWhen(*runtimeConfiguration_)) {
            continue;
        }
        if (Factory built = BuiltFactory(row.type)) {
            RegisterModule(row.type, std::move(built), row.moduleSupportsLazy);
        } else if (Factory excluded = ExcludedFactory(row.type)) {
            RegisterModule(row.type, std::move(excluded), row.moduleSupportsLazy);
        } else if (Factory standIn = StandInFactory(row.type)) {
            RegisterModule(row.type, std::move(standIn), row.moduleSupportsLazy);
            instantiator_.MarkStandIn(row.type, true);
        } else {
            RegisterNotAvailable(row.type, row.moduleSupportsLazy);
        }
    }
    metricsUtil_.EndStatsCollection(instantiator_);
}

void RUVO::RegisterModule(const ModuleType type, Factory factory, const bool moduleSupportsLazy) {
    RegisterFactory(type, std::move(factory));
    if (moduleSupportsLazy && runtimeConfiguration_->UseLazyInitialization()) {
        return;
    }
    eagerInstantiationQueue_.push_back(type);
}

void RUVO::RegisterFactory(const ModuleType type, Factory factory) {
    notAvailable_[IndexOf(type)] = false;
    instantiator_.MarkStandIn(type, false);
    instantiator_.RegisterModule(type, [this, factory = std::move(factory)] { return factory(*this); });
}

void RUVO::RegisterNotAvailable(const ModuleType type, const bool moduleSupportsLazy) {
    // No factory: the instantiator treats it as switched off; the accessor says why.
    notAvailable_[IndexOf(type)] = true;
    if (!(moduleSupportsLazy && runtimeConfiguration_->UseLazyInitialization())) {
        eagerInstantiationQueue_.push_back(type);
    }
}

void RUVO::RelayActivityEvents(const ::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle& module) {
    activityEventRelay_ = ActivityEventRelay::Connect(module);
}

ModulePtr RUVO::GetModule(const ModuleType type) {
    if (destroyed_) {
        return nullptr;
    }
    if (const ModulePtr& field = fields_[IndexOf(type)]) {
        return field;
    }
    metricsUtil_.BeginStatsCollection(instantiator_);
    try {
        instantiator_.InitializeInstance(type);
    } catch (...) {
        metricsUtil_.EndStatsCollection(instantiator_);
        throw;
    }
    metricsUtil_.EndStatsCollection(instantiator_);
    if (!fields_[IndexOf(type)] && notAvailable_[IndexOf(type)]) {
        throw ::Runtime::NotSupportedException("The " + std::string(ModuleTypeName(type)) +
                                               " module is not available in this build.");
    }
    return fields_[IndexOf(type)];
}

bool RUVO::InstantiateNext(std::string& error) {
    const ModuleType type = eagerInstantiationQueue_.front();
    eagerInstantiationQueue_.pop_front();
    try {
        instantiator_.InitializeInstance(type);
        return true;
    } catch (const std::exception& exception) {
        // Kept queued, so that a retry of the pass tries it again first.
        eagerInstantiationQueue_.push_front(type);
        error = std::string(ModuleCreationMessage) + exception.what();
        return false;
    }
}

Engine::Routine RUVO::InstantiateModules(ErrorCallback onError) {
    metricsUtil_.BeginStatsCollection(instantiator_);
    const bool withYield = runtimeConfiguration_->InitializeWithYield();
    while (!eagerInstantiationQueue_.empty()) {
        std::string error;
        if (!InstantiateNext(error)) {
            // The failed pass ends its measurement, so that its counter does not stay on.
            metricsUtil_.EndStatsCollection(instantiator_);
            if (onError) {
                onError(error);
            }
            co_return;
        }
        if (withYield) {
            co_yield nullptr;
        }
    }
    metricsUtil_.EndStatsCollection(instantiator_);
}

std::optional<std::string> RUVO::InstantiateModulesNow() {
    metricsUtil_.BeginStatsCollection(instantiator_);
    std::optional<std::string> result;
    while (!eagerInstantiationQueue_.empty()) {
        std::string error;
        if (!InstantiateNext(error)) {
            result = std::move(error);
            break;
        }
    }
    metricsUtil_.EndStatsCollection(instantiator_);
    return result;
}

void RUVO::Destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    // Nothing may reach the Android lifecycle library once it is freed.
    activityEventRelay_.reset();
    instantiator_.DisposeAll();
    if (assertNativeAllocationsHandler_) {
        assertNativeAllocationsHandler_->Dispose();
        assertNativeAllocationsHandler_.reset();
    }
    ::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
}

}  // namespace Vesk::RUVOInitializer
