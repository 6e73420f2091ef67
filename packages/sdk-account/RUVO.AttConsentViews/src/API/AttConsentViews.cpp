/*
 * Connects the C++ interface of the consent flow to the native views library. The constructor
 * passes nine module instances to the library's create function, and the later calls hand the
 * resulting state back to it. TriggerFlow sends the boxed callback through the library as
 * userData, and the static callback turns the returned integer into a status and delivers it.
 */
#include "Vesk/RUVO/AttConsentViews/API/AttConsentViews.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_att_consent_views.h"

namespace Vesk::RUVO::AttConsentViews::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

AttConsentViews::AttConsentViews(Dependency logger, Dependency attConsent, Dependency rootDirProvider,
                                 Dependency fileSystem, Dependency deviceInfo, Dependency popupWebview,
                                 Dependency tracking, Dependency time, Dependency trackingIdProvider,
                                 DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The arguments are positional and follow the C signature; a null module becomes 0 in its own
    // place and does not shift the others.
    Instantiate<decltype(&::ruvo_att_consent_views_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(attConsent), NativeInstanceOf(rootDirProvider),
        NativeInstanceOf(fileSystem), NativeInstanceOf(deviceInfo), NativeInstanceOf(popupWebview),
        NativeInstanceOf(tracking), NativeInstanceOf(time), NativeInstanceOf(trackingIdProvider));
}

std::int64_t AttConsentViews::TriggerFlow(Data::AttConsentViewsTriggerFlowCallback triggerFlowCallback,
                                          HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // The lambda captures nothing: the native block and userData come in as arguments, and
    // userData has to reach the library unchanged for the answer to find its callback.
    return CallWithCallback(nativeAllocationsHandler, RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId,
                            Boxed(std::move(triggerFlowCallback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.trigger_flow(
                                    native.state, &RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback, userData);
                            });
}

void AttConsentViews::CancelCallback(const std::int64_t callbackHandle) {
    // The function table and the state are taken from the same block, so the call always pairs
    // them correctly.
    const auto native = Native();
    native.api.cancel_callback(native.state, callbackHandle);
}

void AttConsentViews::RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback(const std::int32_t status,
                                                                           void* const userData) noexcept {
    // The id matches the one given in TriggerFlow. The cast keeps the library's number, so 2
    // arrives as RUVO_ATT_CONSENT_DENIED; the lambda refers to the local status and is valid only
    // during this call.
    Deliver("AttConsentViews.RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback", userData,
            RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId,
            [&] { return static_cast<Data::AttConsentTrackingAuthorizationStatus>(status); });
}

}  // namespace Vesk::RUVO::AttConsentViews::API
