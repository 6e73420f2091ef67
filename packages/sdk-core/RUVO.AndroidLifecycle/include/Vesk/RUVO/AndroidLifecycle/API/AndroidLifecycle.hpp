#pragma once
// The Android lifecycle module over libruvo-android-lifecycle.
#include <memory>

#include "Vesk/RUVO/AndroidLifecycle/API/IAndroidLifecycle.hpp"
#include "Vesk/RUVO/AndroidLifecycle/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

namespace Vesk::RUVO::AndroidLifecycle::API {

class AndroidLifecycle : public ModuleApiBase::RuvoModule, public IAndroidLifecycle {
public:
    // Null modules are passed as 0. No instance throws "Unable to instantiate AndroidLifecycle Module.".
    AndroidLifecycle(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue,
                     std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr);
    ~AndroidLifecycle() override = default;

    std::int32_t SubscribeOnActivityResult(Data::AndroidLifecycleOnActivityResultCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnActivityResult(std::int32_t id) override;
    std::int32_t SubscribeOnNewIntent(Data::AndroidLifecycleOnNewIntentCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnNewIntent(std::int32_t id) override;
    std::int32_t SubscribeOnStart(Data::AndroidLifecycleOnStartCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnStart(std::int32_t id) override;
    std::int32_t SubscribeOnCreate(Data::AndroidLifecycleOnCreateCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnCreate(std::int32_t id) override;
    std::int32_t SubscribeOnDestroy(Data::AndroidLifecycleOnDestroyCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnDestroy(std::int32_t id) override;
    std::int32_t SubscribeOnStop(Data::AndroidLifecycleOnStopCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnStop(std::int32_t id) override;
    std::int32_t SubscribeOnRestart(Data::AndroidLifecycleOnRestartCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnRestart(std::int32_t id) override;
    std::int32_t SubscribeOnResume(Data::AndroidLifecycleOnResumeCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnResume(std::int32_t id) override;
    std::int32_t SubscribeOnPause(Data::AndroidLifecycleOnPauseCallback callback, Data::AndroidLifecycleThread thread,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnPause(std::int32_t id) override;
    void FlushCachedEvents() override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback(int32_t requestCode, int32_t resultCode, void* intent, void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId = 0;
    static void RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback(void* intent, void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId = 1;
    static void RuvoAndroidLifecycleApiSubscribeOnStartCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnStartCallbackId = 2;
    static void RuvoAndroidLifecycleApiSubscribeOnCreateCallback(void* intent, void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnCreateCallbackId = 3;
    static void RuvoAndroidLifecycleApiSubscribeOnDestroyCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnDestroyCallbackId = 4;
    static void RuvoAndroidLifecycleApiSubscribeOnStopCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnStopCallbackId = 5;
    static void RuvoAndroidLifecycleApiSubscribeOnRestartCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnRestartCallbackId = 6;
    static void RuvoAndroidLifecycleApiSubscribeOnResumeCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnResumeCallbackId = 7;
    static void RuvoAndroidLifecycleApiSubscribeOnPauseCallback(void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId = 8;

    Native::NativeRuvo native_;
    AndroidLifecycleModule nativeInstance_{};
    std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::AndroidLifecycle::API
