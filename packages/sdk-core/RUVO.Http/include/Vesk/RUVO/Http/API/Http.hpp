#pragma once
// The HTTP module over libruvo-http. The request and the body live in native memory only
// for the send call (the library copies what it keeps); the response record and every
// chunk stay the library's, copied before the caller's callback runs. Every chunk is
// handed back to its deleter exactly once, also when no handler or callback is left.
#include <cstdint>
#include <string>
#include <string_view>

#include "Vesk/RUVO/Http/API/IHttp.hpp"
#include "Vesk/RUVO/Http/Data/HttpConfig.hpp"
#include "Vesk/RUVO/Logger/API/Logger.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TaskQueue/API/TaskQueue.hpp"
#include "Vesk/RUVO/Time/API/Time.hpp"

struct HttpModule;

namespace Vesk::RUVO::Http::API {

struct HttpDescriptor {
    using Block = ::HttpModule;
    static constexpr std::string_view ModuleName = "Http";
    static constexpr const char* LibraryName = "libruvo-http";
    static constexpr const char* InstantiateSymbol = "ruvo_http_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_http_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::Time, ModuleApiBase::ModuleType::TaskQueue};
};

class Http : public ModuleApiBase::Bindings::NativeModule<HttpDescriptor>, public IHttp {
public:
    using Descriptor = HttpDescriptor;
    // The library's handback for one body chunk.
    using ProgressDataDeleter = void (*)(void* data);
    static constexpr std::int32_t RuvoHttpApiSendResponseCallbackId = 0;
    static constexpr std::int32_t RuvoHttpApiSendProgressCallbackId = 1;
    static constexpr std::int32_t RuvoHttpApiSubscribeListenerCallbackId = 2;

    // Null modules pass 0. No instance throws "Unable to instantiate Http Module.".
    Http(const Logger::API::Logger* logger, const Time::API::Time* time, const TaskQueue::API::TaskQueue* taskQueue,
         const Data::HttpConfig& config, DispatcherPtr callbackThreadDispatcher = nullptr);

    bool Send(const std::optional<Data::HttpRequest>& request, const std::optional<std::vector<std::uint8_t>>& data,
              Data::HttpResponseCallback responseCallback, Data::HttpProgressCallback progressCallback,
              std::int64_t& requestId, TaskQueue::Data::TaskQueueHandlerType type, HandlerPtr& nativeAllocationsHandler,
              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool Cancel(std::int64_t requestId) override;
    std::int64_t Subscribe(Data::HttpListenerCallback listenerCallback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool Unsubscribe(std::int64_t id) override;

    // The static entries handed to the library (public so tests can drive them directly).
    static void RuvoHttpApiSendResponseCallback(int64_t id, void* userData, std::int32_t connectionStatus,
                                                const Marshaling_C_API_HttpResponse* response) noexcept;
    static void RuvoHttpApiSendProgressCallback(int64_t id, void* userData, void* data, uint64_t dataSize,
                                                ProgressDataDeleter deleter) noexcept;
    static void RuvoHttpApiSubscribeListenerCallback(int64_t requestId, void* userData, std::int32_t connectionStatus,
                                                     std::int32_t httpStatus, const char* url) noexcept;
};

}  // namespace Vesk::RUVO::Http::API
