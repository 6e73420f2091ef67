/*
 * Forwards calls to the function table in the native block, passing the block's state as the first
 * argument. Notifications run the other way: the library calls the static function, which passes
 * the id to Deliver under the subscription's callback id. The lambda registered by Subscribe then
 * unpacks the id and calls the user's function.
 */
#include "Vesk/RUVO/CuidProvider/API/CuidProvider.hpp"

#include <any>
#include <vector>

#include "ruvo_cuid_provider.h"

namespace Vesk::RUVO::CuidProvider::API {

// A block of another size in the C header stops the build here, before calls could go through a
// wrong layout.
static_assert(sizeof(CuidProviderModule) == 48);

CuidProvider::CuidProvider(const ModuleApiBase::IRuvoModule* const logger,
                           DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Instantiate<decltype(&::ruvo_cuid_provider_instantiate)>(ModuleApiBase::NativeInstanceOf(logger));
}

std::int64_t CuidProvider::Subscribe(Data::CuidChangedCallback callback, HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoCuidProviderApiSubscribeCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            // any_cast needs the exact type: an id stored as int instead of std::int64_t would
            // throw std::bad_any_cast, and an empty list makes at(0) throw.
            callback(std::any_cast<std::int64_t>(arguments.at(0)));
        },
        std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            // The value returned here is the handle that Unsubscribe later takes.
            return native.api.subscribe(native.state, &RuvoCuidProviderApiSubscribeCallback, userData);
        });
}

void CuidProvider::Unsubscribe(const std::int64_t handle) {
    const auto native = Native();
    native.api.unsubscribe(native.state, handle);
}

std::int64_t CuidProvider::Get() {
    const auto native = Native();
    return native.api.get(native.state);
}

void CuidProvider::Set(const std::int64_t coreUserId) {
    const auto native = Native();
    native.api.set(native.state, coreUserId);
}

void CuidProvider::RuvoCuidProviderApiSubscribeCallback(const std::int64_t coreUserId,
                                                        void* const userData) noexcept {
    // The id is captured by value, so the closure does not refer to this stack frame.
    Deliver("CuidProvider.RuvoCuidProviderApiSubscribeCallback", userData,
            RuvoCuidProviderApiSubscribeCallbackId, [coreUserId] { return coreUserId; });
}

}  // namespace Vesk::RUVO::CuidProvider::API
