#include "Vesk/RUVO/AppVersionNotifier/API/AppVersionNotifier.hpp"

#include <any>
#include <limits>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::AppVersionNotifier {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AppVersionNotifierDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_app_version_notifier_instantiate)>(
        "ruvo_app_version_notifier_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_app_version_notifier_free)>("ruvo_app_version_notifier_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "AppVersionNotifier";

void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

}  // namespace

AppVersionNotifier::AppVersionNotifier(Dependency logger, Dependency rootDirProvider, Dependency fileSystem,
                                       Dependency taskQueue, Dependency timer, const std::string& appVersion,
                                       DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    AppVersionNotifierModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
                            NativeInstanceOf(taskQueue), NativeInstanceOf(timer), appVersion.c_str());
    const auto block = Marshaling::IntPtrExtensions::AsStruct<AppVersionNotifierModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    nativeInstance_ = *block;
}

void AppVersionNotifier::GetVersion(std::optional<std::string>& buffer) {
    ThrowIfDisposed(ModuleName);
    buffer.reset();
    std::uint64_t required = 0;
    nativeInstance_.api.get_version(nativeInstance_.state, nullptr, 0, &required);
    // No room even for the terminating zero: there is no text (length - 1 would wrap).
    if (required == 0) {
        buffer = std::string();
        return;
    }
    // The block's size is a 32-bit count.
    if (required > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw ::Runtime::InvalidOperationException(FailedToAssignMessage);
    }
    ModuleApiBase::Helpers::AutoAllocHGlobal block(static_cast<std::int32_t>(required));
    const std::uint64_t length = required;
    nativeInstance_.api.get_version(nativeInstance_.state, static_cast<char*>(block.Ptr()), length, &required);
    if (required != length) {
        throw ::Runtime::InvalidOperationException(FailedToAssignMessage);
    }
    buffer = std::string(static_cast<const char*>(block.Ptr()), static_cast<std::size_t>(length - 1));
}

std::int64_t AppVersionNotifier::SubscribeOnNewInstall(Data::AppVersionNotifierOnInstallCallback listenerCallback,
                                                       const TaskQueue::Data::TaskQueueHandlerType type,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallbackId,
                                               Boxed(std::move(listenerCallback)), dispatcher);
    return nativeInstance_.api.subscribe_on_new_install(nativeInstance_.state,
                                                        &RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback,
                                                        static_cast<std::int32_t>(type), UserData(nativeAllocationsHandler));
}

bool AppVersionNotifier::UnsubscribeOnNewInstall(const std::int64_t id) {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.unsubscribe_on_new_install(nativeInstance_.state, id) != 0;
}

std::int64_t AppVersionNotifier::SubscribeOnAppUpdate(Data::AppVersionNotifierOnUpdateCallback listenerCallback,
                                                      const TaskQueue::Data::TaskQueueHandlerType type,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallbackId,
                                               Boxed(std::move(listenerCallback)), dispatcher);
    return nativeInstance_.api.subscribe_on_app_update(nativeInstance_.state,
                                                       &RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback,
                                                       static_cast<std::int32_t>(type), UserData(nativeAllocationsHandler));
}

bool AppVersionNotifier::UnsubscribeOnAppUpdate(const std::int64_t id) {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.unsubscribe_on_app_update(nativeInstance_.state, id) != 0;
}

void AppVersionNotifier::FlushCachedEvents() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.flush_cached_events(nativeInstance_.state);
}

void AppVersionNotifier::RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback(const char* const version,
                                                                                        void* const userData) noexcept {
    RunCallbackEntry("AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback", userData,
                     RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(version)))};
                     });
}

void AppVersionNotifier::RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback(const char* const before,
                                                                                       const char* const after,
                                                                                       void* const userData) noexcept {
    RunCallbackEntry("AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback", userData,
                     RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(before))),
                             std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(after)))};
                     });
}

void AppVersionNotifier::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<AppVersionNotifierModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::AppVersionNotifier
