// libruvo-downloader stand-in: each download is a GET through the HTTP stand-in whose body
// chunks go to "<cache>/<name>.part"; a complete, successful body is renamed to
// "<cache>/<name>" (so a cached file is never half written) and a failed one removed. At
// most maxConcurrentDownloads run at once; the rest wait in order. The cache folder is
// the root-directory provider's, read from its library (loaded beside this one).
//
// Limits, so that no server holds the queue: every download has a whole-transfer deadline,
// and one whose body comes slower than a floor, averaged over a window, is cut off and
// ends in an error. The SDK downloads small files (view assets, configuration: kilobytes
// to a few megabytes): the deadline lets about 11.7 MiB through at 100 KiB/s, and the floor lets a
// weak mobile link through while a server that trickles trips it within one window. A
// server that sends nothing at all meets the HTTP module's own low-speed limit first.

#include <array>
#include <chrono>
#include <vector>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "StandinCore/Control.hpp"
#include "StandinCore/Folders.hpp"
#include "StandinCore/Subscribers.hpp"
#include "ruvo_downloader.h"
#include "ruvo_http.h"
#include "ruvo_root_dir_provider.h"
#include "ruvo_task_queue.h"

namespace {

constexpr uint64_t DeadlineMilliseconds = 120000;
constexpr uint64_t FloorBytesPerSecond = 1024;
constexpr auto FloorWindow = std::chrono::seconds(10);

struct Download {
    struct DownloaderImpl* owner = nullptr;
    std::int64_t id = 0;
    std::string url;
    std::filesystem::path target;
    std::filesystem::path part;
    std::FILE* file = nullptr;
    bool writeFailed = false;
    DownloaderResultCallback callback = nullptr;
    void* userData = nullptr;
    std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
    // The body's rate: bytes since the window began (at the first chunk). Touched only by
    // the HTTP thread's callbacks.
    std::optional<std::chrono::steady_clock::time_point> windowStart;
    uint64_t windowBytes = 0;
    bool tooSlow = false;
};

struct Listener {
    DownloaderListenerCallback callback = nullptr;
    void* userData = nullptr;
};

struct DownloaderImpl {
    std::array<void*, 7> dependencies{};
    Marshaling_C_API_DownloaderConfig config{};
    HttpModule* http = nullptr;
    std::filesystem::path cache;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Download*> waiting;
    std::map<std::int64_t, Download*> running;
    // Called outside `mutex`; an unsubscribe returns once no call to that listener runs.
    StandinCore::SubscriberList<Listener> listeners;
    std::int64_t nextId = 1;
    std::int64_t nextListener = 1;
    std::int64_t expirySeconds = 0;
    int ending = 0;  // End calls still running; free waits for them

    void StartWaiting();
    void End(Download* download, int32_t result);
};

DownloaderImpl& Self(const DownloaderState state) { return *static_cast<DownloaderImpl*>(state.impl); }

bool PlainName(const char* const name) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    const std::string text = name;
    return text != "." && text != ".." && text.find('/') == std::string::npos && text.find('\\') == std::string::npos;
}

// True once a whole window has passed with fewer bytes than the floor asks; each window
// that met the floor starts the next one.
bool BelowFloor(Download& download, const uint64_t size) {
    const auto now = std::chrono::steady_clock::now();
    if (!download.windowStart) {
        download.windowStart = now;
    }
    download.windowBytes += size;
    if (now - *download.windowStart < FloorWindow) {
        return false;
    }
    const auto seconds = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now - *download.windowStart).count());
    if (download.windowBytes < FloorBytesPerSecond * seconds) {
        return true;
    }
    download.windowStart = now;
    download.windowBytes = 0;
    return false;
}

void OnChunk(int64_t, void* userData, void* data, uint64_t size, Marshaling_C_API_HttpProgressDataDeleter deleter) {
    auto* const download = static_cast<Download*>(userData);
    if (!download->tooSlow && BelowFloor(*download, size)) {
        download->tooSlow = true;
        std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
        {
            const std::lock_guard lock(download->owner->mutex);
            httpId = download->httpId;
        }
        download->owner->http->api.cancel(download->owner->http->state, httpId);
    }
    if (!download->tooSlow && download->file != nullptr && size > 0 &&
        std::fwrite(data, 1, static_cast<std::size_t>(size), download->file) != size) {
        download->writeFailed = true;
    }
    deleter(data);
}

void OnResponse(int64_t, void* userData, int32_t, const Marshaling_C_API_HttpResponse* response) {
    auto* const download = static_cast<Download*>(userData);
    int32_t result = RUVO_RESULT_ERROR;
    if (download->tooSlow) {
        result = RUVO_RESULT_ERROR;  // cut off below the floor, not cancelled by the caller
    } else if (response != nullptr && response->resultCode == RUVO_HTTP_CANCELLED) {
        result = RUVO_RESULT_CANCELED;
    } else if (response != nullptr && response->resultCode == RUVO_HTTP_SUCCESS && response->statusCode >= 200 &&
               response->statusCode < 300 && !download->writeFailed) {
        result = RUVO_RESULT_OK;
    }
    download->owner->End(download, result);
}

void DownloaderImpl::End(Download* const download, int32_t result) {
    {
        const std::lock_guard lock(mutex);
        ++ending;
    }
    if (download->file != nullptr) {
        if (std::fflush(download->file) != 0) {
            result = RUVO_RESULT_ERROR;
        }
        std::fclose(download->file);
        download->file = nullptr;
    }
    std::error_code error;
    if (result == RUVO_RESULT_OK) {
        std::filesystem::rename(download->part, download->target, error);
        if (error) {
            result = RUVO_RESULT_ERROR;
        }
    }
    if (result != RUVO_RESULT_OK) {
        std::filesystem::remove(download->part, error);
    }
    const std::string path = download->target.string();
    if (download->callback != nullptr) {
        download->callback(download->id, result, result == RUVO_RESULT_OK ? path.c_str() : nullptr, download->userData);
    }
    {
        const std::lock_guard lock(mutex);
        running.erase(download->id);
    }
    listeners.Notify([&](const Listener& listener) {
        listener.callback(download->id, result, download->url.c_str(), listener.userData);
    });
    delete download;
    StartWaiting();
    // The last touch of this object: once the lock is released, free may go on.
    const std::lock_guard lock(mutex);
    --ending;
    idle.notify_all();
}

void DownloaderImpl::StartWaiting() {
    for (;;) {
        Download* next = nullptr;
        {
            const std::lock_guard lock(mutex);
            const std::size_t limit = config.maxConcurrentDownloads > 0 ? static_cast<std::size_t>(config.maxConcurrentDownloads) : 1;
            if (waiting.empty() || running.size() >= limit) {
                return;
            }
            next = waiting.front();
            waiting.pop_front();
            running.emplace(next->id, next);
        }
        next->file = std::fopen(next->part.c_str(), "wb");
        if (next->file == nullptr || http == nullptr) {
            End(next, RUVO_RESULT_ERROR);
            continue;
        }
        // The deadline caps the whole transfer; the floor (OnChunk) and the HTTP module's
        // connect time-out and low-speed limit end one that stalls sooner, so it cannot hold
        // up the downloads queued behind it.
        Marshaling_C_API_HttpRequest request{};
        request.url = next->url.c_str();
        request.type = RUVO_HTTP_TYPE_GET;
        request.timeout = DeadlineMilliseconds;
        std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
        std::unique_lock lock(mutex);  // the answer, on the HTTP thread, finds the HTTP id set
        const bool sent = http->api.send(http->state, &request, next, nullptr, 0, &OnResponse, &OnChunk,
                                         RUVO_TASK_QUEUE_BACKGROUND_HANDLER, &httpId) != 0;
        next->httpId = httpId;
        lock.unlock();
        if (!sent) {
            End(next, RUVO_RESULT_ERROR);
        }
    }
}

int64_t StartDownload(DownloaderState state, const char* url, const char* fileName, DownloaderResultCallback callback,
                      void* userData) {
    auto& self = Self(state);
    if (url == nullptr || url[0] == '\0' || !PlainName(fileName) || self.cache.empty()) {
        return RUVO_REQUEST_ID_INVALID;
    }
    auto* download = new Download();
    download->owner = &self;
    download->url = url;
    download->target = self.cache / fileName;
    download->part = self.cache / (std::string(fileName) + ".part");
    download->callback = callback;
    download->userData = userData;
    {
        const std::lock_guard lock(self.mutex);
        download->id = self.nextId++;
        self.waiting.push_back(download);
    }
    const std::int64_t id = download->id;
    self.StartWaiting();
    return id;
}

void RequestFromCache(DownloaderState state, const char* fileName, char* buffer, uint64_t length, uint64_t* required) {
    auto& self = Self(state);
    if (required == nullptr) {
        return;
    }
    *required = 0;
    std::error_code error;
    if (!PlainName(fileName) || self.cache.empty() || !std::filesystem::is_regular_file(self.cache / fileName, error)) {
        return;
    }
    const std::string path = (self.cache / fileName).string();
    *required = path.size() + 1;
    if (buffer != nullptr && length >= *required) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
    }
}

uint8_t RemoveFromCache(DownloaderState state, const char* fileName) {
    auto& self = Self(state);
    std::error_code error;
    return PlainName(fileName) && !self.cache.empty() && std::filesystem::remove(self.cache / fileName, error) ? 1 : 0;
}

void SetExpiry(DownloaderState state, int64_t seconds) {
    const std::lock_guard lock(Self(state).mutex);
    Self(state).expirySeconds = seconds;
}

// Removes every finished download's file; files of other writers in the folder stay.
void ClearCache(DownloaderState state) {
    auto& self = Self(state);
    std::error_code error;
    if (self.cache.empty()) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(self.cache, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() != ".part") {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

uint8_t Cancel(DownloaderState state, int64_t downloadId) {
    auto& self = Self(state);
    Download* waitingDownload = nullptr;
    std::int64_t httpId = RUVO_REQUEST_ID_INVALID;
    {
        const std::lock_guard lock(self.mutex);
        for (auto it = self.waiting.begin(); it != self.waiting.end(); ++it) {
            if ((*it)->id == downloadId) {
                waitingDownload = *it;
                self.waiting.erase(it);
                break;
            }
        }
        if (waitingDownload == nullptr) {
            const auto found = self.running.find(downloadId);
            if (found == self.running.end()) {
                return 0;
            }
            httpId = found->second->httpId;
        }
    }
    if (waitingDownload != nullptr) {
        {
            const std::lock_guard lock(self.mutex);
            self.running.emplace(waitingDownload->id, waitingDownload);
        }
        self.End(waitingDownload, RUVO_RESULT_CANCELED);
        return 1;
    }
    return self.http->api.cancel(self.http->state, httpId) != 0 ? 1 : 0;
}

uint8_t TryPause(DownloaderState, int64_t) { return 0; }   // not supported by this stand-in
uint8_t TryResume(DownloaderState, int64_t) { return 0; }

int64_t Subscribe(DownloaderState state, DownloaderListenerCallback callback, void* userData) {
    auto& self = Self(state);
    if (callback == nullptr) {
        return RUVO_DOWNLOADER_LISTENER_ID_INVALID;
    }
    std::int64_t id = 0;
    {
        const std::lock_guard lock(self.mutex);
        id = self.nextListener++;
    }
    self.listeners.Add(id, Listener{callback, userData});
    return id;
}

uint8_t Unsubscribe(DownloaderState state, int64_t listenerId) {
    return Self(state).listeners.Remove(listenerId) ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(downloader)

RUVO_STANDIN_EXPORT DownloaderModule* ruvo_downloader_instantiate(void* logger, void* dirProvider, void* time, void* timer,
                                                                  void* fileSystem, void* http, void* taskQueue,
                                                                  const Marshaling_C_API_DownloaderConfig config) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_downloader_instantiate failed");
        return nullptr;
    }
    auto* impl = new DownloaderImpl();
    impl->dependencies = {logger, dirProvider, time, timer, fileSystem, http, taskQueue};
    impl->config = config;
    impl->http = static_cast<HttpModule*>(http);
    impl->cache = StandinCore::FolderOf(dirProvider, StandinCore::Folder::Cache);
    auto* block = new DownloaderModule{};
    block->state.impl = impl;
    block->api = DownloaderApi{&StartDownload, &RequestFromCache, &RemoveFromCache, &SetExpiry, &ClearCache,
                               &Cancel,        &TryPause,         &TryResume,       &Subscribe, &Unsubscribe};
    control.Report("ruvo_downloader_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_downloader_free(DownloaderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto* const self = static_cast<DownloaderImpl*>(instance->state.impl);
    std::vector<std::int64_t> open;
    self->listeners.RemoveIf([](const Listener&) { return true; });  // outside the lock: it may wait
    {
        const std::lock_guard lock(self->mutex);
        for (Download* download : self->waiting) {
            delete download;
        }
        self->waiting.clear();
        for (const auto& [id, download] : self->running) {
            download->callback = nullptr;  // the caller hears nothing after free
            open.push_back(download->httpId);
        }
    }
    for (const std::int64_t httpId : open) {
        self->http->api.cancel(self->http->state, httpId);
    }
    {
        // The HTTP module outlives this one and answers each cancelled transfer.
        std::unique_lock lock(self->mutex);
        self->idle.wait_for(lock, std::chrono::seconds(10), [self] { return self->running.empty() && self->ending == 0; });
    }
    delete self;
    delete instance;
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_downloader_free");
}

RUVO_STANDIN_EXPORT void* ruvo_downloader_standin_dependency(const DownloaderModule* const instance, const int32_t index) {
    return index >= 0 && index < 7 ? Self(instance->state).dependencies[static_cast<std::size_t>(index)] : nullptr;
}

RUVO_STANDIN_EXPORT Marshaling_C_API_DownloaderConfig ruvo_downloader_standin_config(const DownloaderModule* const instance) {
    return Self(instance->state).config;
}

RUVO_STANDIN_EXPORT void ruvo_downloader_standin_drain(const DownloaderModule* const instance) {
    auto& self = Self(instance->state);
    std::unique_lock lock(self.mutex);
    self.idle.wait(lock, [&self] { return self.running.empty() && self.waiting.empty() && self.ending == 0; });
}
