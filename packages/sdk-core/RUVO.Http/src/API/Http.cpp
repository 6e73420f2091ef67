#include "Vesk/RUVO/Http/API/Http.hpp"

#include <any>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_http.h"

namespace Vesk::RUVO::Http::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

static_assert(std::is_same_v<Http::ProgressDataDeleter, Marshaling_C_API_HttpProgressDataDeleter>);

namespace {

constexpr std::uint64_t MaxChunk = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

// A NUL inside the url or a header's key or value would cut the text the library
// receives, so the rest of it would be lost unseen (a url checked by how it ends would
// reach another host); such a request is refused before the library sees it. (Other
// control characters in the url, names that are not tokens and line breaks in values the
// library refuses.)
bool HasNul(const std::optional<Data::HttpRequest>& request) {
    if (!request) {
        return false;
    }
    const auto holdsNul = [](const std::optional<std::string>& text) {
        return text && text->find('\0') != std::string::npos;
    };
    if (holdsNul(request->Url)) {
        return true;
    }
    for (const auto& header : request->Headers) {
        if (header && (holdsNul(header->Key) || holdsNul(header->Value))) {
            return true;
        }
    }
    return false;
}

// The caller's callbacks as their handler keeps them, unboxed in parameter order.
ModuleApiBase::Callbacks::ActionMultiParams ResponseAction(Data::HttpResponseCallback callback) {
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        callback(std::any_cast<std::int64_t>(arguments.at(0)), std::any_cast<Data::HttpConnectionStatus>(arguments.at(1)),
                 std::any_cast<const std::optional<Data::HttpResponse>&>(arguments.at(2)));
    };
}

ModuleApiBase::Callbacks::ActionMultiParams ProgressAction(Data::HttpProgressCallback callback) {
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        callback(std::any_cast<std::int64_t>(arguments.at(0)),
                 std::any_cast<const std::vector<std::uint8_t>&>(arguments.at(1)));
    };
}

ModuleApiBase::Callbacks::ActionMultiParams ListenerAction(Data::HttpListenerCallback callback) {
    return [callback = std::move(callback)](const std::vector<std::any>& arguments) {
        callback(std::any_cast<std::int64_t>(arguments.at(0)), std::any_cast<Data::HttpEventType>(arguments.at(1)),
                 std::any_cast<Data::HttpStatusCode>(arguments.at(2)),
                 std::any_cast<const std::optional<std::string>&>(arguments.at(3)));
    };
}

}  // namespace

Http::Http(const Logger::API::Logger* const logger, const Time::API::Time* const time,
           const TaskQueue::API::TaskQueue* const taskQueue, const Data::HttpConfig& config,
           DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The configuration travels by value: nothing the library keeps points into the buffer.
    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HttpConfig native = config.MarshalingWriter().AllocAndMarshalToCApiStruct(allocator);
    Instantiate<decltype(&::ruvo_http_instantiate)>(ModuleApiBase::NativeInstanceOf(logger),
                                                    ModuleApiBase::NativeInstanceOf(time),
                                                    ModuleApiBase::NativeInstanceOf(taskQueue), native);
    allocator.Dispose();
}

bool Http::Send(const std::optional<Data::HttpRequest>& request, const std::optional<std::vector<std::uint8_t>>& data,
                Data::HttpResponseCallback responseCallback, Data::HttpProgressCallback progressCallback,
                std::int64_t& requestId, const TaskQueue::Data::TaskQueueHandlerType type,
                HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    const auto native = Native();
    const DispatcherPtr dispatcher = DispatcherOr(std::move(callbackThreadDispatcher));
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // Both callbacks are registered as given; an empty one fails on its first delivery.
    RegisterCallback(nativeAllocationsHandler, RuvoHttpApiSendResponseCallbackId,
                     ResponseAction(std::move(responseCallback)), dispatcher);
    RegisterCallback(nativeAllocationsHandler, RuvoHttpApiSendProgressCallbackId,
                     ProgressAction(std::move(progressCallback)), dispatcher);
    if (HasNul(request)) {
        requestId = RUVO_REQUEST_ID_INVALID;
        return false;
    }

    Marshaling::MultiLevelStructAllocator allocator;
    const Marshaling_C_API_HttpRequest* nativeRequest = nullptr;
    if (request) {
        nativeRequest =
            static_cast<const Marshaling_C_API_HttpRequest*>(Marshaling::ToPointer(request->MarshalingAllocMemory(allocator)));
    }
    // The body's own block, freed when the call returns (an empty body still gets one, size 0).
    std::optional<ModuleApiBase::Helpers::AutoAllocHGlobal> body;
    std::uint64_t bodySize = 0;
    if (data) {
        if (data->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw Runtime::ArgumentOutOfRangeException("The body is larger than 2147483647 bytes.", "data");
        }
        body.emplace(static_cast<std::int32_t>(data->size()));
        if (!data->empty()) {
            std::memcpy(body->Ptr(), data->data(), data->size());
        }
        bodySize = data->size();
    }
    const std::int32_t accepted =
        native.api.send(native.state, nativeRequest, UserData(nativeAllocationsHandler), body ? body->Ptr() : nullptr,
                        bodySize, &RuvoHttpApiSendResponseCallback, &RuvoHttpApiSendProgressCallback,
                        static_cast<TaskQueueHandlerType>(type), &requestId);
    allocator.Dispose();
    return accepted != 0;
}

bool Http::Cancel(const std::int64_t requestId) {
    const auto native = Native();
    return native.api.cancel(native.state, requestId) != 0;
}

std::int64_t Http::Subscribe(Data::HttpListenerCallback listenerCallback, HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher) {
    return CallWithCallback(nativeAllocationsHandler, RuvoHttpApiSubscribeListenerCallbackId,
                            ListenerAction(std::move(listenerCallback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.subscribe(native.state, &RuvoHttpApiSubscribeListenerCallback,
                                                            userData);
                            });
}

bool Http::Unsubscribe(const std::int64_t id) {
    const auto native = Native();
    return native.api.unsubscribe(native.state, id) != 0;
}

void Http::RuvoHttpApiSendResponseCallback(const int64_t id, void* const userData,
                                           const std::int32_t connectionStatus,
                                           const Marshaling_C_API_HttpResponse* const response) noexcept {
    // An unreadable response (a header count past 2147483647) fails in the reader and
    // goes to the callback-exception path; it never unwinds into the library.
    Deliver("Http.RuvoHttpApiSendResponseCallback", userData, RuvoHttpApiSendResponseCallbackId, [&] {
        return std::make_tuple(static_cast<std::int64_t>(id), static_cast<Data::HttpConnectionStatus>(connectionStatus),
                               Data::HttpResponse::MarshalingReader::GetInstance(Marshaling::ToAddress(response)));
    });
}

void Http::RuvoHttpApiSendProgressCallback(const int64_t id, void* const userData, void* const data,
                                           const uint64_t dataSize,
                                           const ProgressDataDeleter deleter) noexcept {
    Deliver("Http.RuvoHttpApiSendProgressCallback", userData, RuvoHttpApiSendProgressCallbackId, [&] {
        // Refused before a byte is read: no array can hold it.
        if (dataSize > MaxChunk) {
            throw Runtime::IndexOutOfRangeException("Array data is out of range. Length " + std::to_string(dataSize) +
                                                    ", max length " + std::to_string(MaxChunk));
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(dataSize));
        if (dataSize > 0) {
            std::memcpy(bytes.data(), data, static_cast<std::size_t>(dataSize));
        }
        return std::make_tuple(static_cast<std::int64_t>(id), std::move(bytes));
    });
    // Every chunk goes back to the library once, whatever happened above (no handler, no
    // callback, a refused size, a throwing callback).
    if (deleter != nullptr) {
        deleter(data);
    }
}

void Http::RuvoHttpApiSubscribeListenerCallback(const int64_t requestId, void* const userData,
                                                const std::int32_t connectionStatus, const std::int32_t httpStatus,
                                                const char* const url) noexcept {
    std::optional<std::string> copied;
    try {
        copied = Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(url));
    } catch (...) {
        NativeAllocationsManager::OnCallbackException(std::current_exception(), "Http.RuvoHttpApiSubscribeListenerCallback");
        return;
    }
    Deliver("Http.RuvoHttpApiSubscribeListenerCallback", userData, RuvoHttpApiSubscribeListenerCallbackId, [&] {
        return std::make_tuple(static_cast<std::int64_t>(requestId), static_cast<Data::HttpEventType>(connectionStatus),
                               static_cast<Data::HttpStatusCode>(httpStatus), std::move(copied));
    });
}

}  // namespace Vesk::RUVO::Http::API
