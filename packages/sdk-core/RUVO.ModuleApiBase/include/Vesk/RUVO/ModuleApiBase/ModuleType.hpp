/*
 * Numbers the modules from 0 without gaps, so a type can serve directly as an array index below
 * ModuleTypeCount.
 */
#pragma once
// The SDK's module types, in the registry's accessor order. A module's descriptor names its
// dependencies by these types, so the list sits below every module.
#include <cstddef>

namespace Vesk::RUVO::ModuleApiBase {

// No enumerator sets its own value, so position decides it: AbTest is 0, Ads is 2. Inserting or
// moving a name renumbers those after it.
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

// Derived from the last enumerator, 65 + 1 = 66; a name added after AndroidLifecycle is not
// counted until this line names it instead.
inline constexpr std::size_t ModuleTypeCount = static_cast<std::size_t>(ModuleType::AndroidLifecycle) + 1;
// Stops the build when a name is added or removed before the last one; a mere reordering of those
// names passes.
static_assert(ModuleTypeCount == 66);

// Does no range check: a value cast from an outside integer goes through as it is, and a negative
// one becomes a huge index.
constexpr std::size_t IndexOf(const ModuleType type) noexcept { return static_cast<std::size_t>(type); }

}  // namespace Vesk::RUVO::ModuleApiBase
