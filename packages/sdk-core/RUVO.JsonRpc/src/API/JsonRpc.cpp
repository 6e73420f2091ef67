/*
 * Connects the C++ interface to the library's function table in both directions. Going out, a
 * method with a callback wraps it as a function over a vector of std::any and gives it to
 * CallWithCallback, with an id and a lambda that makes the native call. Coming back, a static
 * function reads the library's struct into a record and passes it to Deliver under the same id.
 * The type read there has to be the type the wrapper casts to. The other methods call the table
 * directly and convert its answer.
 */
#include "Vesk/RUVO/JsonRpc/API/JsonRpc.hpp"

#include <any>
#include <tuple>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_json_rpc.h"

namespace Vesk::RUVO::JsonRpc::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// Borrows the text's own characters, so the pointer holds only while the optional is alive and
// unchanged. An empty text gives a pointer to a terminator, not null, which keeps empty and absent
// apart.
const char* TextOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// A caller's one-argument callback as its handler keeps it.
template <typename Argument, typename Callback>
ModuleApiBase::Callbacks::ActionMultiParams OneArgument(Callback callback) {
    // The cast needs the exact type: a std::any holding a plain record instead of the optional
    // record would throw std::bad_any_cast, and an empty argument list would throw
    // std::out_of_range.
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        callback(std::any_cast<const Argument&>(arguments.at(0)));
    };
}

// The batch call: no array passes 0 and count 0; otherwise the requests are laid out in
// one buffer that lives for the call.
std::int64_t SendBatch(const JsonRpcModule& native, const std::optional<std::string>& url,
                       const JsonRpcRequests* const requests, void* const userData) {
    // Only a null pointer takes this path. A list that exists but is empty goes on through the
    // layout code below and also sends count 0.
    if (requests == nullptr) {
        return native.api.batch_invoke(native.state, TextOrNull(url), nullptr, 0,
                                       &JsonRpc::RuvoJsonRpcApiBatchInvokeResponseCallback, userData);
    }
    // Checked before any layout work, so a list too long for the C count throws without reaching
    // the library.
    const std::uint32_t count = Data::MarshalingJsonRpcRequestExtension::CheckedCount(requests->size());
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress array = Data::MarshalingJsonRpcRequestExtension::MarshalingAllocMemory(*requests, allocator);
    // The id is kept in a local so that the buffer can be released between the native call and the
    // return.
    const std::int64_t id = native.api.batch_invoke(
        native.state, TextOrNull(url), static_cast<const Marshaling_C_API_JsonRpcRequest*>(Marshaling::ToPointer(array)),
        count, &JsonRpc::RuvoJsonRpcApiBatchInvokeResponseCallback, userData);
    allocator.Dispose();
    return id;
}

}  // namespace

JsonRpc::JsonRpc(const Module logger, const Module taskQueue, const Module timer, const Module http,
                 const Module httpHeaders, const Module urlProvider, const Data::JsonRpcConfig& config,
                 DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    using ModuleApiBase::NativeInstanceOf;
    // Holds the buffer the configuration is laid out in. The struct read back from it contains no
    // pointers, so it does not depend on the buffer.
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_JsonRpcConfig native = config.AllocAndMarshalToCApiStruct(allocator);
    // The arguments are passed by position to the C function whose type is named here, so their
    // order must follow its signature. The configuration comes last.
    Instantiate<decltype(&::ruvo_json_rpc_instantiate)>(NativeInstanceOf(logger), NativeInstanceOf(taskQueue),
                                                        NativeInstanceOf(timer), NativeInstanceOf(http),
                                                        NativeInstanceOf(httpHeaders), NativeInstanceOf(urlProvider), native);
    allocator.Dispose();
}

std::int64_t JsonRpc::Invoke(const std::optional<std::string>& url, const std::optional<std::string>& method,
                             const std::optional<std::string>& theParams, const Data::JsonRpcFlag flags,
                             JsonRpcResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher) {
    // The lambda holds url, method and theParams by reference and passes pointers into them, so it
    // must run before Invoke returns. The value it returns is the library's id for the request,
    // the kind of id Cancel takes.
    return CallWithCallback(nativeAllocationsHandler, RuvoJsonRpcApiInvokeResponseCallbackId,
                            OneArgument<std::optional<Data::JsonRpcResponse>>(std::move(responseCallback)),
                            std::move(callbackThreadDispatcher), [&](const Block& native, void* const userData) {
                                return native.api.invoke(native.state, TextOrNull(url), TextOrNull(method),
                                                         TextOrNull(theParams), static_cast<std::int32_t>(flags),
                                                         &RuvoJsonRpcApiInvokeResponseCallback, userData);
                            });
}

std::int64_t JsonRpc::BatchInvoke(const std::optional<std::string>& url, const JsonRpcRequests* const requests,
                                  JsonRpcBatchResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher) {
    // One callback serves the whole batch: it gets a single record that holds the list of
    // responses, not one call for each request.
    return CallWithCallback(nativeAllocationsHandler, RuvoJsonRpcApiBatchInvokeResponseCallbackId,
                            OneArgument<std::optional<Data::JsonRpcRequestBatchResponse>>(std::move(responseCallback)),
                            std::move(callbackThreadDispatcher), [&](const Block& native, void* const userData) {
                                // Exceptions from laying out the requests, such as the one for a
                                // null element, arise inside this lambda, before batch_invoke is
                                // called.
                                return SendBatch(native, url, requests, userData);
                            });
}

bool JsonRpc::Cancel(const std::int64_t id) {
    const auto native = Native();
    // The C function answers with an integer; any nonzero value counts as true.
    return native.api.cancel(native.state, id) != 0;
}

Data::JsonRpcConfig JsonRpc::GetConfig() {
    const auto native = Native();
    // The library returns its struct by value, so there is nothing to free and the record is a
    // snapshot of that moment.
    return Data::JsonRpcConfig::GetInstanceFromNative(native.api.get_config(native.state));
}

std::int64_t JsonRpc::RegisterErrorObserver(JsonRpcErrorObserverCallback callback, HandlerPtr& nativeAllocationsHandler,
                                            DispatcherPtr callbackThreadDispatcher) {
    // Takes two arguments, so OneArgument does not fit. Position 0 is the url and position 1 the
    // error, the order in which RuvoJsonRpcApiRegisterErrorObserverCallback builds its tuple; both
    // casts need those exact optional types.
    return CallWithCallback(
        nativeAllocationsHandler, RuvoJsonRpcApiRegisterErrorObserverCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const std::optional<std::string>&>(arguments.at(0)),
                     std::any_cast<const std::optional<Data::JsonRpcError>&>(arguments.at(1)));
        },
        std::move(callbackThreadDispatcher), [](const Block& native, void* const userData) {
            return native.api.register_error_observer(native.state, &RuvoJsonRpcApiRegisterErrorObserverCallback,
                                                      userData);
        });
}

void JsonRpc::UnregisterErrorObserver(const std::int64_t observerId) {
    const auto native = Native();
    // Takes the id that RegisterErrorObserver returned. No result is passed on, unlike
    // UnsubscribeStatistics, which reports one.
    native.api.unregister_error_observer(native.state, observerId);
}

std::int64_t JsonRpc::SubscribeStatistics(JsonRpcStatisticsCallback callback, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoJsonRpcApiSubscribeStatisticsCallbackId,
                            OneArgument<std::optional<Data::JsonRpcStatisticsEvent>>(std::move(callback)),
                            std::move(callbackThreadDispatcher), [](const Block& native, void* const userData) {
                                // The returned id is the one to give to UnsubscribeStatistics
                                // later.
                                return native.api.subscribe_statistics(
                                    native.state, &RuvoJsonRpcApiSubscribeStatisticsCallback, userData);
                            });
}

bool JsonRpc::UnsubscribeStatistics(const std::int64_t callbackId) {
    const auto native = Native();
    return native.api.unsubscribe_statistics(native.state, callbackId) != 0;
}

void JsonRpc::RuvoJsonRpcApiInvokeResponseCallback(const Marshaling_C_API_JsonRpcResponse* const response,
                                                   void* const userData) noexcept {
    // The reading is passed as a lambda, so Deliver decides when it happens. The lambda refers to
    // the library's struct, which makes it usable only within this call.
    Deliver("JsonRpc.RuvoJsonRpcApiInvokeResponseCallback", userData, RuvoJsonRpcApiInvokeResponseCallbackId,
            [&] { return Data::JsonRpcResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(response)); });
}

void JsonRpc::RuvoJsonRpcApiBatchInvokeResponseCallback(const Marshaling_C_API_JsonRpcRequestBatchResponse* const response,
                                                        void* const userData) noexcept {
    // Copies the whole tree: the batch header, each response and each response's error. A
    // responseCount above the limit throws inside the lambda.
    Deliver("JsonRpc.RuvoJsonRpcApiBatchInvokeResponseCallback", userData, RuvoJsonRpcApiBatchInvokeResponseCallbackId,
            [&] { return Data::JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(response)); });
}

void JsonRpc::RuvoJsonRpcApiRegisterErrorObserverCallback(const char* const url, const Marshaling_C_API_JsonRpcError* const error,
                                                          void* const userData) noexcept {
    // The url is copied as the entry is entered, before the handler is looked up.
    std::optional<std::string> copied;
    // Copying the text can throw, for example when memory runs out, and this code is outside
    // Deliver. Without the catch such an exception would hit noexcept and end the process.
    try {
        copied = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(url));
    } catch (...) {
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "JsonRpc.RuvoJsonRpcApiRegisterErrorObserverCallback");
        // Nothing is delivered in this case: the observer misses this error, and the failure goes
        // to OnCallbackException instead.
        return;
    }
    Deliver("JsonRpc.RuvoJsonRpcApiRegisterErrorObserverCallback", userData, RuvoJsonRpcApiRegisterErrorObserverCallbackId,
            [&] {
                // The url is moved out of the local, so the lambda is good for one run; a second
                // would find a moved-from text. The error struct is read only here, after the url.
                return std::make_tuple(std::move(copied),
                                       Data::JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(error)));
            });
}

void JsonRpc::RuvoJsonRpcApiSubscribeStatisticsCallback(const Marshaling_C_API_JsonRpcStatisticsEvent* const theEvent,
                                                        void* const userData) noexcept {
    // Copies the event's type and payload address, not the payload, so the receiver still depends
    // on the library's memory for the details.
    Deliver("JsonRpc.RuvoJsonRpcApiSubscribeStatisticsCallback", userData, RuvoJsonRpcApiSubscribeStatisticsCallbackId,
            [&] { return Data::JsonRpcStatisticsEvent::MarshalingReader::GetInstance(Marshaling::ToAddress(theEvent)); });
}

}  // namespace Vesk::RUVO::JsonRpc::API
