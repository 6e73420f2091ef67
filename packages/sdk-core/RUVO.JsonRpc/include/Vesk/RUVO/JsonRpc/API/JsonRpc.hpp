/*
 * Declares a wrapper that sends calls to the native library and brings answers back through C
 * function pointers. A method that takes a callback gives the library one of the static functions
 * at the end of the class, together with a user-data pointer. That static function later turns the
 * C struct it is given into a record and delivers it under the id the method used. Methods without
 * a callback return the library's answer directly.
 */
#pragma once
// The JSON-RPC client module over libruvo-json-rpc. Texts and the batch's request buffer
// live only for the entry call; records handed to callbacks are copied before the
// caller's callback runs (the statistics payload stays the library's, readable during
// the callback).
#include <string_view>

#include "Vesk/RUVO/JsonRpc/API/IJsonRpc.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope, as the C structs live outside any namespace. This header names them
// only in an alias and in pointers, for which incomplete types are enough.
struct JsonRpcModule;
struct Marshaling_C_API_JsonRpcError;
struct Marshaling_C_API_JsonRpcStatisticsEvent;

namespace Vesk::RUVO::JsonRpc::API {

// Compile-time traits passed to NativeModule as its template argument, so the base class can be
// shared while the library, its symbols and the function table type are chosen here.
struct JsonRpcDescriptor {
    using Block = ::JsonRpcModule;
    static constexpr std::string_view ModuleName = "JsonRpc";
    static constexpr const char* LibraryName = "libruvo-json-rpc";
    static constexpr const char* InstantiateSymbol = "ruvo_json_rpc_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_json_rpc_free";
    // Same order as the six module parameters of the JsonRpc constructor: logger, task queue,
    // timer, HTTP, HTTP headers, URL provider.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Timer, ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::VeskHttpHeaders, ModuleApiBase::ModuleType::UrlProvider};
};

class JsonRpc : public ModuleApiBase::Bindings::NativeModule<JsonRpcDescriptor>, public IJsonRpc {
public:
    using Descriptor = JsonRpcDescriptor;
    // Each id is used in two places, by the method that hands over a callback and by the static
    // function that delivers to it. Both must use the same number.
    static constexpr std::int32_t RuvoJsonRpcApiInvokeResponseCallbackId = 0;
    static constexpr std::int32_t RuvoJsonRpcApiBatchInvokeResponseCallbackId = 1;
    static constexpr std::int32_t RuvoJsonRpcApiRegisterErrorObserverCallbackId = 2;
    static constexpr std::int32_t RuvoJsonRpcApiSubscribeStatisticsCallbackId = 3;

    using Module = const ModuleApiBase::IRuvoModule*;
    // The six modules pass as their native instances (0 for null); the configuration goes
    // by value. No instance throws "Unable to instantiate JsonRpc Module.".
    JsonRpc(Module logger, Module taskQueue, Module timer, Module http, Module httpHeaders, Module urlProvider,
            const Data::JsonRpcConfig& config, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t Invoke(const std::optional<std::string>& url, const std::optional<std::string>& method,
                        const std::optional<std::string>& theParams, Data::JsonRpcFlag flags,
                        JsonRpcResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                        DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t BatchInvoke(const std::optional<std::string>& url, const JsonRpcRequests* requests,
                             JsonRpcBatchResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // True when the library answers with a nonzero value for this id.
    bool Cancel(std::int64_t id) override;
    Data::JsonRpcConfig GetConfig() override;
    std::int64_t RegisterErrorObserver(JsonRpcErrorObserverCallback callback, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnregisterErrorObserver(std::int64_t observerId) override;
    std::int64_t SubscribeStatistics(JsonRpcStatisticsCallback callback, HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool UnsubscribeStatistics(std::int64_t callbackId) override;

    // The library calls these through plain C function pointers. They are noexcept, so an
    // exception leaving one would end the process through std::terminate.
    static void RuvoJsonRpcApiInvokeResponseCallback(const Marshaling_C_API_JsonRpcResponse* response, void* userData) noexcept;
    static void RuvoJsonRpcApiBatchInvokeResponseCallback(const Marshaling_C_API_JsonRpcRequestBatchResponse* response,
                                                          void* userData) noexcept;
    static void RuvoJsonRpcApiRegisterErrorObserverCallback(const char* url, const Marshaling_C_API_JsonRpcError* error,
                                                            void* userData) noexcept;
    static void RuvoJsonRpcApiSubscribeStatisticsCallback(const Marshaling_C_API_JsonRpcStatisticsEvent* theEvent,
                                                          void* userData) noexcept;
};

}  // namespace Vesk::RUVO::JsonRpc::API
