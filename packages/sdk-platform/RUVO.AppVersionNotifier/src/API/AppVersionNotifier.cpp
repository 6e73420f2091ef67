/*
 * Turns calls on the C++ module into calls through a native function table, and native events back
 * into C++ callbacks. The constructor has to create the native instance first; later calls pass
 * that instance's state as the first argument to a table entry. A subscription hands the library a
 * static function and a userData pointer, and returns the id that the matching unsubscribe takes.
 * When an event arrives, the static function passes userData, its callback id and a text-copying
 * lambda to Deliver.
 */
#include "Vesk/RUVO/AppVersionNotifier/API/AppVersionNotifier.hpp"

#include <cstddef>
#include <limits>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_app_version_notifier.h"

namespace Vesk::RUVO::AppVersionNotifier::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

// The table is read straight from native memory, so its layout must match byte for byte: 16 bytes
// of state plus 48 of api make 64. The api part is six 8-byte pointers, with flush_cached_events
// last at 5 x 8 = 40. These sizes hold only where pointers have 64 bits.
static_assert(sizeof(AppVersionNotifierState) == 16);
static_assert(sizeof(AppVersionNotifierApi) == 48);
static_assert(sizeof(AppVersionNotifierModule) == 64);
static_assert(offsetof(AppVersionNotifierModule, api) == 16);
static_assert(offsetof(AppVersionNotifierApi, flush_cached_events) == 40);

namespace {

// Makes an owned string from the library's text, so that the listener's arguments do not depend on
// the native pointer. The optional leaves room for no text at all.
std::optional<std::string> Copy(const char* const text) {
    return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(text));
}

}  // namespace

AppVersionNotifier::AppVersionNotifier(Dependency logger, Dependency rootDirProvider, Dependency fileSystem,
                                       Dependency taskQueue, Dependency timer, const std::string& appVersion,
                                       DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The argument order is that of the C export, and the dependencies share one C++ type, so two
    // swapped ones would still compile here. The appVersion pointer is borrowed from the caller's
    // string and not kept alive past this constructor.
    Instantiate<decltype(&::ruvo_app_version_notifier_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem),
        NativeInstanceOf(taskQueue), NativeInstanceOf(timer), appVersion.c_str());
}

// Asks twice: the first call has no buffer and only learns the size, the second fills a block of
// that size. The size counts the terminating zero, so "1.2.3" needs 6 bytes and yields a string of
// 5.
void AppVersionNotifier::GetVersion(std::optional<std::string>& buffer) {
    const auto native = Native();
    // Cleared before the first native call, so a throw further down leaves the caller with no
    // value and not with an old version.
    buffer.reset();
    std::uint64_t required = 0;
    native.api.get_version(native.state, nullptr, 0, &required);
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
    // The size is kept apart because the second call gets required as its output again and may
    // overwrite it.
    const std::uint64_t length = required;
    native.api.get_version(native.state, static_cast<char*>(block.Ptr()), length, &required);
    // A different size means the text no longer matches the block: a longer one would not have
    // fitted, and a shorter one would leave extra bytes in the result.
    if (required != length) {
        throw ::Runtime::InvalidOperationException(FailedToAssignMessage);
    }
    // Built from pointer and length, without the final zero; the block itself is needed only until
    // this copy is made.
    buffer = std::string(static_cast<const char*>(block.Ptr()), static_cast<std::size_t>(length - 1));
}

std::int64_t AppVersionNotifier::SubscribeOnNewInstall(Data::AppVersionNotifierOnInstallCallback listenerCallback,
                                                       const TaskQueue::Data::TaskQueueHandlerType type,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher) {
    // The callback id given here must be the one that the static function passes to Deliver, since
    // both refer to the same boxed listener. The result is the id for UnsubscribeOnNewInstall.
    return CallWithCallback(nativeAllocationsHandler, RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallbackId,
                            Boxed(std::move(listenerCallback)), std::move(callbackThreadDispatcher),
                            [type](const Block& native, void* const userData) {
                                // Captured by value, type crosses the C boundary as a plain 32-bit
                                // integer.
                                return native.api.subscribe_on_new_install(
                                    native.state, &RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback,
                                    static_cast<std::int32_t>(type), userData);
                            });
}

bool AppVersionNotifier::UnsubscribeOnNewInstall(const std::int64_t id) {
    const auto native = Native();
    // The library answers with an integer; any nonzero value counts as true.
    return native.api.unsubscribe_on_new_install(native.state, id) != 0;
}

std::int64_t AppVersionNotifier::SubscribeOnAppUpdate(Data::AppVersionNotifierOnUpdateCallback listenerCallback,
                                                      const TaskQueue::Data::TaskQueueHandlerType type,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher) {
    // Same path as the install subscription, but with its own callback id and static function,
    // because this listener receives two texts.
    return CallWithCallback(nativeAllocationsHandler, RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallbackId,
                            Boxed(std::move(listenerCallback)), std::move(callbackThreadDispatcher),
                            [type](const Block& native, void* const userData) {
                                return native.api.subscribe_on_app_update(
                                    native.state, &RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback,
                                    static_cast<std::int32_t>(type), userData);
                            });
}

bool AppVersionNotifier::UnsubscribeOnAppUpdate(const std::int64_t id) {
    const auto native = Native();
    return native.api.unsubscribe_on_app_update(native.state, id) != 0;
}

void AppVersionNotifier::FlushCachedEvents() {
    const auto native = Native();
    native.api.flush_cached_events(native.state);
}

// Called from C code, so no exception may leave it: noexcept would end the process. The lambda
// refers to the version parameter and therefore must run before this function returns.
void AppVersionNotifier::RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback(const char* const version,
                                                                                        void* const userData) noexcept {
    Deliver("AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback", userData,
            RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallbackId, [&] { return Copy(version); });
}

void AppVersionNotifier::RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback(const char* const before,
                                                                                       const char* const after,
                                                                                       void* const userData) noexcept {
    // Both texts are copied in one step and travel as a tuple, old version first, which fixes the
    // order of the listener's arguments.
    Deliver("AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback", userData,
            RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallbackId,
            [&] { return std::tuple{Copy(before), Copy(after)}; });
}

}  // namespace Vesk::RUVO::AppVersionNotifier::API
