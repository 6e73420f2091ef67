/*
 * Connects the C++ consent interface to the native library's function table. The constructor
 * creates the native instance, and the later calls pass its state back to the library. A request
 * wraps the caller's callback and travels as userData through the library to the static callback,
 * which delivers the status to it.
 */
#include "Vesk/RUVO/AttConsent/API/AttConsent.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_att_consent.h"

namespace Vesk::RUVO::AttConsent::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

AttConsent::AttConsent(Dependency logger, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The decltype gives the call the exact C signature; a null logger arrives as 0.
    Instantiate<decltype(&::ruvo_att_consent_instantiate)>(NativeInstanceOf(logger));
}

std::int64_t AttConsent::RequestTrackingAuthorization(Data::AttConsentTrackingAuthorizationCallback callback,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoAttConsentApiRequestTrackingAuthorizationCallbackId,
                            Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.request_tracking_authorization(
                                    native.state, &RuvoAttConsentApiRequestTrackingAuthorizationCallback, userData);
                            });
}

Data::AttConsentTrackingAuthorizationStatus AttConsent::GetTrackingAuthorizationStatus() {
    const auto native = Native();
    // The cast does not check the range: 3 becomes RUVO_ATT_CONSENT_AUTHORIZED, while 7 would stay
    // 7.
    return static_cast<Data::AttConsentTrackingAuthorizationStatus>(native.api.get_tracking_authorization_status(native.state));
}

void AttConsent::CancelCallback(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.cancel_callback(native.state, callbackHandle);
}

void AttConsent::RuvoAttConsentApiRequestTrackingAuthorizationCallback(const std::int32_t status,
                                                                      void* const userData) noexcept {
    // The id must equal the one used in RequestTrackingAuthorization. The lambda refers to the
    // local status, so it is valid only during this call.
    Deliver("AttConsent.RuvoAttConsentApiRequestTrackingAuthorizationCallback", userData,
            RuvoAttConsentApiRequestTrackingAuthorizationCallbackId,
            [&] { return static_cast<Data::AttConsentTrackingAuthorizationStatus>(status); });
}

}  // namespace Vesk::RUVO::AttConsent::API
