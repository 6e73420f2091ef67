#include "Vesk/RUVO/JsonRpc/API/JsonRpc.hpp"

#include <any>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::JsonRpc {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(JsonRpcDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_json_rpc_instantiate)>("ruvo_json_rpc_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_json_rpc_free)>("ruvo_json_rpc_free");
    return native;
}

namespace API {

namespace {

const char* TextOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

template <typename Argument, typename Callback>
void Register(HandlerPtr& handler, const std::int32_t id, Callback callback, const DispatcherPtr& dispatcher) {
    handler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        handler, id,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const Argument&>(arguments.at(0)));
        },
        dispatcher);
}

}  // namespace

JsonRpc::JsonRpc(const Module logger, const Module taskQueue, const Module timer, const Module http,
                 const Module httpHeaders, const Module urlProvider, const Data::JsonRpcConfig& config,
                 DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    using ModuleApiBase::NativeInstanceOf;
    JsonRpcModule* instance = nullptr;
    {
        Marshaling::MultiLevelStructAllocator allocator;
        const Marshaling_C_API_JsonRpcConfig native = config.AllocAndMarshalToCApiStruct(allocator);
        instance = native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(taskQueue), NativeInstanceOf(timer),
                                       NativeInstanceOf(http), NativeInstanceOf(httpHeaders),
                                       NativeInstanceOf(urlProvider), native);
        allocator.Dispose();
    }
    const auto address = Marshaling::ToAddress(instance);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<JsonRpcModule>(address);
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("JsonRpc");
    }
    SetNativeInstancePtr(address, native_.library);
    nativeInstance_ = *block;
}

std::int64_t JsonRpc::Invoke(const std::optional<std::string>& url, const std::optional<std::string>& method,
                             const std::optional<std::string>& theParams, const Data::JsonRpcFlag flags,
                             JsonRpcResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("JsonRpc");
    Register<std::optional<Data::JsonRpcResponse>>(nativeAllocationsHandler, RuvoJsonRpcApiInvokeResponseCallbackId,
                                                   std::move(responseCallback), Choose(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.invoke(nativeInstance_.state, TextOrNull(url), TextOrNull(method), TextOrNull(theParams),
                                      static_cast<std::int32_t>(flags), &RuvoJsonRpcApiInvokeResponseCallback,
                                      UserData(nativeAllocationsHandler));
}

std::int64_t JsonRpc::BatchInvoke(const std::optional<std::string>& url, const JsonRpcRequests* const requests,
                                  JsonRpcBatchResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                                  DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("JsonRpc");
    Register<std::optional<Data::JsonRpcRequestBatchResponse>>(nativeAllocationsHandler,
                                                               RuvoJsonRpcApiBatchInvokeResponseCallbackId,
                                                               std::move(responseCallback),
                                                               Choose(std::move(callbackThreadDispatcher)));
    if (requests == nullptr) {
        return nativeInstance_.api.batch_invoke(nativeInstance_.state, TextOrNull(url), nullptr, 0,
                                                &RuvoJsonRpcApiBatchInvokeResponseCallback, UserData(nativeAllocationsHandler));
    }
    const std::uint32_t count = Data::MarshalingJsonRpcRequestExtension::CheckedCount(requests->size());
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling::NativeAddress array = Data::MarshalingJsonRpcRequestExtension::MarshalingAllocMemory(*requests, allocator);
    const std::int64_t id = nativeInstance_.api.batch_invoke(
        nativeInstance_.state, TextOrNull(url), static_cast<const Marshaling_C_API_JsonRpcRequest*>(Marshaling::ToPointer(array)),
        count, &RuvoJsonRpcApiBatchInvokeResponseCallback, UserData(nativeAllocationsHandler));
    allocator.Dispose();
    return id;
}

bool JsonRpc::Cancel(const std::int64_t id) {
    ThrowIfDisposed("JsonRpc");
    return nativeInstance_.api.cancel(nativeInstance_.state, id) != 0;
}

Data::JsonRpcConfig JsonRpc::GetConfig() {
    ThrowIfDisposed("JsonRpc");
    return Data::JsonRpcConfig::GetInstanceFromNative(nativeInstance_.api.get_config(nativeInstance_.state));
}

std::int64_t JsonRpc::RegisterErrorObserver(JsonRpcErrorObserverCallback callback, HandlerPtr& nativeAllocationsHandler,
                                            DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("JsonRpc");
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoJsonRpcApiRegisterErrorObserverCallbackId,
        [callback = std::move(callback)](const std::vector<std::any>& arguments) {
            callback(std::any_cast<const std::optional<std::string>&>(arguments.at(0)),
                     std::any_cast<const std::optional<Data::JsonRpcError>&>(arguments.at(1)));
        },
        Choose(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.register_error_observer(nativeInstance_.state, &RuvoJsonRpcApiRegisterErrorObserverCallback,
                                                       UserData(nativeAllocationsHandler));
}

void JsonRpc::UnregisterErrorObserver(const std::int64_t observerId) {
    ThrowIfDisposed("JsonRpc");
    nativeInstance_.api.unregister_error_observer(nativeInstance_.state, observerId);
}

std::int64_t JsonRpc::SubscribeStatistics(JsonRpcStatisticsCallback callback, HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed("JsonRpc");
    Register<std::optional<Data::JsonRpcStatisticsEvent>>(nativeAllocationsHandler,
                                                          RuvoJsonRpcApiSubscribeStatisticsCallbackId, std::move(callback),
                                                          Choose(std::move(callbackThreadDispatcher)));
    return nativeInstance_.api.subscribe_statistics(nativeInstance_.state, &RuvoJsonRpcApiSubscribeStatisticsCallback,
                                                    UserData(nativeAllocationsHandler));
}

bool JsonRpc::UnsubscribeStatistics(const std::int64_t callbackId) {
    ThrowIfDisposed("JsonRpc");
    return nativeInstance_.api.unsubscribe_statistics(nativeInstance_.state, callbackId) != 0;
}

void JsonRpc::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<JsonRpcModule*>(NativeInstancePtr())); }

void JsonRpc::RuvoJsonRpcApiInvokeResponseCallback(const Marshaling_C_API_JsonRpcResponse* const response,
                                                   void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "JsonRpc.RuvoJsonRpcApiInvokeResponseCallback", userData, RuvoJsonRpcApiInvokeResponseCallbackId, [&] {
            return std::vector<std::any>{std::any(Data::JsonRpcResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(response)))};
        });
}

void JsonRpc::RuvoJsonRpcApiBatchInvokeResponseCallback(const Marshaling_C_API_JsonRpcRequestBatchResponse* const response,
                                                        void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "JsonRpc.RuvoJsonRpcApiBatchInvokeResponseCallback", userData, RuvoJsonRpcApiBatchInvokeResponseCallbackId, [&] {
            return std::vector<std::any>{
                std::any(Data::JsonRpcRequestBatchResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(response)))};
        });
}

void JsonRpc::RuvoJsonRpcApiRegisterErrorObserverCallback(const char* const url, const Marshaling_C_API_JsonRpcError* const error,
                                                          void* const userData) noexcept {
    // The url is copied as the entry is entered, before the handler is looked up.
    std::optional<std::string> copied;
    try {
        copied = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(url));
    } catch (...) {
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "JsonRpc.RuvoJsonRpcApiRegisterErrorObserverCallback");
        return;
    }
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "JsonRpc.RuvoJsonRpcApiRegisterErrorObserverCallback", userData, RuvoJsonRpcApiRegisterErrorObserverCallbackId, [&] {
            return std::vector<std::any>{std::any(std::move(copied)),
                                         std::any(Data::JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(error)))};
        });
}

void JsonRpc::RuvoJsonRpcApiSubscribeStatisticsCallback(const Marshaling_C_API_JsonRpcStatisticsEvent* const theEvent,
                                                        void* const userData) noexcept {
    ModuleApiBase::Callbacks::RunCallbackEntry(
        "JsonRpc.RuvoJsonRpcApiSubscribeStatisticsCallback", userData, RuvoJsonRpcApiSubscribeStatisticsCallbackId, [&] {
            return std::vector<std::any>{
                std::any(Data::JsonRpcStatisticsEvent::MarshalingReader::GetInstance(Marshaling::ToAddress(theEvent)))};
        });
}

}  // namespace API

}  // namespace Vesk::RUVO::JsonRpc
