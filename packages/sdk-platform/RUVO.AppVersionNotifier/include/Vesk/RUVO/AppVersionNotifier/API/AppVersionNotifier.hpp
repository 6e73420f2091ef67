#pragma once
// The module over libruvo-app-version-notifier. The version is read by two calls: a size
// query (the terminating zero included), then a fill of a block of that size. A size query
// of 0 answers "" (there is not even room for the zero); a fill that reports another size
// throws InvalidOperationException "Failed to assign \"buffer\"." and the block is freed.
#include <cstdint>
#include <string>
#include <string_view>

#include "Vesk/RUVO/AppVersionNotifier/API/IAppVersionNotifier.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

struct AppVersionNotifierModule;

namespace Vesk::RUVO::AppVersionNotifier::API {

struct AppVersionNotifierDescriptor {
    using Block = ::AppVersionNotifierModule;
    static constexpr std::string_view ModuleName = "AppVersionNotifier";
    static constexpr const char* LibraryName = "libruvo-app-version-notifier";
    static constexpr const char* InstantiateSymbol = "ruvo_app_version_notifier_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_app_version_notifier_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Timer};
};

class AppVersionNotifier : public ModuleApiBase::Bindings::NativeModule<AppVersionNotifierDescriptor>,
                           public IAppVersionNotifier {
public:
    using Descriptor = AppVersionNotifierDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallbackId = 0;
    static constexpr std::int32_t RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallbackId = 1;
    static constexpr const char* FailedToAssignMessage = "Failed to assign \"buffer\".";

    // Null modules reach the library as 0. No instance throws
    // "Unable to instantiate AppVersionNotifier Module.".
    AppVersionNotifier(Dependency logger, Dependency rootDirProvider, Dependency fileSystem, Dependency taskQueue,
                       Dependency timer, const std::string& appVersion, DispatcherPtr callbackThreadDispatcher = nullptr);

    void GetVersion(std::optional<std::string>& buffer) override;
    std::int64_t SubscribeOnNewInstall(Data::AppVersionNotifierOnInstallCallback listenerCallback,
                                       TaskQueue::Data::TaskQueueHandlerType type, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnsubscribeOnNewInstall(std::int64_t id) override;
    std::int64_t SubscribeOnAppUpdate(Data::AppVersionNotifierOnUpdateCallback listenerCallback,
                                      TaskQueue::Data::TaskQueueHandlerType type, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnsubscribeOnAppUpdate(std::int64_t id) override;
    void FlushCachedEvents() override;

    static void RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback(const char* version, void* userData) noexcept;
    static void RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback(const char* before, const char* after,
                                                                             void* userData) noexcept;
};

}  // namespace Vesk::RUVO::AppVersionNotifier::API
