/*
 * Bridges the game's callbacks to the C library's action code requests. Each public request boxes
 * its success and failure callbacks, files them under two consecutive ids, and gives the library a
 * pair of static functions plus one user data pointer. When the library answers, the matching
 * static function passes that pointer, its own id and a deferred conversion of the native result
 * to Deliver. The id used by the request and the id used by the static function have to agree,
 * since the id tells the callbacks of one request apart.
 */
#include "Vesk/RUVO/ActionCode/API/ActionCode.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_action_code.h"

namespace Vesk::RUVO::ActionCode::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// An absent text becomes a null pointer, while an empty one stays a valid pointer to a terminator,
// so the two remain distinct for the library. The pointer borrows from the text and is good only
// while that optional lives unchanged.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

// The info is read only once the callback is known to be there.
auto InfoOf(const Marshaling_C_API_ActionCodeInfo* const info) {
    // Only the pointer is captured, not the struct behind it, so the lambda has to run while the
    // library's info is still valid. For address 0 GetInstance returns a null shared pointer,
    // which means a success callback can be handed no info.
    return [info] { return Data::ActionCodeInfo::MarshalingReader::GetInstance(Marshaling::ToAddress(info)); };
}

// Nothing checks that the number names a listed result code, so a failure handler should allow for
// a value it does not recognise.
auto ResultOf(const std::int32_t result) {
    return [result] { return static_cast<Data::ActionCodeResultCode>(result); };
}

}  // namespace

// The three modules go in the order logger, URL provider, JSON-RPC, which has to stay the
// parameter order of ruvo_action_code_instantiate. The dispatcher is not given to the library; it
// goes to the NativeModule base.
ActionCode::ActionCode(Dependency logger, Dependency urlProvider, Dependency jsonRpc, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    Instantiate<decltype(&::ruvo_action_code_instantiate)>(NativeInstanceOf(logger), NativeInstanceOf(urlProvider),
                                                           NativeInstanceOf(jsonRpc));
}

// Relies on each failure id being its success id plus one, so the id constants must stay in such
// pairs: with a success id of 2, the failure callback is filed under 3. A new request whose two
// ids are not neighbours would file its failure callback under an id that its static function does
// not ask for.
template <typename Call>
std::int64_t ActionCode::CallWithOutcome(HandlerPtr& handler, const std::int32_t successId,
                                         ModuleApiBase::Callbacks::ActionMultiParams success,
                                         ModuleApiBase::Callbacks::ActionMultiParams failure,
                                         DispatcherPtr dispatcher, Call&& call) {
    // Both callbacks go into a single CallWithCallbacks call, so they share one handler and one
    // dispatcher. The number returned comes from that call unchanged.
    return CallWithCallbacks(handler, std::move(dispatcher),
                             {{successId, std::move(success)}, {successId + 1, std::move(failure)}},
                             std::forward<Call>(call));
}

// Either text may be absent and then reaches the library as null. The lambda captures the
// parameters by reference, so it has to run before this method returns; keeping it for later would
// leave it with dangling references.
std::int64_t ActionCode::CreateActionCode(const Text& actionCodeType, const Text& entityId,
                                          Data::ActionCodeCreateSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoActionCodeApiCreateActionCodeOnSuccessId, Boxed(std::move(onSuccess)),
        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher),
        [&](const Block& native, void* const userData) {
            // The id above and the two functions here form a set: the success function delivers
            // under that id and the failure function under the next one. Mixing in a function of
            // another request would look up the wrong callback.
            return native.api.create_action_code(native.state, CText(actionCodeType), CText(entityId),
                                                 &RuvoActionCodeApiCreateActionCodeOnSuccess,
                                                 &RuvoActionCodeApiCreateActionCodeOnFailure, userData);
        });
}

// Follows the path of CreateActionCode with the code's id as the only text. Success brings back a
// full info as well, not a bare confirmation.
std::int64_t ActionCode::SubmitActionCode(const Text& actionCodeId, Data::ActionCodeSubmitSuccessCallback onSuccess,
                                          Data::ActionCodeFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoActionCodeApiSubmitActionCodeOnSuccessId, Boxed(std::move(onSuccess)),
        Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher),
        [&](const Block& native, void* const userData) {
            return native.api.submit_action_code(native.state, CText(actionCodeId),
                                                 &RuvoActionCodeApiSubmitActionCodeOnSuccess,
                                                 &RuvoActionCodeApiSubmitActionCodeOnFailure, userData);
        });
}

std::int64_t ActionCode::RequestActionCodeInfo(const Text& actionCodeId, Data::ActionCodeRequestInfoSuccessCallback onSuccess,
                                               Data::ActionCodeFailureCallback onFailure,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(
        nativeAllocationsHandler, RuvoActionCodeApiRequestActionCodeInfoOnSuccessId,
        Boxed(std::move(onSuccess)), Boxed(std::move(onFailure)), std::move(callbackThreadDispatcher),
        [&](const Block& native, void* const userData) {
            return native.api.request_action_code_info(
                native.state, CText(actionCodeId), &RuvoActionCodeApiRequestActionCodeInfoOnSuccess,
                &RuvoActionCodeApiRequestActionCodeInfoOnFailure, userData);
        });
}

// Sends no text, as the library call takes only its state and the callbacks. Success yields a list
// object instead of one info, so its static function cannot use InfoOf.
std::int64_t ActionCode::RequestPlayerActionCodeInfos(Data::ActionCodeRequestInfosSuccessCallback onSuccess,
                                                      Data::ActionCodeFailureCallback onFailure,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher) {
    return CallWithOutcome(nativeAllocationsHandler, RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccessId,
                           Boxed(std::move(onSuccess)), Boxed(std::move(onFailure)),
                           std::move(callbackThreadDispatcher),
                           [&](const Block& native, void* const userData) {
                               return native.api.request_player_action_code_infos(
                                   native.state, &RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess,
                                   &RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure, userData);
                           });
}

// The library calls these static functions through a C interface, so they are noexcept: an
// exception leaving one ends the process instead of unwinding through native frames.
void ActionCode::RuvoActionCodeApiCreateActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiCreateActionCodeOnSuccess", userData, RuvoActionCodeApiCreateActionCodeOnSuccessId,
            InfoOf(info));
}
// The result arrives by value, so unlike the info pointer it does not depend on native memory
// staying alive.
void ActionCode::RuvoActionCodeApiCreateActionCodeOnFailure(std::int32_t result, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiCreateActionCodeOnFailure", userData, RuvoActionCodeApiCreateActionCodeOnFailureId,
            ResultOf(result));
}
void ActionCode::RuvoActionCodeApiSubmitActionCodeOnSuccess(const Marshaling_C_API_ActionCodeInfo* info, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiSubmitActionCodeOnSuccess", userData, RuvoActionCodeApiSubmitActionCodeOnSuccessId,
            InfoOf(info));
}
void ActionCode::RuvoActionCodeApiSubmitActionCodeOnFailure(std::int32_t result, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiSubmitActionCodeOnFailure", userData, RuvoActionCodeApiSubmitActionCodeOnFailureId,
            ResultOf(result));
}
void ActionCode::RuvoActionCodeApiRequestActionCodeInfoOnSuccess(const Marshaling_C_API_ActionCodeInfo* info,
                                                                 void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiRequestActionCodeInfoOnSuccess", userData,
            RuvoActionCodeApiRequestActionCodeInfoOnSuccessId, InfoOf(info));
}
void ActionCode::RuvoActionCodeApiRequestActionCodeInfoOnFailure(std::int32_t result, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiRequestActionCodeInfoOnFailure", userData,
            RuvoActionCodeApiRequestActionCodeInfoOnFailureId, ResultOf(result));
}
void ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess(const Marshaling_C_API_ActionCodeInfoList* infos,
                                                                        void* userData) noexcept {
    // The lambda captures the parameter itself by reference, so Deliver has to run it before this
    // function returns. Changing the capture to a copy would still leave the list memory borrowed
    // from the library.
    Deliver("ActionCode.RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccess", userData,
            RuvoActionCodeApiRequestPlayerActionCodeInfosOnSuccessId,
            [&] { return Data::ActionCodeInfoList::MarshalingReader::GetInstance(Marshaling::ToAddress(infos)); });
}
void ActionCode::RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure(std::int32_t result, void* userData) noexcept {
    Deliver("ActionCode.RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailure", userData,
            RuvoActionCodeApiRequestPlayerActionCodeInfosOnFailureId, ResultOf(result));
}

}  // namespace Vesk::RUVO::ActionCode::API
