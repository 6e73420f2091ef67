/*
 * Carries the flow's start, cancellation and end between C++ and the library's function table.
 * Construction creates the native instance first, since the other calls pass its state back to the
 * library. TriggerFlow hands over a static function plus a user-data pointer, and that pointer is
 * what later leads Deliver to the boxed callback.
 */
#include "Vesk/RUVO/RightToBeForgotten/API/RightToBeForgotten.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_right_to_be_forgotten.h"

namespace Vesk::RUVO::RightToBeForgotten::API {

using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

RightToBeForgotten::RightToBeForgotten(Dependency logger, Dependency jsonRpc, Dependency popupWebview,
                                       Dependency fileSystem, Dependency rootDirProvider,
                                       DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // All five parameters share one type, so the compiler would accept two swapped modules; keep
    // this order equal to the descriptor's Dependencies.
    Instantiate<decltype(&::ruvo_right_to_be_forgotten_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(jsonRpc), NativeInstanceOf(popupWebview),
        NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider));
}

std::int64_t RightToBeForgotten::TriggerFlow(Data::RightToBeForgottenTriggerFlowCallback triggerFlowCallback,
                                             HandlerPtr& nativeAllocationsHandler,
                                             DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(
        nativeAllocationsHandler, RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId,
        Boxed(std::move(triggerFlowCallback)), std::move(callbackThreadDispatcher),
        [](const Block& native, void* const userData) {
            return native.api.trigger_flow(
                native.state, &RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback, userData);
        });
}

void RightToBeForgotten::CancelCallback(const std::int64_t callbackHandle) {
    // The handle goes on as it is, together with the instance's state, so it has to come from
    // TriggerFlow on this same object.
    const auto native = Native();
    native.api.cancel_callback(native.state, callbackHandle);
}

void RightToBeForgotten::RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback(
    void* const userData) noexcept {
    // The C callback brings nothing but the user data, hence the empty lambda; the id must be the
    // one TriggerFlow registered.
    Deliver("RightToBeForgotten.RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback", userData,
            RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId, [] {});
}

}  // namespace Vesk::RUVO::RightToBeForgotten::API
