#pragma once
// The SDK's JSON-RPC client: single calls, batches, cancelling, the client's
// configuration, error observers and statistics subscriptions. Each call, observer and
// subscription hands the caller a handler it owns; answers reach it while it is registered.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/JsonRpc/Data/JsonRpcRecords.hpp"
#include "Vesk/RUVO/JsonRpc/Data/JsonRpcStatistics.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::JsonRpc::API {

using JsonRpcResponseCallback = std::function<void(const std::optional<Data::JsonRpcResponse>& response)>;
using JsonRpcBatchResponseCallback = std::function<void(const std::optional<Data::JsonRpcRequestBatchResponse>& response)>;
using JsonRpcErrorObserverCallback =
    std::function<void(const std::optional<std::string>& url, const std::optional<Data::JsonRpcError>& error)>;
using JsonRpcStatisticsCallback = std::function<void(const std::optional<Data::JsonRpcStatisticsEvent>& theEvent)>;
// The debug observer of the unused debug interface; nothing in the SDK subscribes one.
using JsonRpcDebugRequestObserver =
    std::function<void(Data::JsonRpcDebugRequestEventType eventType, const std::optional<Data::JsonRpcRequest>& request,
                       const std::optional<Data::JsonRpcResponse>& response)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
// A batch's requests; null stands for no array, and an element may be null (refused).
using JsonRpcRequests = std::vector<std::optional<Data::JsonRpcRequest>>;

class IJsonRpc : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual std::int64_t Invoke(const std::optional<std::string>& url, const std::optional<std::string>& method,
                                const std::optional<std::string>& theParams, Data::JsonRpcFlag flags,
                                JsonRpcResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                                DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t BatchInvoke(const std::optional<std::string>& url, const JsonRpcRequests* requests,
                                     JsonRpcBatchResponseCallback responseCallback, HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool Cancel(std::int64_t id) = 0;
    virtual Data::JsonRpcConfig GetConfig() = 0;
    virtual std::int64_t RegisterErrorObserver(JsonRpcErrorObserverCallback callback, HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnregisterErrorObserver(std::int64_t observerId) = 0;
    virtual std::int64_t SubscribeStatistics(JsonRpcStatisticsCallback callback, HandlerPtr& nativeAllocationsHandler,
                                             DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnsubscribeStatistics(std::int64_t callbackId) = 0;
};

}  // namespace Vesk::RUVO::JsonRpc::API
