/*
 * Registers the SDK's modules from a run configuration, then creates, hands out and disposes them.
 * The constructor walks the registration table, skips rows whose switch is off, and gives each
 * remaining type a factory or marks it not available; types that may not wait are also queued.
 * InstantiateModules or InstantiateModulesNow drains that queue, while GetModule creates a type on
 * request. These paths share one instantiator, which creates dependencies first and writes results
 * into fields_, where they serve as constructor arguments for later modules. Destroy is final, and
 * GetModule returns null after it.
 */
#include "Vesk/RUVOInitializer/RUVO.hpp"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <Android/CurrentActivity.hpp>
#include <Engine/Application.hpp>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Assert/API/Assert.hpp"
#include "Vesk/RUVO/Assert/API/AssertLogHandler.hpp"
#include "Vesk/RUVO/DeviceInfo/View/DisplayChangeWatcher.hpp"
#include "Vesk/RUVO/Identity/API/IdentityMock.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/PopupWebview/View/PopupWebviewWindow.hpp"
#include "Instantiation/ModuleClasses.hpp"
#include "Vesk/RUVOInitializer/Lifecycle/ActivityEventRelay.hpp"

namespace Vesk::RUVOInitializer {

namespace {

using Config = RuvoRunConfiguration;
using enum ::Vesk::RUVO::ModuleApiBase::ModuleType;
using Switch = bool (*)(const Config&);

// The creation kind is only half of the decision: a Lazy row waits for its first request only if
// the configuration's UseLazyInitialization() is on as well, otherwise it is queued like an Eager
// one. The switches are captureless lambdas, which convert to plain function pointers and so let
// the table be constexpr.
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
// Adding a module type without a row here stops the build. Only the number of rows is compared, so
// it is up to the editor that each type appears exactly once.
static_assert(std::size(Registrations) == ModuleTypeCount);

// <persistent data>/<folder>/<name>, created when missing (a failure is ignored: the path
// is passed on as computed).
std::string EnsureDirectoryExistsAndReturnAbsolutePath(const std::string& folder, const std::string& name) {
    // With folder "sdk" and name "cache" this gives <persistent data>/sdk/cache. The folder should
    // be relative: operator/ drops everything to its left when the right side is an absolute path.
    const std::filesystem::path path = std::filesystem::path(Engine::Application::persistentDataPath()) / folder / name;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path.string();
}

// A created dependency as the constructor's parameter takes it: a module of any kind, or
// the dependency's own class (null when the registry holds another kind, or none).
class DependencyOf {
public:
    // The pointer is not owned. That is enough because the object lives only while the module's
    // constructor is being called, and the registry keeps the dependency alive meanwhile.
    explicit DependencyOf(const ::Vesk::RUVO::ModuleApiBase::IRuvoModule* module) noexcept : module_(module) {}

    // Implicit on purpose: it becomes whatever pointer the constructor's parameter is.
    template <typename T>
    operator const T*() const noexcept {
        return dynamic_cast<const T*>(module_);
    }

private:
    const ::Vesk::RUVO::ModuleApiBase::IRuvoModule* module_;
};

// The module built from its descriptor's dependencies, in order, then `extras`. A
// `withheld` dependency reaches the constructor as null.
template <ModuleType type, typename... Extras>
std::shared_ptr<ModuleClassOf<type>> MakeWithout(RUVO& r, const std::optional<ModuleType> withheld, Extras&&... extras) {
    using Module = ModuleClassOf<type>;
    constexpr const auto& dependencies = Module::Descriptor::Dependencies;
    // Reads what the registry holds and creates nothing, so it relies on the instantiator having
    // initialized the dependencies before the factory runs. An empty `withheld` compares unequal
    // to every type, so with std::nullopt nothing is held back.
    const auto dependency = [&r, withheld](const ModuleType dependencyType) {
        return DependencyOf(dependencyType == withheld ? nullptr : r.Field(dependencyType).get());
    };
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        // The pack turns the dependency list into leading arguments. For a descriptor listing
        // {Time, Logger} and one extra x, the call becomes Module(time, logger, x), so the order
        // in the descriptor must match the order of the constructor's parameters.
        return std::make_shared<Module>(dependency(dependencies[I])..., std::forward<Extras>(extras)...);
    }(std::make_index_sequence<std::size(dependencies)>{});
}

template <ModuleType type, typename... Extras>
std::shared_ptr<ModuleClassOf<type>> Make(RUVO& r, Extras&&... extras) {
    return MakeWithout<type>(r, std::nullopt, std::forward<Extras>(extras)...);
}

// A module that takes nothing but its dependencies.
template <ModuleType type>
ModulePtr Plain(RUVO& r) {
    return Make<type>(r);
}

namespace Data {
namespace Http = ::Vesk::RUVO::Http::Data;
namespace HealthMonitor = ::Vesk::RUVO::HealthMonitor::Data;
namespace HelpCenter = ::Vesk::RUVO::HelpCenter::Data;
namespace DeviceInfo = ::Vesk::RUVO::DeviceInfo::Data;
namespace Downloader = ::Vesk::RUVO::Downloader::Data;
namespace Guilds = ::Vesk::RUVO::Guilds::Data;
namespace Identity = ::Vesk::RUVO::Identity::Data;
namespace IdentityViewsController = ::Vesk::RUVO::IdentityViewsController::Data;
namespace JsonRpc = ::Vesk::RUVO::JsonRpc::Data;
namespace Logger = ::Vesk::RUVO::Logger::Data;
namespace Monitor = ::Vesk::RUVO::Monitor::Data;
namespace PrivacyAgeCompliance = ::Vesk::RUVO::PrivacyAgeCompliance::Data;
namespace PrivacyAgeComplianceViews = ::Vesk::RUVO::PrivacyAgeComplianceViews::Data;
namespace TaskQueue = ::Vesk::RUVO::TaskQueue::Data;
namespace TermsOfUse = ::Vesk::RUVO::TermsOfUse::Data;
namespace TermsOfUseViews = ::Vesk::RUVO::TermsOfUseViews::Data;
}  // namespace Data

using Create = ModulePtr (*)(RUVO&);

// The function runs when the module is created, not when it is registered. Configuration values,
// the engine's version and the activity handle are therefore read at that later moment, and a lazy
// module may read them long after start.
struct Built {
    ModuleType type;
    Create create;
};

// The modules whose bindings this build has, and what each takes besides its dependencies.
// Modules of types without a binding reach the libraries as 0.
constexpr Built BuiltModules[] = {
    // The SDK's core: logging, time, the task queue, the platform modules.
    {Logger, [](RUVO& r) -> ModulePtr {
         return Make<Logger>(r, static_cast<Data::Logger::LoggerLevel>(r.Configuration()->LoggerLevel()));
     }},
    {Time, &Plain<Time>},
    {TaskQueue, [](RUVO& r) -> ModulePtr {
         // The task queue's defaults, with the per-frame budget of the asset.
         const Data::TaskQueue::TaskQueueConfig config(
             std::nullopt, false, std::nullopt,
             static_cast<std::uint32_t>(r.Configuration()->TaskQueueProcessTasksTimeLimit()), 1, false);
         return Make<TaskQueue>(r, config);
     }},
    {Timer, &Plain<Timer>},
    {AndroidActivityProvider, [](RUVO& r) -> ModulePtr {
         return Make<AndroidActivityProvider>(r, ::Android::CurrentActivity::Handle());
     }},
    {AndroidInfo, &Plain<AndroidInfo>},
    {AndroidLifecycle, [](RUVO& r) -> ModulePtr {
         // The relay needs the finished module's native instance, so it is connected after
         // construction. It keeps that instance as a plain pointer, which is why Destroy drops the
         // relay before it disposes the modules.
         auto module = Make<AndroidLifecycle>(r);
         r.RelayActivityEvents(*module);
         return module;
     }},
    {FileSystem, &Plain<FileSystem>},
    {UrlLauncher, &Plain<UrlLauncher>},
    {RootDirProvider, [](RUVO& r) -> ModulePtr {
         const std::string& folder = r.RuvoFolder();
         // Four of the five directories are created under the SDK's folder on demand. The game
         // assets directory is the engine's streaming assets path and is passed on untouched. The
         // arguments below are plain strings, so the compiler would not notice two of them being
         // swapped.
         const std::string cache = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "cache");
         const std::string synced = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "synced");
         const std::string nonSynced = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "nonSynced");
         const std::string gameAssets = Engine::Application::streamingAssetsPath();
         const std::string shared = EnsureDirectoryExistsAndReturnAbsolutePath(folder, "shared");
         return Make<RootDirProvider>(r, cache, synced, nonSynced, gameAssets, shared);
     }},
    {LifecycleTracking, [](RUVO& r) -> ModulePtr {
         return Make<LifecycleTracking>(r, r.Configuration()->VeskAppId());
     }},
    {SignInClientProvider, &Plain<SignInClientProvider>},
    {SignInSourceProvider, &Plain<SignInSourceProvider>},
    {SessionKeyProvider, &Plain<SessionKeyProvider>},
    {UrlProvider, [](RUVO& r) -> ModulePtr {
         // The run configuration's server URL is all three base endpoints, read now.
         const std::string& serverUrl = r.Configuration()->ServerUrl();
         return Make<UrlProvider>(r, serverUrl, serverUrl, serverUrl);
     }},
    // Account: identity, consent, privacy, terms of use and the web popups they show.
    {Identity, [](RUVO& r) -> ModulePtr {
         const Config& c = *r.Configuration();
         // This config is a local whose address is passed on, so the pointer is valid only until
         // the lambda returns. The same holds for the other rows that pass the address of a
         // non-static config.
         const Data::Identity::IdentityConfig config(c.IdentityModuleRetriesByDefault(), c.IdentityModuleRetryInterval(),
                                                     c.IdentityCloudStorageEnabled(), c.IdentityMigrationEnabled());
         // With cloud storage switched off the constructor receives null in that position, even if
         // the registry holds a Cloudstorage module. Withholding affects only the argument: the
         // instantiator still goes through the descriptor's whole dependency list beforehand.
         return MakeWithout<Identity>(
             r, c.UseCloudstorageModule() ? std::nullopt : std::optional<ModuleType>(Cloudstorage),
             static_cast<std::int64_t>(c.VeskAppId()), Engine::Application::version(), &config);
     }},
    {IdentityEmailPassword, &Plain<IdentityEmailPassword>},
    {AttConsent, &Plain<AttConsent>},
    {AttConsentViews, &Plain<AttConsentViews>},
    {IdentityViewsController, [](RUVO& r) -> ModulePtr {
         // Being static, this config is built once on first use and shared by later calls, which
         // works because it holds nothing taken from the configuration.
         static const Data::IdentityViewsController::IdentityViewsControllerConfig config{std::string()};
         return Make<IdentityViewsController>(r, r.Configuration()->VeskAppId(), &config);
     }},
    {PrivacyAgeCompliance, [](RUVO& r) -> ModulePtr {
         namespace AgeData = Data::PrivacyAgeCompliance;
         const Config& c = *r.Configuration();
         const AgeData::PrivacyAgeComplianceConfig config{
             static_cast<AgeData::PrivacyAgeComplianceAgeComplianceCheckBehaviour>(c.AgeComplianceAgeComplianceCheckBehaviour()),
             c.PrivacyAgeComplicanceDeliveryRetryIntervalMilliseconds(), c.PrivacyAgeComplicanceDeliveryRetryCount(), 0, 0};
         return Make<PrivacyAgeCompliance>(r, &config);
     }},
    {PrivacyAgeComplianceViews, [](RUVO& r) -> ModulePtr {
         namespace ViewsData = Data::PrivacyAgeComplianceViews;
         const Config& c = *r.Configuration();
         const ViewsData::PrivacyAgeComplianceViewsConfig config{
             Engine::Application::version(),
             static_cast<ViewsData::PrivacyAgeComplianceViewsEnvironment>(c.PrivacyAgeComplianceViewsEnvironment()),
             static_cast<ViewsData::PrivacyAgeComplianceViewsRequestFlowControl>(c.PrivacyAgeComplianceViewsRequestFlowControl()),
             static_cast<ViewsData::PrivacyAgeComplianceViewsRestrictionType>(c.PrivacyAgeComplianceViewsRestrictionType())};
         return Make<PrivacyAgeComplianceViews>(r, &config);
     }},
    {PrivacyAndSecurity, &Plain<PrivacyAndSecurity>},
    {RightToBeForgotten, &Plain<RightToBeForgotten>},
    {PopupWebview, [](RUVO& r) -> ModulePtr {
         // The module is built before the window is attached, so a constructor that throws leaves
         // no window behind.
         auto module = Make<PopupWebview>(r, Engine::Application::version());
         // The views' pages are drawn over the game by the engine's UI.
         ::Vesk::RUVO::PopupWebview::View::PopupWebviewWindow::Attach();
         return module;
     }},
    {TermsOfUse, [](RUVO& r) -> ModulePtr {
         // One flag decides both whether the Cloudstorage dependency is passed and what the config
         // says about it. Reading it once keeps the two in agreement.
         const bool cloud = r.Configuration()->UseCloudstorageModule();
         return MakeWithout<TermsOfUse>(r, cloud ? std::nullopt : std::optional<ModuleType>(Cloudstorage),
                                                         Data::TermsOfUse::TermsOfUseConfig(cloud));
     }},
    {TermsOfUseViews, [](RUVO& r) -> ModulePtr {
         const Data::TermsOfUseViews::TermsOfUseViewsConfig config{Engine::Application::version()};
         return Make<TermsOfUseViews>(r, &config);
     }},
    // Telemetry.
    {Tracking, &Plain<Tracking>},
    {TrackingIdProvider, [](RUVO& r) -> ModulePtr {
         return Make<TrackingIdProvider>(r, r.Configuration()->VeskAppId());
     }},
    {CuidProvider, &Plain<CuidProvider>},
    {Breadcrumb, &Plain<Breadcrumb>},
    {VeskDeviceIdTracker, &Plain<VeskDeviceIdTracker>},
    {VeskConstantsEventBus, &Plain<VeskConstantsEventBus>},
    {NamedEvents, &Plain<NamedEvents>},
    {Monitor, [](RUVO& r) -> ModulePtr {
         return Make<Monitor>(
             r, r.Configuration()->VeskAppId(),
             static_cast<Data::Monitor::MonitorBuildVariation>(r.Configuration()->MonitorBuildVariation()));
     }},
    {HealthMonitor, [](RUVO& r) -> ModulePtr {
         // The run configuration's interval, the performance monitor off.
         const Data::HealthMonitor::HealthMonitorConfig config(r.Configuration()->NetworkMonitorTimeoutInterval(), false);
         return Make<HealthMonitor>(r, config);
     }},
    {FirebaseAnalytics, &Plain<FirebaseAnalytics>},
    {CrashReporter, &Plain<CrashReporter>},
    // Infrastructure: the HTTP client, the modules that send over it, device facts.
    {Http, [](RUVO& r) -> ModulePtr { return Make<Http>(r, Data::Http::HttpConstants::HttpDefaultConfig()); }},
    {DeviceInfo, [](RUVO& r) -> ModulePtr {
         // The watcher is given the module itself, so it can be attached only after construction
         // has succeeded.
         auto module = Make<DeviceInfo>(
             r, Data::DeviceInfo::DeviceSubplatform::RUVO_DEVICE_INFO_SUBPLATFORM_STANDARD);
         // On a desktop the window is the display: its size reaches the library each frame it changes.
         ::Vesk::RUVO::DeviceInfo::View::DisplayChangeWatcher::Attach(module);
         return module;
     }},
    {VeskHttpHeaders, [](RUVO& r) -> ModulePtr {
         return Make<VeskHttpHeaders>(r, r.Configuration()->VeskAppId(),
                                                            Engine::Application::version());
     }},
    {JsonRpc, [](RUVO& r) -> ModulePtr {
         // The run configuration is fixed once the registry exists: reading it here
         // gives the values it had at registration.
         const Data::JsonRpc::JsonRpcConfig config{r.Configuration()->JsonRpcBatchSize(), 131072,
                                                   Data::JsonRpc::JsonRpcCompressionOption::RUVO_JSON_RPC_COMPRESSION_ON,
                                                   r.Configuration()->JsonRpcRequestTimeout(),
                                                   Data::JsonRpc::JsonRpcParseOption::RUVO_JSON_RPC_PARSING_RELAXED};
         return Make<JsonRpc>(r, config);
     }},
    {Cloudstorage, &Plain<Cloudstorage>},
    {Downloader, [](RUVO& r) -> ModulePtr {
         const Data::Downloader::DownloaderConfig config{1};
         return Make<Downloader>(r, &config);
     }},
    {DirectMessage, &Plain<DirectMessage>},
    {Livetask, &Plain<Livetask>},
    {Libzip, &Plain<Libzip>},
    {Notification, [](RUVO& r) -> ModulePtr {
         return Make<Notification>(r, r.Configuration()->ServerUrl());
     }},
    // Platform services.
    {AppVersionNotifier, [](RUVO& r) -> ModulePtr {
         return Make<AppVersionNotifier>(r, Engine::Application::version());
     }},
    {Deeplinks, [](RUVO& r) -> ModulePtr {
         return Make<Deeplinks>(r, std::optional<std::string>(Engine::Application::version()));
     }},
    {HelpCenter, [](RUVO& r) -> ModulePtr {
         return Make<HelpCenter>(
             r, std::optional<std::string>(Engine::Application::version()), r.Configuration()->VeskAppId(),
             static_cast<Data::HelpCenter::HelpCenterBuildType>(r.Configuration()->HelpCenterBuildType()));
     }},
    {NativeSharing, &Plain<NativeSharing>},
    {ForcedGameUpdate, [](RUVO& r) -> ModulePtr {
         return Make<ForcedGameUpdate>(
             r, std::optional<std::string>(r.Configuration()->ForcedGameUpdateApplicationVersion()));
     }},
    // Commerce and social.
    {AbTest, [](RUVO& r) -> ModulePtr {
         return Make<AbTest>(r, std::optional<std::string>(r.Configuration()->ServerUrl()));
     }},
    {ActionCode, &Plain<ActionCode>},
    {Catalog, &Plain<Catalog>},
    {Inventory, &Plain<Inventory>},
    {ItemDeliverer, &Plain<ItemDeliverer>},
    {Guilds, [](RUVO& r) -> ModulePtr {
         return Make<Guilds>(
             r, std::make_shared<::Vesk::RUVO::Guilds::Data::GuildsConfig>(r.Configuration()->GuildsCacheSize()));
     }},
};

// Scans the table and takes the first row of the type. With no such row the result is an empty
// factory, which tests as false, and RegisterModules uses that to move on to the next source.
RUVO::Factory BuiltFactory(const ModuleType type) {
    for (const Built& row : BuiltModules) {
        if (row.type == type) {
            return row.create;
        }
    }
    return nullptr;
}

// The modules compiled out of the SDK with no binding to build: creating one throws its
// descriptor's exclusion text.
struct Excluded {
    ModuleType type;
    const char* directive;
};

// The text is read from the descriptor at compile time, so a type whose descriptor has no
// ExclusionDirective cannot be listed below.
template <ModuleType type>
constexpr Excluded ExcludedRow{type, ModuleClassOf<type>::Descriptor::ExclusionDirective};

constexpr Excluded ExcludedModules[] = {
    ExcludedRow<Ads>,    ExcludedRow<Friendship>, ExcludedRow<PromotionsBraze>, ExcludedRow<PrivacyAgeComplianceOverlord>,
    ExcludedRow<SocialMessaging>, ExcludedRow<StoreBase>, ExcludedRow<Store>,
};

const char* ExclusionDirective(const ModuleType type) {
    for (const Excluded& row : ExcludedModules) {
        if (row.type == type) {
            return row.directive;
        }
    }
    return nullptr;
}

// Registering an excluded module succeeds; the exception comes only when the factory runs. With
// InitializeAdsModule() on, Ads is an eager row, so its factory runs during the eager pass. Store,
// a lazy row, can wait until it is requested if lazy initialization is on.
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
    // The member is tested, not the parameter, which was emptied by the move above. The test must
    // stay ahead of the next line, which already dereferences the configuration.
    if (!runtimeConfiguration_) {
        throw ::Runtime::ArgumentNullException("Value cannot be null.", "runtimeConfiguration");
    }
    serverUrl_ = runtimeConfiguration_->ServerUrl();
    InstallAssertHandler();
    RegisterModules();
}

// Destroy may have been called by hand before; its flag makes this second call harmless.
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

// Gives out factories and fills the eager queue in table order, but creates no module. The
// measurement is opened before the first registration and closed after the last, so it spans the
// whole loop.
void RUVO::RegisterModules() {
    metricsUtil_.BeginStatsCollection(instantiator_);
    serverUrl_ = runtimeConfiguration_->ServerUrl();
    ruvoFolder_ = runtimeConfiguration_->RuvoFolder();
    for (const Registration& row : Registrations) {
        // A row that is switched off gets neither a factory nor a not-available mark here, so a
        // later GetModule for it returns null instead of throwing. For example, AttConsent is
        // skipped only when both the ads module and lifecycle tracking are off.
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

// Only a lazy module under lazy initialization stays out of the queue; the other three
// combinations are queued. A queued type can still be created earlier, through GetModule or as a
// dependency, and its turn in the queue then does nothing.
void RUVO::RegisterModule(const ModuleType type, Factory factory, const bool moduleSupportsLazy) {
    RegisterFactory(type, std::move(factory));
    if (moduleSupportsLazy && runtimeConfiguration_->UseLazyInitialization()) {
        return;
    }
    eagerInstantiationQueue_.push_back(type);
}

// Clears both marks first, so that a factory registered over an earlier entry counts as a real
// module. It leaves the eager queue alone, which RegisterModule takes care of. The stored lambda
// captures this, so the registry must stay at the same address while the instantiator can call it.
void RUVO::RegisterFactory(const ModuleType type, Factory factory) {
    notAvailable_[IndexOf(type)] = false;
    instantiator_.MarkStandIn(type, false);
    instantiator_.RegisterModule(type, [this, factory = std::move(factory)] { return factory(*this); });
}

void RUVO::RegisterNotAvailable(const ModuleType type, const bool moduleSupportsLazy) {
    // No factory: the instantiator treats it as switched off; the accessor says why.
    notAvailable_[IndexOf(type)] = true;
    // Queued although it has no factory: its turn still creates its dependencies, then reports the
    // type as failed without throwing, so the eager pass carries on to the next one.
    if (!(moduleSupportsLazy && runtimeConfiguration_->UseLazyInitialization())) {
        eagerInstantiationQueue_.push_back(type);
    }
}

// Connect may return null, in which case activity events are simply not relayed. Assigning also
// drops a relay from an earlier call.
void RUVO::RelayActivityEvents(const ::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle& module) {
    activityEventRelay_ = ActivityEventRelay::Connect(module);
}

// Returns the existing module or creates it with its dependencies on the spot, whether or not the
// type is still queued. An exception from a factory reaches the caller. Null means that the
// registry is destroyed, that the type has no factory and no not-available mark, or that its
// factory returned null.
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
        // The measurement begun above has to be ended on this path too, before the exception goes
        // on to the caller.
        metricsUtil_.EndStatsCollection(instantiator_);
        throw;
    }
    metricsUtil_.EndStatsCollection(instantiator_);
    // Checked only after the attempt, since the instantiator reports a missing factory through an
    // event and not by throwing. The mark separates a module this build lacks, which throws, from
    // one that was switched off, which gives null.
    if (!fields_[IndexOf(type)] && notAvailable_[IndexOf(type)]) {
        throw ::Runtime::NotSupportedException("The " + std::string(ModuleTypeName(type)) +
                                               " module is not available in this build.");
    }
    return fields_[IndexOf(type)];
}

// The queue must not be empty, as front() on an empty queue is undefined; both callers check this
// in their loops. True means that the type's turn is over, which includes types that already
// existed and types without a factory. On false, `error` holds the creation message followed by
// the exception's text.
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

// Creates queued modules in order and stops at the first failure. With A, B and C queued and B
// failing, A exists, onError is told about B, and the next pass starts at B again. The callback is
// taken by value so that it survives in the coroutine across yields; the registry itself is not
// kept alive and must outlast the routine.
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
            // Suspends after each successful turn, so one resume handles one queued type. The
            // queue may change in between, which is why the loop tests it afresh each time.
            co_yield nullptr;
        }
    }
    metricsUtil_.EndStatsCollection(instantiator_);
}

// Does the same pass in one go, without yielding. An empty result means the queue was drained;
// otherwise it carries the first error, and the failed type waits at the front for another call.
// Leaving the loop by break lets success and failure share the single end of the measurement.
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
    // Set before any module is disposed, so that a GetModule call made during the teardown returns
    // null and cannot create a new module.
    destroyed_ = true;
    // Nothing may reach the Android lifecycle library once it is freed.
    activityEventRelay_.reset();
    // Disposes the modules in reverse order of creation and then empties fields_, so references
    // held elsewhere may still point to modules that are already disposed.
    instantiator_.DisposeAll();
    // The assert handler's allocation is released only after the modules, so it is still in place
    // while they shut down. It can be null here, hence the test. The shared native allocations are
    // cleared last, when the registry's modules are done with them.
    if (assertNativeAllocationsHandler_) {
        assertNativeAllocationsHandler_->Dispose();
        assertNativeAllocationsHandler_.reset();
    }
    ::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
}

}  // namespace Vesk::RUVOInitializer
