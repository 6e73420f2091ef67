#pragma once
// The SDK's HTTP client: one request per Send, its response and body chunks through
// callbacks, cancelling by id, and listeners that follow every request's events. Each
// Send and Subscribe hands the caller a handler it owns and disposes; answers reach the
// caller only while that handler is registered.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Vesk/RUVO/Http/Data/HttpCallbacks.hpp"
#include "Vesk/RUVO/Http/Data/HttpRequest.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueHandlerType.hpp"

namespace Vesk::RUVO::Http::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IHttp : public virtual ModuleApiBase::IRuvoModule {
public:
    // A null request passes 0; a null body passes 0 and size 0. The library writes the
    // request's id into requestId. False: the library refused (the handler stays the caller's).
    virtual bool Send(const std::optional<Data::HttpRequest>& request, const std::optional<std::vector<std::uint8_t>>& data,
                      Data::HttpResponseCallback responseCallback, Data::HttpProgressCallback progressCallback,
                      std::int64_t& requestId, TaskQueue::Data::TaskQueueHandlerType type,
                      HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool Cancel(std::int64_t requestId) = 0;
    virtual std::int64_t Subscribe(Data::HttpListenerCallback listenerCallback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool Unsubscribe(std::int64_t id) = 0;
};

}  // namespace Vesk::RUVO::Http::API
