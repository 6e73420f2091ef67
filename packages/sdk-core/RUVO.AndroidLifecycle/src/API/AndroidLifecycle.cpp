#include "Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::AndroidLifecycle {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AndroidLifecycleDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_android_lifecycle_instantiate)>("ruvo_android_lifecycle_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_android_lifecycle_free)>("ruvo_android_lifecycle_free");
    return native;
}

namespace API {

AndroidLifecycle::AndroidLifecycle(const Logger::API::Logger* const logger, const TaskQueue::API::TaskQueue* const taskQueue,
                                   std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    AndroidLifecycleModule* const instance = native_.Instantiate(ModuleApiBase::NativeInstanceOf(logger), ModuleApiBase::NativeInstanceOf(taskQueue));
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<AndroidLifecycleModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("AndroidLifecycle");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int32_t AndroidLifecycle::SubscribeOnActivityResult(
    Data::AndroidLifecycleOnActivityResultCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::int32_t>(arguments.at(0)), std::any_cast<std::int32_t>(arguments.at(1)), std::any_cast<std::intptr_t>(arguments.at(2)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_activity_result(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnActivityResult(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_activity_result(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback(int32_t requestCode, int32_t resultCode, void* intent, void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId,
        [requestCode, resultCode, intent] { return std::vector<std::any>{std::any(requestCode), std::any(resultCode), std::any(static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(intent)))}; });
}

std::int32_t AndroidLifecycle::SubscribeOnNewIntent(
    Data::AndroidLifecycleOnNewIntentCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::intptr_t>(arguments.at(0)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_new_intent(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnNewIntent(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_new_intent(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback(void* intent, void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId,
        [intent] { return std::vector<std::any>{std::any(static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(intent)))}; });
}

std::int32_t AndroidLifecycle::SubscribeOnStart(
    Data::AndroidLifecycleOnStartCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnStartCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_start(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnStartCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnStart(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_start(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnStartCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnStartCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnStartCallbackId,
        [] { return std::vector<std::any>{}; });
}

std::int32_t AndroidLifecycle::SubscribeOnCreate(
    Data::AndroidLifecycleOnCreateCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnCreateCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback(std::any_cast<std::intptr_t>(arguments.at(0)));
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_create(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnCreateCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnCreate(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_create(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnCreateCallback(void* intent, void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnCreateCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnCreateCallbackId,
        [intent] { return std::vector<std::any>{std::any(static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(intent)))}; });
}

std::int32_t AndroidLifecycle::SubscribeOnDestroy(
    Data::AndroidLifecycleOnDestroyCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnDestroyCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_destroy(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnDestroyCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnDestroy(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_destroy(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnDestroyCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnDestroyCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnDestroyCallbackId,
        [] { return std::vector<std::any>{}; });
}

std::int32_t AndroidLifecycle::SubscribeOnStop(
    Data::AndroidLifecycleOnStopCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnStopCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_stop(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnStopCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnStop(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_stop(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnStopCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnStopCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnStopCallbackId,
        [] { return std::vector<std::any>{}; });
}

std::int32_t AndroidLifecycle::SubscribeOnRestart(
    Data::AndroidLifecycleOnRestartCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnRestartCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_restart(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnRestartCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnRestart(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_restart(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnRestartCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnRestartCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnRestartCallbackId,
        [] { return std::vector<std::any>{}; });
}

std::int32_t AndroidLifecycle::SubscribeOnResume(
    Data::AndroidLifecycleOnResumeCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnResumeCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_resume(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnResumeCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnResume(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_resume(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnResumeCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnResumeCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnResumeCallbackId,
        [] { return std::vector<std::any>{}; });
}

std::int32_t AndroidLifecycle::SubscribeOnPause(
    Data::AndroidLifecycleOnPauseCallback callback, const Data::AndroidLifecycleThread thread,
    std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId,
        [callback = std::move(callback)]([[maybe_unused]] const std::vector<std::any>& arguments) {
            if (callback) {
                callback();
            }
        },
        callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_);
    return nativeInstance_.api.subscribe_on_pause(
        nativeInstance_.state, &RuvoAndroidLifecycleApiSubscribeOnPauseCallback, static_cast<std::int32_t>(thread),
        Marshaling::ToPointer(NativeAllocationsManager::GetAddress(nativeAllocationsHandler)));
}

void AndroidLifecycle::UnsubscribeOnPause(const std::int32_t id) {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.unsubscribe_on_pause(nativeInstance_.state, id);
}

void AndroidLifecycle::RuvoAndroidLifecycleApiSubscribeOnPauseCallback(void* userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "AndroidLifecycle.RuvoAndroidLifecycleApiSubscribeOnPauseCallback", userData,
        RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId,
        [] { return std::vector<std::any>{}; });
}

void AndroidLifecycle::FlushCachedEvents() {
    ThrowIfDisposed("AndroidLifecycle");
    nativeInstance_.api.flush_cached_events(nativeInstance_.state);
}

void AndroidLifecycle::ReleaseUnmanagedResources() {
    native_.Free(reinterpret_cast<AndroidLifecycleModule*>(NativeInstancePtr()));
}

}  // namespace API

}  // namespace Vesk::RUVO::AndroidLifecycle
