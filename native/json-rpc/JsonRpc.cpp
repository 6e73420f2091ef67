// libruvo-json-rpc stand-in: every call or batch is one HTTP POST through the HTTP
// stand-in (background handler) to the call's url, or to the URL provider's JSON-RPC
// endpoint with the session key when the url is null or empty, with the standard headers
// of the headers module. Answers are parsed into the C records and handed to the caller
// on the HTTP library's thread; error observers hear of every call that ends in an error,
// statistics subscribers of queued, sent, answered and cancelled requests. Answers are read
// strictly (Answers.hpp); a call, or a batch, whose text would not be strict JSON, and a
// batch with two calls of one id, are refused before anything is sent. A batch that fails
// as a whole still answers each of its calls with an error record.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Answers.hpp"
#include "JsonText.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Files.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_http.h"
#include "ruvo_json_rpc.h"
#include "ruvo_task_queue.h"
#include "ruvo_url_provider.h"
#include "ruvo_vesk_http_headers.h"

namespace {

using JsonRpcAnswers::OtherError;
using JsonRpcAnswers::OwnedError;
using JsonRpcAnswers::OwnedResponse;

constexpr std::int32_t RequestTimeout = -33000;

struct JsonRpcImpl;

struct Pending {
    JsonRpcImpl* owner = nullptr;
    std::int64_t id = 0;  // the call's or the batch's id
    bool batch = false;
    std::vector<std::int64_t> callIds;  // a batch's request ids, in order
    std::string url;
    std::string body;
    std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
    Marshaling_C_API_JsonRpcResponseCallback responseCallback = nullptr;
    Marshaling_C_API_JsonRpcBatchResponseCallback batchCallback = nullptr;
    void* userData = nullptr;
    bool cancelled = false;
};

struct Observer {
    Marshaling_C_API_JsonRpcErrorObserverCallback error = nullptr;
    Marshaling_C_API_JsonRpcStatisticsCallback statistics = nullptr;
    void* userData = nullptr;
};

struct JsonRpcImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    HttpModule* http = nullptr;
    VeskHttpHeadersModule* headers = nullptr;
    UrlProviderModule* urlProvider = nullptr;
    Marshaling_C_API_JsonRpcConfig config{};

    std::mutex mutex;
    std::condition_variable idle;
    std::map<std::int64_t, Pending*> pending;
    bool closing = false;
    std::int64_t nextId = 1;
    // Called outside `mutex`; a removal returns once no call to that observer runs.
    StandinCore::SubscriberList<Observer> errorObservers;
    StandinCore::SubscriberList<Observer> statistics;
    std::int64_t nextObserver = 1;
    std::unique_ptr<StandinCore::Worker> worker = std::make_unique<StandinCore::Worker>();

    void Statistic(const std::int32_t type, void* payload) {
        const Marshaling_C_API_JsonRpcStatisticsEvent event{type, payload};
        statistics.Notify([&](const Observer& observer) { observer.statistics(&event, observer.userData); });
    }

    void ReportError(const std::string& url, const Marshaling_C_API_JsonRpcError* error) {
        errorObservers.Notify([&](const Observer& observer) { observer.error(url.c_str(), error, observer.userData); });
    }

    std::string Endpoint(const char* url) const {
        if (url != nullptr && url[0] != '\0') {
            return url;
        }
        if (urlProvider == nullptr) {
            return {};
        }
        std::uint64_t required = 0;
        urlProvider->api.json_rpc_endpoint_with_session_key(urlProvider->state, nullptr, 0, &required);
        if (required == 0) {
            return {};
        }
        std::string text(static_cast<std::size_t>(required), '\0');
        urlProvider->api.json_rpc_endpoint_with_session_key(urlProvider->state, text.data(), required, &required);
        text.resize(std::strlen(text.c_str()));
        return text;
    }

    static void CollectHeader(const char* key, const char* value, void* userData) {
        static_cast<std::vector<std::pair<std::string, std::string>>*>(userData)->emplace_back(key != nullptr ? key : "",
                                                                                             value != nullptr ? value : "");
    }

    bool Post(Pending& call);
    void Complete(Pending* call, const std::optional<Marshaling_C_API_HttpResponse>& response, const std::string& body);
};

// The error record of a transport failure.
OwnedError TransportError(const std::optional<Marshaling_C_API_HttpResponse>& response) {
    OwnedError error;
    if (!response) {
        error.code = OtherError;
        error.message = "No response";
    } else if (response->resultCode == RUVO_HTTP_TIMEOUT) {
        error.code = RequestTimeout;
        error.message = "Request timeout";
    } else if (response->resultCode == RUVO_HTTP_CANCELLED) {
        error.code = OtherError;
        error.message = "Cancelled";
    } else if (response->resultCode != RUVO_HTTP_SUCCESS) {
        error.code = OtherError;
        error.message = "HTTP request failed";
    } else {
        error.code = OtherError;
        error.message = "HTTP status " + std::to_string(response->statusCode);
    }
    return error;
}

// The answer of a call whose HTTP exchange did not succeed: a JSON-RPC error the server
// sent with a status outside 2xx is passed on as it is; anything else is the transport's.
OwnedResponse ErrorAnswer(const Pending& call, const std::optional<Marshaling_C_API_HttpResponse>& response,
                          const std::string& body, const bool strict) {
    if (response && response->resultCode == RUVO_HTTP_SUCCESS && !body.empty()) {
        OwnedResponse answer = JsonRpcAnswers::ReadAnswer(body, call.id, strict);
        if (answer.result == RUVO_JSON_RPC_RESULT_RPC_ERROR) {
            return answer;
        }
    }
    OwnedResponse answer;
    answer.id = call.id;
    answer.result = RUVO_JSON_RPC_RESULT_ERROR;
    answer.error = TransportError(response);
    return answer;
}

// One call's JSON text; none when the method is no valid UTF-8 or the parameters are not
// one strict JSON value (absent or blank parameters are left out).
std::optional<std::string> CallText(const char* const method, const char* const params, const std::int64_t id) {
    const std::string_view methodText = method != nullptr ? method : "";
    if (!FileIo::IsUtf8(methodText)) {
        return std::nullopt;
    }
    const std::string quotedMethod = JsonText::Quote(methodText);
    std::string text = "{\"jsonrpc\":\"2.0\",\"method\":" + quotedMethod;
    if (params != nullptr && !JsonText::Trim(params).empty()) {
        if (!JsonText::IsValue(params)) {
            return std::nullopt;
        }
        text += ",\"params\":" + std::string(JsonText::Trim(params));
    }
    return text + ",\"id\":" + std::to_string(id) + "}";
}

void OnHttpProgress(int64_t, void* userData, void* data, uint64_t dataSize, Marshaling_C_API_HttpProgressDataDeleter deleter) {
    auto* call = static_cast<Pending*>(userData);
    if (data != nullptr && dataSize > 0) {
        call->owner->mutex.lock();
        call->body.append(static_cast<const char*>(data), static_cast<std::size_t>(dataSize));
        call->owner->mutex.unlock();
    }
    deleter(data);
}

void OnHttpResponse(int64_t, void* userData, int32_t, const Marshaling_C_API_HttpResponse* response) {
    auto* call = static_cast<Pending*>(userData);
    std::string body;
    {
        const std::lock_guard lock(call->owner->mutex);
        body.swap(call->body);
    }
    call->owner->Complete(call, response != nullptr ? std::optional(*response) : std::nullopt, body);
}

bool JsonRpcImpl::Post(Pending& call) {
    if (http == nullptr || call.url.empty()) {
        return false;
    }
    std::vector<std::pair<std::string, std::string>> standard;
    if (headers != nullptr) {
        headers->api.get_headers(headers->state, &CollectHeader, &standard);
    }
    std::vector<Marshaling_C_API_HttpHeader> list{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    for (const auto& [key, value] : standard) {
        list.push_back(Marshaling_C_API_HttpHeader{key.c_str(), value.c_str()});
    }
    Marshaling_C_API_HttpRequest request{};
    request.url = call.url.c_str();
    request.type = RUVO_HTTP_TYPE_POST;
    request.headers = list.data();
    request.headerCount = static_cast<uint32_t>(list.size());
    request.timeout = config.httpRequestTimeoutMilliseconds > 0 ? static_cast<uint64_t>(config.httpRequestTimeoutMilliseconds) : 0;
    const std::string payload = std::move(call.body);
    call.body.clear();
    std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
    const std::lock_guard lock(mutex);
    // Sent under the lock, so the answer (on the HTTP thread) finds the call registered.
    const bool sent = http->api.send(http->state, &request, &call, payload.data(), payload.size(), &OnHttpResponse,
                                     &OnHttpProgress, RUVO_TASK_QUEUE_BACKGROUND_HANDLER, &httpId) != 0;
    call.httpId = httpId;
    return sent;
}

void JsonRpcImpl::Complete(Pending* call, const std::optional<Marshaling_C_API_HttpResponse>& response,
                           const std::string& body) {
    bool deliver = true;
    {
        const std::lock_guard lock(mutex);
        deliver = !closing;
    }
    const bool answered = response && response->resultCode == RUVO_HTTP_SUCCESS && response->statusCode >= 200 &&
                          response->statusCode < 300;
    const bool strict = config.parsing == RUVO_JSON_RPC_PARSING_STRICT;
    if (deliver) {
        Marshaling_C_API_JsonRpcStatisticsEventRequestResponse answeredEvent{call->url.c_str(), call->id,
                                                                             static_cast<int64_t>(body.size())};
        Statistic(RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_RESPONSE, &answeredEvent);
    }
    if (deliver && !call->batch) {
        OwnedResponse answer =
            answered ? JsonRpcAnswers::ReadAnswer(body, call->id, strict) : ErrorAnswer(*call, response, body, strict);
        const Marshaling_C_API_JsonRpcResponse record = answer.Finish();
        if (record.error != nullptr) {
            ReportError(call->url, record.error);
        }
        call->responseCallback(&record, call->userData);
    } else if (deliver) {
        std::vector<OwnedResponse> answers;
        std::int32_t result = RUVO_JSON_RPC_BATCH_RESULT_ERROR;
        if (response && response->resultCode == RUVO_HTTP_TIMEOUT) {
            result = RUVO_JSON_RPC_BATCH_RESULT_TIMEOUT;
        } else if (answered) {
            if (auto read = JsonRpcAnswers::ReadBatchAnswers(body, call->callIds, strict)) {
                result = RUVO_JSON_RPC_BATCH_RESULT_OK;
                answers = std::move(*read);
            }
        }
        if (result != RUVO_JSON_RPC_BATCH_RESULT_OK) {
            // Refused as a whole: every call still gets its error record, the server's own
            // where it sent one, so the caller and the error observers learn why.
            const OwnedError fallback =
                !answered ? TransportError(response)
                : JsonText::IsValue(body)
                    ? OwnedError{JsonRpcAnswers::ParseError, "Invalid answer: no answer array", std::nullopt, {}}
                    : OwnedError{JsonRpcAnswers::ParseError, "Parse error", std::nullopt, {}};
            const bool sentBody = response && response->resultCode == RUVO_HTTP_SUCCESS;
            answers = JsonRpcAnswers::RefusedBatchAnswers(sentBody ? std::string_view(body) : std::string_view(),
                                                          call->callIds, strict, fallback);
        }
        std::vector<Marshaling_C_API_JsonRpcResponse> records;
        records.reserve(answers.size());
        for (OwnedResponse& answer : answers) {
            records.push_back(answer.Finish());
            if (records.back().error != nullptr) {
                ReportError(call->url, records.back().error);
            }
        }
        Marshaling_C_API_JsonRpcRequestBatchResponse batch{};
        batch.id = call->id;
        batch.result = result;
        batch.responses = records.empty() ? nullptr : records.data();
        batch.responseCount = static_cast<uint32_t>(records.size());
        Marshaling_C_API_JsonRpcStatisticsEventBatchComplete complete{
            call->url.c_str(), static_cast<int32_t>(call->callIds.size()), static_cast<int32_t>(records.size()), 0, 0};
        Statistic(RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_BATCH_COMPLETE, &complete);
        call->batchCallback(&batch, call->userData);
    }
    // Out of `pending` and deleted under the lock: free reads the entries it finds there.
    // The last touch of this object: once the lock is released, free may go on.
    const std::lock_guard lock(mutex);
    pending.erase(call->id);
    delete call;
    idle.notify_all();
}

int64_t Invoke(JsonRpcState state, const char* url, const char* method, const char* theParams, int32_t,
               Marshaling_C_API_JsonRpcResponseCallback responseCallback, void* userData) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(state);
    if (method == nullptr || responseCallback == nullptr) {
        return RUVO_REQUEST_ID_INVALID;
    }
    auto call = std::make_unique<Pending>();
    call->owner = &self;
    call->url = self.Endpoint(url);
    call->responseCallback = responseCallback;
    call->userData = userData;
    {
        const std::lock_guard lock(self.mutex);
        call->id = self.nextId++;
    }
    std::optional<std::string> body = CallText(method, theParams, call->id);
    if (!body) {
        return RUVO_REQUEST_ID_INVALID;  // refused, not sent: the text would not be JSON
    }
    call->body = std::move(*body);
    const std::int64_t id = call->id;
    Marshaling_C_API_JsonRpcStatisticsEventRequestQueued queued{call->url.c_str(), id};
    self.Statistic(RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_QUEUED, &queued);
    const std::int64_t size = static_cast<std::int64_t>(call->body.size());
    Pending* const raw = call.get();
    {
        const std::lock_guard lock(self.mutex);
        self.pending.emplace(id, raw);
    }
    // The call may be answered and gone before Post returns: the event keeps its own copy.
    const std::string endpoint = raw->url;
    Marshaling_C_API_JsonRpcStatisticsEventRequestSent sent{endpoint.c_str(), id, size};
    if (!self.Post(*call.release())) {
        // Not sent: the call ends in an error, delivered from the library's worker.
        self.worker->Post([raw] { raw->owner->Complete(raw, std::nullopt, {}); });
        return id;
    }
    self.Statistic(RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_SENT, &sent);
    return id;
}

int64_t BatchInvoke(JsonRpcState state, const char* url, const Marshaling_C_API_JsonRpcRequest* requests,
                    uint32_t requestsCount, Marshaling_C_API_JsonRpcBatchResponseCallback responseCallback, void* userData) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(state);
    if (responseCallback == nullptr || (requests == nullptr && requestsCount != 0)) {
        return RUVO_REQUEST_ID_INVALID;
    }
    // Refused as Invoke refuses, before anything is queued: a call that would not be JSON,
    // or two calls with one id, which no answer could tell apart.
    std::string body = "[";
    std::vector<std::int64_t> callIds;
    std::set<std::int64_t> seen;
    for (uint32_t i = 0; i < requestsCount; ++i) {
        const Marshaling_C_API_JsonRpcRequest& request = requests[i];
        std::optional<std::string> text = CallText(request.method, request.theParams, request.requestId);
        if (!text || !seen.insert(request.requestId).second) {
            return RUVO_REQUEST_ID_INVALID;
        }
        body += (i > 0 ? "," : "") + *text;
        callIds.push_back(request.requestId);
    }
    body += "]";
    auto call = std::make_unique<Pending>();
    call->owner = &self;
    call->batch = true;
    call->url = self.Endpoint(url);
    call->batchCallback = responseCallback;
    call->userData = userData;
    {
        const std::lock_guard lock(self.mutex);
        call->id = self.nextId++;
    }
    call->callIds = std::move(callIds);
    const std::int64_t id = call->id;
    Pending* const raw = call.get();
    {
        const std::lock_guard lock(self.mutex);
        self.pending.emplace(id, raw);
    }
    const bool tooLarge = requestsCount > self.config.batchSize || body.size() > self.config.batchSizeBytes;
    if (requestsCount == 0 || tooLarge) {
        // Nothing to send: answered from the worker, after the id is returned.
        call.release();
        self.worker->Post([raw, tooLarge] {
            std::vector<Marshaling_C_API_JsonRpcResponse> none;
            Marshaling_C_API_JsonRpcRequestBatchResponse batch{};
            batch.id = raw->id;
            batch.result = tooLarge ? RUVO_JSON_RPC_BATCH_RESULT_BATCH_TOO_LARGE : RUVO_JSON_RPC_BATCH_RESULT_OK;
            JsonRpcImpl& owner = *raw->owner;
            bool deliver = false;
            {
                const std::lock_guard lock(owner.mutex);
                deliver = !owner.closing;
            }
            if (deliver) {
                raw->batchCallback(&batch, raw->userData);
            }
            // Removed only after the answer, so a drain returns once the caller has it; deleted
            // under the lock, as free reads the entries of `pending`.
            const std::lock_guard lock(owner.mutex);
            owner.pending.erase(raw->id);
            delete raw;
            owner.idle.notify_all();
        });
        return id;
    }
    call->body = std::move(body);
    if (!self.Post(*call.release())) {
        self.worker->Post([raw] { raw->owner->Complete(raw, std::nullopt, {}); });
    }
    return id;
}

uint8_t Cancel(JsonRpcState state, int64_t id) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(state);
    std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.pending.find(id);
        if (found == self.pending.end() || found->second->cancelled) {
            return 0;
        }
        found->second->cancelled = true;
        httpId = found->second->httpId;
    }
    Marshaling_C_API_JsonRpcStatisticsEventRequestCancelled cancelled{id};
    self.Statistic(RUVO_JSON_RPC_STATISTICS_EVENT_TYPE_REQUEST_CANCELLED, &cancelled);
    // The call still answers, with the HTTP module's cancelled result.
    return self.http != nullptr && self.http->api.cancel(self.http->state, httpId) != 0 ? 1 : 0;
}

Marshaling_C_API_JsonRpcConfig GetConfig(JsonRpcState state) { return StandinCore::SelfOf<JsonRpcImpl>(state).config; }

void* GetDebugApi(JsonRpcState) { return nullptr; }

int64_t AddObserver(JsonRpcImpl& self, StandinCore::SubscriberList<Observer>& into, const Observer observer) {
    std::int64_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextObserver++;
    }
    into.Add(id, observer);
    return id;
}

int64_t RegisterErrorObserver(JsonRpcState state, Marshaling_C_API_JsonRpcErrorObserverCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(state);
    return callback == nullptr ? -1 : AddObserver(self, self.errorObservers, Observer{callback, nullptr, userData});
}

void UnregisterErrorObserver(JsonRpcState state, int64_t observerId) {
    StandinCore::SelfOf<JsonRpcImpl>(state).errorObservers.Remove(observerId);
}

int64_t SubscribeStatistics(JsonRpcState state, Marshaling_C_API_JsonRpcStatisticsCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(state);
    return callback == nullptr ? -1 : AddObserver(self, self.statistics, Observer{nullptr, callback, userData});
}

uint8_t UnsubscribeStatistics(JsonRpcState state, int64_t callbackId) {
    return StandinCore::SelfOf<JsonRpcImpl>(state).statistics.Remove(callbackId) ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(json_rpc)

RUVO_STANDIN_EXPORT JsonRpcModule* ruvo_json_rpc_instantiate(void* const logger, void* const taskQueue,
                                                             void* const timer, void* const http,
                                                             void* const httpHeaders, void* const urlProvider,
                                                             const Marshaling_C_API_JsonRpcConfig config) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_json_rpc_instantiate failed");
        return nullptr;
    }
    auto* impl = new JsonRpcImpl();
    impl->dependencies = StandinCore::Dependencies{logger, taskQueue, timer, http, httpHeaders, urlProvider};
    impl->http = static_cast<HttpModule*>(http);
    impl->headers = static_cast<VeskHttpHeadersModule*>(httpHeaders);
    impl->urlProvider = static_cast<UrlProviderModule*>(urlProvider);
    impl->config = config;
    JsonRpcModule* block = StandinCore::MakeBlock<JsonRpcModule>(
        impl, JsonRpcApi{&Invoke, &BatchInvoke, &Cancel, &GetConfig, &GetDebugApi, &RegisterErrorObserver,
                         &UnregisterErrorObserver, &SubscribeStatistics, &UnsubscribeStatistics});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_json_rpc_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_json_rpc_free(JsonRpcModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(instance->state);
    std::vector<std::int64_t> open;
    {
        const std::lock_guard lock(self.mutex);
        self.closing = true;  // answers from now on reach no caller
        for (const auto& [id, call] : self.pending) {
            open.push_back(call->httpId);
        }
    }
    for (const std::int64_t httpId : open) {
        if (self.http != nullptr && httpId != RUVO_REQUEST_ID_INVALID) {
            self.http->api.cancel(self.http->state, httpId);
        }
    }
    self.worker.reset();  // runs what it holds, joins
    {
        // The HTTP module outlives this one and answers every cancelled request; the
        // bound only guards against an HTTP module freed first, which answers nothing.
        std::unique_lock lock(self.mutex);
        self.idle.wait_for(lock, std::chrono::seconds(10), [&self] { return self.pending.empty(); });
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<JsonRpcImpl>(instance);
    control.CountFree();
    control.Report("ruvo_json_rpc_free");
}

RUVO_STANDIN_EXPORT void ruvo_json_rpc_standin_drain(const JsonRpcModule* const instance) {
    auto& self = StandinCore::SelfOf<JsonRpcImpl>(instance->state);
    std::unique_lock lock(self.mutex);
    self.idle.wait(lock, [&self] { return self.pending.empty(); });
}

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(json_rpc, JsonRpcModule, JsonRpcImpl)
