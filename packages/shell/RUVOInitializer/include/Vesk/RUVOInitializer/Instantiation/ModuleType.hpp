#pragma once
// The SDK's module types, in the registry's accessor order, and what each module's
// constructor takes: the module types among its parameters, in parameter order. These
// lists stand in for reading constructor signatures at run time; the instantiator creates
// them, depth first, before the module itself.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace Vesk::RUVOInitializer {

enum class ModuleType : int {
    AbTest, ActionCode, Ads, AppVersionNotifier, AttConsent, AttConsentViews, Breadcrumb, Catalog, Cloudstorage,
    CrashReporter, CuidProvider, Deeplinks, DeviceInfo, DirectMessage, Downloader, FileSystem, FirebaseAnalytics,
    ForcedGameUpdate, Friendship, Guilds, HealthMonitor, HelpCenter, Http, Identity, IdentityEmailPassword,
    IdentityViewsController, Inventory, ItemDeliverer, JsonRpc, VeskConstantsEventBus, VeskDeviceIdTracker,
    VeskHttpHeaders, Libzip, LifecycleTracking, Livetask, Logger, Monitor, NamedEvents, Notification, NativeSharing,
    PopupWebview, PromotionsBraze, PrivacyAgeCompliance, PrivacyAgeComplianceOverlord, PrivacyAgeComplianceViews,
    PrivacyAndSecurity, RightToBeForgotten, RootDirProvider, SessionKeyProvider, SignInClientProvider,
    SignInSourceProvider, SocialMessaging, Store, StoreBase, TaskQueue, TermsOfUse, TermsOfUseViews, Time, Timer,
    Tracking, TrackingIdProvider, UrlLauncher, UrlProvider, AndroidActivityProvider, AndroidInfo, AndroidLifecycle,
};

inline constexpr std::size_t ModuleTypeCount = static_cast<std::size_t>(ModuleType::AndroidLifecycle) + 1;
static_assert(ModuleTypeCount == 66);

constexpr std::size_t IndexOf(const ModuleType type) noexcept { return static_cast<std::size_t>(type); }

// The module's class name ("PrivacyAgeCompliance"), as messages name it.
std::string_view ModuleTypeName(ModuleType type) noexcept;

// The module types the module's constructor takes, in parameter order.
std::span<const ModuleType> ModuleDependencies(ModuleType type) noexcept;

}  // namespace Vesk::RUVOInitializer
