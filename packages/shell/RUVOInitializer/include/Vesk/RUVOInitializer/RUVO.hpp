#pragma once
// The one object through which the system reaches the SDK's modules.
//
// The constructor records the server URL, installs the SDK's assert handler and registers
// one factory per module, creating none. InstantiateModules creates the queued (eager)
// modules at start-up; an accessor creates a lazily registered module, after the modules
// its constructor takes, on first use and hands out the same object afterwards.
//
// An accessor answers null for a module whose registration is switched off (its
// dependencies that have factories are created all the same) and, after Destroy, for
// every module. A module whose binding is not part of this build has its registration and
// dependency list, but its accessor throws NotSupportedException "The <Module> module is
// not available in this build."; reached as a dependency, or from the start-up queue, it
// stays null like a switched-off module.
//
// The shell's stand-ins answer Tracking, Identity and TermsOfUseViews until those modules
// are built; Destroy drops them without Dispose.
#include <bitset>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <Engine/Routine.hpp>
#include <Runtime/TypeName.hpp>

#include "Vesk/RUVO/AndroidActivityProvider/API/IAndroidActivityProvider.hpp"
#include "Vesk/RUVO/AndroidInfo/API/AndroidInfo.hpp"
#include "Vesk/RUVO/AndroidLifecycle/API/IAndroidLifecycle.hpp"
#include "Vesk/RUVO/FileSystem/API/FileSystem.hpp"
#include "Vesk/RUVO/Identity/API/IIdentity.hpp"
#include "Vesk/RUVO/LifecycleTracking/API/ILifecycleTracking.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp"
#include "Vesk/RUVO/SessionKeyProvider/API/ISessionKeyProvider.hpp"
#include "Vesk/RUVO/SignInClientProvider/API/ISignInClientProvider.hpp"
#include "Vesk/RUVO/SignInSourceProvider/API/ISignInSourceProvider.hpp"
#include "Vesk/RUVO/TaskQueue/API/ITaskQueue.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"
#include "Vesk/RUVO/Timer/API/Timer.hpp"
#include "Vesk/RUVO/Tracking/API/ITracking.hpp"
#include "Vesk/RUVO/UrlLauncher/API/UrlLauncher.hpp"
#include "Vesk/RUVO/UrlProvider/API/IUrlProvider.hpp"
#include "Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp"
#include "Vesk/RUVOInitializer/Instantiation/MetricsUtil.hpp"
#include "Vesk/RUVOInitializer/Instantiation/ModuleType.hpp"
#include "Vesk/RUVOInitializer/Instantiation/RuvoInstantiator.hpp"

namespace Vesk::RUVO::AndroidLifecycle::API {
class AndroidLifecycle;
}

namespace Vesk::RUVOInitializer {

class ActivityEventRelay;

class RUVO {
public:
    using Factory = std::function<ModulePtr(RUVO&)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    static constexpr const char* ModuleCreationMessage = "An exception occured while creating RUVO modules: ";

    explicit RUVO(std::shared_ptr<const RuvoRunConfiguration> runtimeConfiguration);
    ~RUVO();
    RUVO(const RUVO&) = delete;
    RUVO& operator=(const RUVO&) = delete;

    // Module accessors, in declaration order.
    ModulePtr AbTest() { return GetModule(ModuleType::AbTest); }
    ModulePtr ActionCode() { return GetModule(ModuleType::ActionCode); }
    ModulePtr Ads() { return GetModule(ModuleType::Ads); }
    ModulePtr AppVersionNotifier() { return GetModule(ModuleType::AppVersionNotifier); }
    ModulePtr AttConsent() { return GetModule(ModuleType::AttConsent); }
    ModulePtr AttConsentViews() { return GetModule(ModuleType::AttConsentViews); }
    ModulePtr Breadcrumb() { return GetModule(ModuleType::Breadcrumb); }
    ModulePtr Catalog() { return GetModule(ModuleType::Catalog); }
    ModulePtr Cloudstorage() { return GetModule(ModuleType::Cloudstorage); }
    ModulePtr CrashReporter() { return GetModule(ModuleType::CrashReporter); }
    ModulePtr CuidProvider() { return GetModule(ModuleType::CuidProvider); }
    ModulePtr Deeplinks() { return GetModule(ModuleType::Deeplinks); }
    ModulePtr DeviceInfo() { return GetModule(ModuleType::DeviceInfo); }
    ModulePtr DirectMessage() { return GetModule(ModuleType::DirectMessage); }
    ModulePtr Downloader() { return GetModule(ModuleType::Downloader); }
    std::shared_ptr<::Vesk::RUVO::FileSystem::API::FileSystem> FileSystem() {
        return GetModule<::Vesk::RUVO::FileSystem::API::FileSystem>(ModuleType::FileSystem);
    }
    ModulePtr FirebaseAnalytics() { return GetModule(ModuleType::FirebaseAnalytics); }
    ModulePtr ForcedGameUpdate() { return GetModule(ModuleType::ForcedGameUpdate); }
    ModulePtr Friendship() { return GetModule(ModuleType::Friendship); }
    ModulePtr Guilds() { return GetModule(ModuleType::Guilds); }
    ModulePtr HealthMonitor() { return GetModule(ModuleType::HealthMonitor); }
    ModulePtr HelpCenter() { return GetModule(ModuleType::HelpCenter); }
    ModulePtr Http() { return GetModule(ModuleType::Http); }
    std::shared_ptr<::Vesk::RUVO::Identity::API::IIdentity> Identity() { return GetModule<::Vesk::RUVO::Identity::API::IIdentity>(ModuleType::Identity); }
    ModulePtr IdentityEmailPassword() { return GetModule(ModuleType::IdentityEmailPassword); }
    ModulePtr IdentityViewsController() { return GetModule(ModuleType::IdentityViewsController); }
    ModulePtr Inventory() { return GetModule(ModuleType::Inventory); }
    ModulePtr ItemDeliverer() { return GetModule(ModuleType::ItemDeliverer); }
    ModulePtr JsonRpc() { return GetModule(ModuleType::JsonRpc); }
    ModulePtr VeskConstantsEventBus() { return GetModule(ModuleType::VeskConstantsEventBus); }
    ModulePtr VeskDeviceIdTracker() { return GetModule(ModuleType::VeskDeviceIdTracker); }
    ModulePtr VeskHttpHeaders() { return GetModule(ModuleType::VeskHttpHeaders); }
    ModulePtr Libzip() { return GetModule(ModuleType::Libzip); }
    std::shared_ptr<::Vesk::RUVO::LifecycleTracking::API::ILifecycleTracking> LifecycleTracking() {
        return GetModule<::Vesk::RUVO::LifecycleTracking::API::ILifecycleTracking>(ModuleType::LifecycleTracking);
    }
    ModulePtr Livetask() { return GetModule(ModuleType::Livetask); }
    std::shared_ptr<::Vesk::RUVO::Logger::API::Logger> Logger() { return GetModule<::Vesk::RUVO::Logger::API::Logger>(ModuleType::Logger); }
    ModulePtr Monitor() { return GetModule(ModuleType::Monitor); }
    ModulePtr NamedEvents() { return GetModule(ModuleType::NamedEvents); }
    ModulePtr Notification() { return GetModule(ModuleType::Notification); }
    ModulePtr NativeSharing() { return GetModule(ModuleType::NativeSharing); }
    ModulePtr PopupWebview() { return GetModule(ModuleType::PopupWebview); }
    ModulePtr PromotionsBraze() { return GetModule(ModuleType::PromotionsBraze); }
    ModulePtr AgeCompliance() { return GetModule(ModuleType::PrivacyAgeCompliance); }
    ModulePtr AgeComplianceOverlord() { return GetModule(ModuleType::PrivacyAgeComplianceOverlord); }
    ModulePtr AgeComplianceViews() { return GetModule(ModuleType::PrivacyAgeComplianceViews); }
    ModulePtr PrivacyAndSecurity() { return GetModule(ModuleType::PrivacyAndSecurity); }
    ModulePtr RightToBeForgotten() { return GetModule(ModuleType::RightToBeForgotten); }
    std::shared_ptr<::Vesk::RUVO::RootDirProvider::API::RootDirProvider> RootDirProvider() {
        return GetModule<::Vesk::RUVO::RootDirProvider::API::RootDirProvider>(ModuleType::RootDirProvider);
    }
    std::shared_ptr<::Vesk::RUVO::SessionKeyProvider::API::ISessionKeyProvider> SessionKeyProvider() {
        return GetModule<::Vesk::RUVO::SessionKeyProvider::API::ISessionKeyProvider>(ModuleType::SessionKeyProvider);
    }
    std::shared_ptr<::Vesk::RUVO::SignInClientProvider::API::ISignInClientProvider> SignInClientProvider() {
        return GetModule<::Vesk::RUVO::SignInClientProvider::API::ISignInClientProvider>(ModuleType::SignInClientProvider);
    }
    std::shared_ptr<::Vesk::RUVO::SignInSourceProvider::API::ISignInSourceProvider> SignInSourceProvider() {
        return GetModule<::Vesk::RUVO::SignInSourceProvider::API::ISignInSourceProvider>(ModuleType::SignInSourceProvider);
    }
    ModulePtr SocialMessaging() { return GetModule(ModuleType::SocialMessaging); }
    ModulePtr Store() { return GetModule(ModuleType::Store); }
    ModulePtr StoreBase() { return GetModule(ModuleType::StoreBase); }
    std::shared_ptr<::Vesk::RUVO::TaskQueue::API::ITaskQueue> TaskQueue() { return GetModule<::Vesk::RUVO::TaskQueue::API::ITaskQueue>(ModuleType::TaskQueue); }
    ModulePtr TermsOfUse() { return GetModule(ModuleType::TermsOfUse); }
    std::shared_ptr<::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews> TermsOfUseViews() { return GetModule<::Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>(ModuleType::TermsOfUseViews); }
    std::shared_ptr<::Vesk::RUVO::Time::API::Time> Time() { return GetModule<::Vesk::RUVO::Time::API::Time>(ModuleType::Time); }
    std::shared_ptr<::Vesk::RUVO::Timer::API::Timer> Timer() { return GetModule<::Vesk::RUVO::Timer::API::Timer>(ModuleType::Timer); }
    std::shared_ptr<::Vesk::RUVO::Tracking::API::ITracking> Tracking() { return GetModule<::Vesk::RUVO::Tracking::API::ITracking>(ModuleType::Tracking); }
    ModulePtr TrackingIdProvider() { return GetModule(ModuleType::TrackingIdProvider); }
    std::shared_ptr<::Vesk::RUVO::UrlLauncher::API::UrlLauncher> UrlLauncher() {
        return GetModule<::Vesk::RUVO::UrlLauncher::API::UrlLauncher>(ModuleType::UrlLauncher);
    }
    std::shared_ptr<::Vesk::RUVO::UrlProvider::API::IUrlProvider> UrlProvider() {
        return GetModule<::Vesk::RUVO::UrlProvider::API::IUrlProvider>(ModuleType::UrlProvider);
    }
    std::shared_ptr<::Vesk::RUVO::AndroidActivityProvider::API::IAndroidActivityProvider> AndroidActivityProvider() {
        return GetModule<::Vesk::RUVO::AndroidActivityProvider::API::IAndroidActivityProvider>(
            ModuleType::AndroidActivityProvider);
    }
    std::shared_ptr<::Vesk::RUVO::AndroidInfo::API::AndroidInfo> AndroidInfo() {
        return GetModule<::Vesk::RUVO::AndroidInfo::API::AndroidInfo>(ModuleType::AndroidInfo);
    }
    std::shared_ptr<::Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle> AndroidLifecycle() {
        return GetModule<::Vesk::RUVO::AndroidLifecycle::API::IAndroidLifecycle>(ModuleType::AndroidLifecycle);
    }

    // The module of type, created first when it does not exist yet (measured).
    ModulePtr GetModule(ModuleType type);
    template <typename T>
    std::shared_ptr<T> GetModule(const ModuleType type) {
        return std::dynamic_pointer_cast<T>(GetModule(type));
    }
    // The module as it stands, creating nothing.
    const ModulePtr& Field(const ModuleType type) const noexcept { return fields_[IndexOf(type)]; }

    // Makes the registrations of the SDK's wiring (the constructor's last step), measured
    // as a pass that creates nothing. A second call queues the eager types again.
    void RegisterModules();
    // Records a factory; queues type for the start-up pass unless it supports lazy
    // creation and the configuration asks for it.
    void RegisterModule(ModuleType type, Factory factory, bool moduleSupportsLazy);
    // Replaces the factory of type (tests and later bindings); the queue is unchanged.
    void RegisterFactory(ModuleType type, Factory factory);
    // Marks type as a module whose binding is not in this build, as the wiring does for such
    // a row (tests): once no factory creates it, its accessor says so.
    void RegisterAsNotAvailable(const ModuleType type, const bool moduleSupportsLazy) {
        RegisterNotAvailable(type, moduleSupportsLazy);
    }
    bool IsModuleInitialized(ModuleType type) const noexcept { return instantiator_.IsModuleInitialized(type); }
    bool IsAvailableInThisBuild(ModuleType type) const noexcept { return !notAvailable_[IndexOf(type)]; }
    // Whether the wiring registered type (with a factory, or as not available in this build).
    bool IsRegistered(ModuleType type) const noexcept {
        return notAvailable_[IndexOf(type)] || instantiator_.HasFactory(type);
    }

    // Creates the queued modules, yielding a frame after each when InitializeWithYield.
    // A failure calls onError with ModuleCreationMessage and the exception's text and ends
    // the routine; the failed type goes back to the front of the queue, so the next pass
    // (a retry) tries it again before the others.
    Engine::Routine InstantiateModules(ErrorCallback onError);
    // The same pass in one call, never yielding; the error text, or nothing on success.
    std::optional<std::string> InstantiateModulesNow();
    std::size_t QueuedModuleCount() const noexcept { return eagerInstantiationQueue_.size(); }

    // Disposes every created module in reverse creation order, nulls every field, removes
    // the assert handler's registration and clears the native-callback registry. Accessors
    // then answer null. Runs again harmlessly.
    void Destroy();
    bool IsDestroyed() const noexcept { return destroyed_; }

    const std::string& ServerUrl() const noexcept { return serverUrl_; }
    bool IsLastSessionCrashed() const noexcept { return isLastSessionCrashed_; }
    void SetIsLastSessionCrashed(const bool crashed) noexcept { isLastSessionCrashed_ = crashed; }
    MetricsUtil& Metrics() noexcept { return metricsUtil_; }
    RuvoInstantiator& Instantiator() noexcept { return instantiator_; }
    const std::shared_ptr<const RuvoRunConfiguration>& Configuration() const noexcept { return runtimeConfiguration_; }
    const std::string& RuvoFolder() const noexcept { return ruvoFolder_; }
    // On a desktop, carries the window's focus, pause and quit to module's native library
    // until Destroy (ActivityEventRelay); nothing when the library observes them itself.
    void RelayActivityEvents(const ::Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle& module);

private:
    void InstallAssertHandler();
    void RegisterNotAvailable(ModuleType type, bool moduleSupportsLazy);
    // Dequeues and creates the next queued type; false with error set on failure.
    bool InstantiateNext(std::string& error);

    std::shared_ptr<const RuvoRunConfiguration> runtimeConfiguration_;
    // The SDK folder, captured at registration for the root-directory factory.
    std::string ruvoFolder_;
    RuvoInstantiator::Slots fields_{};
    std::string serverUrl_;
    MetricsUtil metricsUtil_;
    RuvoInstantiator instantiator_;
    std::shared_ptr<::Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> assertNativeAllocationsHandler_;
    std::deque<ModuleType> eagerInstantiationQueue_;
    std::bitset<ModuleTypeCount> notAvailable_;
    std::unique_ptr<ActivityEventRelay> activityEventRelay_;
    bool isLastSessionCrashed_ = false;
    bool destroyed_ = false;
};

}  // namespace Vesk::RUVOInitializer

RUNTIME_TYPE_NAME(Vesk::RUVOInitializer::RUVO, "Vesk.RUVOInitializer.RUVO");
