// libruvo-http stand-in: every request is a libcurl transfer on the instance's transfer
// thread (one multi handle, so sequential requests to one host reuse the connection).
// TLS peer and host verification stay on; only http and https are followed. Body chunks
// go out as progress callbacks from curl's write callback, each handed back through its
// deleter; cancel aborts the transfer from curl's transfer-info callback.
//
// Limits: every transfer has a connect time-out and a low-speed limit (slower than so many
// bytes a second over a window), from the instance's limits (defaults below, settable
// through the stand-in control entry); the request's own timeout caps the whole transfer.
// A transfer that stalls ends with RUVO_HTTP_TIMEOUT, so it never holds up later ones. A
// url holding a control character, a header name that is not an HTTP token, and a header
// value holding CR or LF (a header of its own on the wire) are refused before anything is
// sent.
//
// Delivery: a game-handler request's callbacks are queued on the task queue's game
// handler (run by process_tasks on the main thread); a background request's run on the
// transfer thread. Listener events run on the thread that raises them.
#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_http.h"
#include "ruvo_task_queue.h"
#include "thread_signal_stack.h"

namespace {

std::atomic<std::int32_t> chunksOutstanding{0};

void FreeChunk(void* const data) {
    if (data != nullptr) {
        std::free(data);
        --chunksOutstanding;
    }
}

// A response record that owns its texts: the C struct points into the strings.
struct OwnedResponse {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<Marshaling_C_API_HttpHeader> cHeaders;
    Marshaling_C_API_HttpResponse record{};

    const Marshaling_C_API_HttpResponse* Finish() {
        cHeaders.clear();
        for (const auto& [key, value] : headers) {
            cHeaders.push_back(Marshaling_C_API_HttpHeader{key.c_str(), value.c_str()});
        }
        record.headers = cHeaders.empty() ? nullptr : cHeaders.data();
        record.headerCount = static_cast<uint32_t>(cHeaders.size());
        record.url = url.c_str();
        return &record;
    }
};

// One callback bound for the caller, run once (task) or dropped (deleter).
struct Delivery {
    std::int64_t id = 0;
    void* userData = nullptr;
    Marshaling_C_API_HttpResponseCallback response = nullptr;
    Marshaling_C_API_HttpProgressCallback progress = nullptr;
    int32_t connection = RUVO_HTTP_CONNECTION_UNKNOWN;
    std::unique_ptr<OwnedResponse> record;  // a response delivery
    void* chunk = nullptr;                  // a progress delivery
    std::uint64_t chunkSize = 0;

    ~Delivery() { FreeChunk(chunk); }

    void Run() {
        if (record) {
            if (response != nullptr) {
                response(id, userData, connection, record->Finish());
            }
            return;
        }
        void* const data = std::exchange(chunk, nullptr);
        if (progress != nullptr) {
            progress(id, userData, data, chunkSize, &FreeChunk);
        } else {
            FreeChunk(data);
        }
    }
};

struct Listener {
    Marshaling_C_API_HttpListenerCallback callback = nullptr;
    void* userData = nullptr;
};

struct HttpImpl;

struct Transfer {
    HttpImpl* owner = nullptr;
    std::int64_t id = 0;
    int32_t type = RUVO_TASK_QUEUE_BACKGROUND_HANDLER;
    void* userData = nullptr;
    Marshaling_C_API_HttpResponseCallback response = nullptr;
    Marshaling_C_API_HttpProgressCallback progress = nullptr;
    std::string url;
    int32_t method = RUVO_HTTP_TYPE_GET;
    std::uint64_t timeoutMilliseconds = 0;
    std::vector<std::string> headerLines;
    std::string body;
    std::atomic<bool> cancelled{false};
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::uint64_t received = 0;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
};

constexpr RuvoHttpStandinLimits DefaultLimits{10000, 1, 30};

bool HoldsLineBreak(const char* const text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

// A control character (C0 or DEL) in a url would be cut, skipped or sent as it is,
// depending on where it lands; no url of a request holds one.
bool HoldsControl(const char* const text) {
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
    }
    return false;
}

// A header name goes out as the caller wrote it, so it must be an HTTP token: a ':' or a
// space in it would make the server read another name than the one given.
bool IsToken(const char* const text) {
    for (const char* at = text; *at != '\0'; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        const bool alnum = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
        if (!alnum && std::strchr("!#$%&'*+-.^_`|~", byte) == nullptr) {
            return false;
        }
    }
    return true;
}

// The request as Send may accept it: a url without control characters, readable header
// and body pointers, header names that are tokens and no value that would break its line.
// (A null or empty name is skipped when the request is copied.)
bool IsSendable(const Marshaling_C_API_HttpRequest* const request, const void* const data, const uint64_t dataSize) {
    if (request == nullptr || request->url == nullptr || request->url[0] == '\0' || HoldsControl(request->url) ||
        (request->headerCount != 0 && request->headers == nullptr) || (data == nullptr && dataSize != 0)) {
        return false;
    }
    for (uint32_t i = 0; i < request->headerCount; ++i) {
        const Marshaling_C_API_HttpHeader& header = request->headers[i];
        if ((header.key != nullptr && !IsToken(header.key)) || HoldsLineBreak(header.value)) {
            return false;
        }
    }
    return true;
}

struct HttpImpl {
    void* logger = nullptr;
    void* time = nullptr;
    TaskQueueModule* taskQueue = nullptr;
    intptr_t gameHandle = 0;
    Marshaling_C_API_HttpConfig config{};

    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable idle;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::map<std::int64_t, Transfer*> live;  // sent and not yet finished
    std::int64_t unfinished = 0;
    bool stopping = false;
    std::atomic<std::int64_t> nextId{1};
    RuvoHttpStandinLimits limits = DefaultLimits;  // under mutex

    // Called outside any lock; an unsubscribe returns once no call to that listener runs.
    StandinCore::SubscriberList<Listener> listeners;
    std::atomic<std::int64_t> nextListener{1};

    std::thread thread;

    void Notify(std::int64_t requestId, int32_t event, int32_t status, const std::string& url) {
        listeners.Notify([&](const Listener& listener) {
            listener.callback(requestId, listener.userData, event, status, url.c_str());
        });
    }

    RuvoHttpStandinLimits Limits() {
        const std::lock_guard lock(mutex);
        return limits;
    }

    static void RunTask(int64_t /*taskId*/, void* userData) { static_cast<Delivery*>(userData)->Run(); }
    static void DropTask(int64_t /*taskId*/, void* userData) { delete static_cast<Delivery*>(userData); }

    void Deliver(const Transfer& transfer, std::unique_ptr<Delivery> delivery) {
        if (transfer.type == RUVO_TASK_QUEUE_GAME_HANDLER && taskQueue != nullptr && gameHandle != 0) {
            Delivery* const raw = delivery.release();
            // The task queue runs the task, then the deleter; or only the deleter when dropped.
            taskQueue->api.add_task(taskQueue->state, gameHandle, "http", &RunTask, &DropTask, raw);
            return;
        }
        delivery->Run();
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        transfer.received += bytes;
        if (bytes == 0) {
            return 0;
        }
        void* const chunk = std::malloc(bytes);
        if (chunk == nullptr) {
            return 0;  // curl fails the transfer with a write error
        }
        std::memcpy(chunk, data, bytes);
        ++chunksOutstanding;
        auto delivery = std::make_unique<Delivery>();
        delivery->id = transfer.id;
        delivery->userData = transfer.userData;
        delivery->progress = transfer.progress;
        delivery->chunk = chunk;
        delivery->chunkSize = bytes;
        transfer.owner->Deliver(transfer, std::move(delivery));
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string line(data, bytes);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (line.rfind("HTTP/", 0) == 0) {
            transfer.responseHeaders.clear();  // a new response (after a redirect or a 100)
            return bytes;
        }
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            const auto start = value.find_first_not_of(" \t");
            value = start == std::string::npos ? std::string() : value.substr(start);
            transfer.responseHeaders.emplace_back(line.substr(0, colon), std::move(value));
        }
        return bytes;
    }

    static int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // Non-zero aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
        return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
    }

    bool Start(Transfer& transfer) {
        CURL* const easy = curl_easy_init();
        if (easy == nullptr) {
            return false;
        }
        transfer.easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        const RuvoHttpStandinLimits limit = Limits();
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limit.connectTimeoutMilliseconds));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limit.lowSpeedBytesPerSecond));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limit.lowSpeedSeconds));
        if (transfer.timeoutMilliseconds > 0) {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                             static_cast<long>(std::min<std::uint64_t>(transfer.timeoutMilliseconds, LONG_MAX)));
        }
        switch (transfer.method) {
            case RUVO_HTTP_TYPE_HEAD:
                curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
                break;
            case RUVO_HTTP_TYPE_POST:
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
                break;
            case RUVO_HTTP_TYPE_PUT:
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
                break;
            default:
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
                break;
        }
        for (const std::string& line : transfer.headerLines) {
            curl_slist* const next = curl_slist_append(transfer.headerList, line.c_str());
            if (next == nullptr) {
                return false;
            }
            transfer.headerList = next;
        }
        if (transfer.headerList != nullptr) {
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
        }
        return curl_multi_add_handle(multi, easy) == CURLM_OK;
    }

    void Finish(std::unique_ptr<Transfer> transfer, const CURLcode code) {
        auto record = std::make_unique<OwnedResponse>();
        long status = 0;
        const char* effective = nullptr;
        if (transfer->easy != nullptr) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
        }
        record->url = effective != nullptr ? effective : transfer->url;
        record->headers = std::move(transfer->responseHeaders);
        int32_t result = RUVO_HTTP_ERROR;
        int32_t event = EVENT_TYPE_RESPONSE_FAILED;
        if (transfer->cancelled) {
            result = RUVO_HTTP_CANCELLED;
            event = EVENT_TYPE_LOCALLY_CANCELLED;
        } else if (code == CURLE_OK) {
            result = RUVO_HTTP_SUCCESS;
            event = EVENT_TYPE_RESPONSE_SUCCESS;
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            result = RUVO_HTTP_TIMEOUT;
            event = EVENT_TYPE_RESPONSE_TIMEOUT;
        }
        record->record.resultCode = result;
        record->record.statusCode = static_cast<int32_t>(status);
        record->record.dataSize = transfer->received;
        const std::string url = record->url;
        auto delivery = std::make_unique<Delivery>();
        delivery->id = transfer->id;
        delivery->userData = transfer->userData;
        delivery->response = transfer->response;
        delivery->connection = result == RUVO_HTTP_SUCCESS ? RUVO_HTTP_CONNECTION_OPEN : RUVO_HTTP_CONNECTION_CLOSED;
        delivery->record = std::move(record);
        Deliver(*transfer, std::move(delivery));
        Notify(transfer->id, event, static_cast<int32_t>(status), url);
        Release(*transfer);
        {
            const std::lock_guard lock(mutex);
            live.erase(transfer->id);
            --unfinished;
        }
        idle.notify_all();
    }

    void Release(Transfer& transfer) {
        if (transfer.easy != nullptr) {
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        curl_slist_free_all(transfer.headerList);
        transfer.headerList = nullptr;
    }

    void Run() {
        std::map<CURL*, std::unique_ptr<Transfer>> running;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                const std::lock_guard lock(mutex);
                if (stopping) {
                    break;
                }
                fresh.swap(incoming);
            }
            for (auto& transfer : fresh) {
                if (!Start(*transfer)) {
                    Finish(std::move(transfer), CURLE_FAILED_INIT);
                    continue;
                }
                CURL* const easy = transfer->easy;
                running.emplace(easy, std::move(transfer));
            }
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* const message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                const auto found = running.find(message->easy_handle);
                if (found == running.end()) {
                    continue;
                }
                std::unique_ptr<Transfer> done = std::move(found->second);
                running.erase(found);
                Finish(std::move(done), message->data.result);
            }
            // A cancelled transfer is aborted at its next transfer-info call; poll briefly
            // while transfers run so that call comes soon.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? 1000 : 50, nullptr);
        }
        // Freed mid-request: the transfers end here without callbacks.
        for (auto& [easy, transfer] : running) {
            Release(*transfer);
        }
        const std::lock_guard lock(mutex);
        incoming.clear();
        live.clear();
        unfinished = 0;
        idle.notify_all();
    }
};

int32_t Send(HttpState state, const Marshaling_C_API_HttpRequest* request, void* userData, const void* data,
             uint64_t dataSize, Marshaling_C_API_HttpResponseCallback responseCallback,
             Marshaling_C_API_HttpProgressCallback progressCallback, int32_t type, int64_t* requestId) {
    auto& self = StandinCore::SelfOf<HttpImpl>(state);
    if (!IsSendable(request, data, dataSize)) {
        if (requestId != nullptr) {
            *requestId = RUVO_REQUEST_ID_INVALID;
        }
        self.Notify(RUVO_REQUEST_ID_INVALID, EVENT_TYPE_LOCALLY_REJECTED, 0,
                    request != nullptr && request->url != nullptr ? request->url : "");
        return 0;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->owner = &self;
    transfer->id = self.nextId++;
    transfer->type = type;
    transfer->userData = userData;
    transfer->response = responseCallback;
    transfer->progress = progressCallback;
    // Everything the caller passed lives only for this call: copied here.
    transfer->url = request->url;
    transfer->method = request->type;
    transfer->timeoutMilliseconds = request->timeout;
    for (uint32_t i = 0; i < request->headerCount; ++i) {
        const Marshaling_C_API_HttpHeader& header = request->headers[i];
        if (header.key == nullptr || header.key[0] == '\0') {
            continue;
        }
        const std::string value = header.value != nullptr ? header.value : "";
        // "Key;" sends a header with an empty value; "Key: " would remove it.
        transfer->headerLines.push_back(value.empty() ? std::string(header.key) + ";"
                                                      : std::string(header.key) + ": " + value);
    }
    if (data != nullptr && dataSize > 0) {
        transfer->body.assign(static_cast<const char*>(data), static_cast<std::size_t>(dataSize));
    }
    const std::int64_t id = transfer->id;
    const std::string url = transfer->url;
    if (requestId != nullptr) {
        *requestId = id;
    }
    self.Notify(id, EVENT_TYPE_INITIATED, 0, url);
    {
        const std::lock_guard lock(self.mutex);
        self.live.emplace(id, transfer.get());
        ++self.unfinished;
        self.incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(self.multi);
    return 1;
}

int32_t Cancel(HttpState state, int64_t requestId) {
    auto& self = StandinCore::SelfOf<HttpImpl>(state);
    {
        const std::lock_guard lock(self.mutex);
        const auto found = self.live.find(requestId);
        if (found == self.live.end() || found->second->cancelled.exchange(true)) {
            return 0;
        }
    }
    curl_multi_wakeup(self.multi);
    return 1;
}

int64_t Subscribe(HttpState state, Marshaling_C_API_HttpListenerCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<HttpImpl>(state);
    if (callback == nullptr) {
        return RUVO_LISTENER_ID_INVALID;
    }
    const std::int64_t id = self.nextListener++;
    self.listeners.Add(id, Listener{callback, userData});
    return id;
}

int32_t Unsubscribe(HttpState state, int64_t id) {
    auto& self = StandinCore::SelfOf<HttpImpl>(state);
    return self.listeners.Remove(id) ? 1 : 0;
}

std::once_flag curlGlobal;

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(http)

RUVO_STANDIN_EXPORT HttpModule* ruvo_http_instantiate(void* const logger, void* const time, void* const taskQueue,
                                                      const Marshaling_C_API_HttpConfig config) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_http_instantiate failed");
        return nullptr;
    }
    std::call_once(curlGlobal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto* impl = new HttpImpl();
    impl->logger = logger;
    impl->time = time;
    impl->taskQueue = static_cast<TaskQueueModule*>(taskQueue);
    impl->config = config;
    impl->multi = curl_multi_init();
    if (impl->multi == nullptr) {
        delete impl;
        return nullptr;
    }
    if (impl->taskQueue != nullptr) {
        impl->gameHandle = impl->taskQueue->api.create_task_handler_instance(impl->taskQueue->state,
                                                                            RUVO_TASK_QUEUE_GAME_HANDLER);
    }
    auto* block = new (std::nothrow) HttpModule{};
    if (block != nullptr) {
        block->state.impl = impl;
        block->state.internal_ruvo_data = nullptr;
        block->api = HttpApi{&Send, &Cancel, &Subscribe, &Unsubscribe};
    }
    if (block == nullptr) {
        curl_multi_cleanup(impl->multi);
        delete impl;
        return nullptr;
    }
    impl->thread = std::thread([impl] {
        const ThreadSignalStack::Scope signalStack;
        impl->Run();
    });
    control.Report("ruvo_http_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_http_free(HttpModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& self = StandinCore::SelfOf<HttpImpl>(instance->state);
    {
        const std::lock_guard lock(self.mutex);
        self.stopping = true;
    }
    curl_multi_wakeup(self.multi);
    self.thread.join();
    if (self.taskQueue != nullptr && self.gameHandle != 0) {
        // Queued deliveries are dropped: their deleters free what they hold.
        self.taskQueue->api.close_task_handler_instance(self.taskQueue->state, self.gameHandle);
    }
    curl_multi_cleanup(self.multi);
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<HttpImpl>(instance);
    control.CountFree();
    control.Report("ruvo_http_free");
}

RUVO_STANDIN_EXPORT void ruvo_http_standin_dependencies(const HttpModule* const instance, void** const logger,
                                                        void** const time, void** const taskQueue) {
    const auto& self = StandinCore::SelfOf<HttpImpl>(instance->state);
    *logger = self.logger;
    *time = self.time;
    *taskQueue = self.taskQueue;
}

RUVO_STANDIN_EXPORT Marshaling_C_API_HttpConfig ruvo_http_standin_config(const HttpModule* const instance) {
    return StandinCore::SelfOf<HttpImpl>(instance->state).config;
}

RUVO_STANDIN_EXPORT void ruvo_http_standin_drain(const HttpModule* const instance) {
    auto& self = StandinCore::SelfOf<HttpImpl>(instance->state);
    std::unique_lock lock(self.mutex);
    self.idle.wait(lock, [&self] { return self.unfinished == 0; });
}

RUVO_STANDIN_EXPORT int32_t ruvo_http_standin_chunks_outstanding(void) { return chunksOutstanding.load(); }

RUVO_STANDIN_EXPORT void ruvo_http_standin_set_limits(HttpModule* const instance, const RuvoHttpStandinLimits limits) {
    auto& self = StandinCore::SelfOf<HttpImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    self.limits = limits;
}

RUVO_STANDIN_EXPORT RuvoHttpStandinLimits ruvo_http_standin_limits(const HttpModule* const instance) {
    return StandinCore::SelfOf<HttpImpl>(instance->state).Limits();
}
