#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "ModuleClasses.hpp"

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

// Each type's list is its binding's descriptor's.
constexpr auto Dependencies = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<std::span<const ModuleType>, ModuleTypeCount>{
        std::span<const ModuleType>(ModuleClassOf<static_cast<ModuleType>(I)>::Descriptor::Dependencies)...};
}(std::make_index_sequence<ModuleTypeCount>{});

}  // namespace

std::string_view ModuleTypeName(const ModuleType type) noexcept { return Names[IndexOf(type)]; }

std::span<const ModuleType> ModuleDependencies(const ModuleType type) noexcept { return Dependencies[IndexOf(type)]; }

}  // namespace Vesk::RUVOInitializer
