/*
 * Binds nine activity events to a C library, with one public subscribe and unsubscribe pair for
 * each. A subscribe call wraps its typed callback and passes through SubscribeEvent, which hands
 * the library a static entry function and a user data pointer. When the event comes, the library
 * calls that entry, and the pointer together with the entry's callback id leads back to the
 * registered callback. Unsubscribing goes by the integer id that subscribing returned.
 */
#pragma once
// The Android lifecycle module over libruvo-android-lifecycle. Each event has a subscribe
// and an unsubscribe; an empty callback is registered and skipped when its event comes.
#include <memory>
#include <string_view>

#include "Vesk/RUVO/AndroidLifecycle/API/IAndroidLifecycle.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"

// Declared, not defined: naming the type as Block needs no layout, so this header does without the
// C header.
struct AndroidLifecycleModule;

namespace Vesk::RUVO::AndroidLifecycle::API {

// Compile-time facts that NativeModule takes as its template argument. The two symbol strings must
// spell the library's exports exactly, as the compiler cannot check a string against an export.
struct AndroidLifecycleDescriptor {
    using Block = ::AndroidLifecycleModule;
    static constexpr std::string_view ModuleName = "AndroidLifecycle";
    static constexpr const char* LibraryName = "libruvo-android-lifecycle";
    static constexpr const char* InstantiateSymbol = "ruvo_android_lifecycle_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_android_lifecycle_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {ModuleApiBase::ModuleType::Logger,
                                                                 ModuleApiBase::ModuleType::TaskQueue};
};

// NativeModule supplies the instance handling and the callback helpers used in the source file.
// HandlerPtr and DispatcherPtr must be the same types as the shared pointers the interface spells
// out, or the overrides would not compile.
class AndroidLifecycle : public ModuleApiBase::Bindings::NativeModule<AndroidLifecycleDescriptor>,
                         public IAndroidLifecycle {
public:
    using Descriptor = AndroidLifecycleDescriptor;

    // Null modules are passed as 0. No instance throws "Unable to instantiate AndroidLifecycle Module.".
    AndroidLifecycle(const Logger::API::Logger* logger, const TaskQueue::API::TaskQueue* taskQueue,
                     DispatcherPtr callbackThreadDispatcher = nullptr);

    // The handler is a non-const reference, so the caller passes a named variable that the call
    // may set; a temporary does not compile.
    std::int32_t SubscribeOnActivityResult(Data::AndroidLifecycleOnActivityResultCallback callback,
                                           Data::AndroidLifecycleThread thread,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Expects an id from SubscribeOnActivityResult, because each event has its own unsubscribe
    // entry in the native table.
    void UnsubscribeOnActivityResult(std::int32_t id) override;
    std::int32_t SubscribeOnNewIntent(Data::AndroidLifecycleOnNewIntentCallback callback,
                                      Data::AndroidLifecycleThread thread,
                                      HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnNewIntent(std::int32_t id) override;
    std::int32_t SubscribeOnStart(Data::AndroidLifecycleOnStartCallback callback,
                                  Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnStart(std::int32_t id) override;
    std::int32_t SubscribeOnCreate(Data::AndroidLifecycleOnCreateCallback callback,
                                   Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnCreate(std::int32_t id) override;
    std::int32_t SubscribeOnDestroy(Data::AndroidLifecycleOnDestroyCallback callback,
                                    Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                    DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnDestroy(std::int32_t id) override;
    std::int32_t SubscribeOnStop(Data::AndroidLifecycleOnStopCallback callback,
                                 Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                 DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnStop(std::int32_t id) override;
    std::int32_t SubscribeOnRestart(Data::AndroidLifecycleOnRestartCallback callback,
                                    Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                    DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnRestart(std::int32_t id) override;
    std::int32_t SubscribeOnResume(Data::AndroidLifecycleOnResumeCallback callback,
                                   Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnResume(std::int32_t id) override;
    std::int32_t SubscribeOnPause(Data::AndroidLifecycleOnPauseCallback callback,
                                  Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeOnPause(std::int32_t id) override;
    void FlushCachedEvents() override;

private:
    // One subscription: registers `callback` under `callbackId`, then calls the table's
    // `subscribe` entry with the static `entry` and the thread.
    template <typename Subscribe, typename Entry>
    std::int32_t SubscribeEvent(std::int32_t callbackId, ModuleApiBase::Callbacks::ActionMultiParams callback,
                                Data::AndroidLifecycleThread thread, HandlerPtr& nativeAllocationsHandler,
                                DispatcherPtr callbackThreadDispatcher, Subscribe subscribe, Entry entry);
    // A template because its argument is a pointer to a member of the native table, a type this
    // header does not see. The definition can stay in the source file, as the calls to it are
    // there.
    template <typename Unsubscribe>
    void UnsubscribeEvent(Unsubscribe unsubscribe, std::int32_t id);

    // Static, because the C library takes a plain function pointer that cannot carry an object;
    // `userData` does that job. With noexcept, an exception that got out would end the process
    // through std::terminate and not unwind into native frames.
    static void RuvoAndroidLifecycleApiSubscribeOnActivityResultCallback(int32_t requestCode,
                                                                         int32_t resultCode, void* intent,
                                                                         void* userData) noexcept;
    // The ids run from 0 to 8, one per event, and a subscribe method and its entry share the same
    // constant. They must stay distinct, since Deliver gets only the user data and this id to find
    // the callback.
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnActivityResultCallbackId = 0;
    static void RuvoAndroidLifecycleApiSubscribeOnNewIntentCallback(void* intent, void* userData) noexcept;
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnNewIntentCallbackId = 1;
    // OnStart, OnDestroy, OnStop, OnRestart, OnResume and OnPause share this signature, so the
    // compiler would accept one of these entries in place of another.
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
    // A further event would take 9, the next free id.
    static constexpr std::int32_t RuvoAndroidLifecycleApiSubscribeOnPauseCallbackId = 8;
};

}  // namespace Vesk::RUVO::AndroidLifecycle::API
