// libruvo-crash-reporter stand-in. A report is assembled in memory between init and send;
// a send hands it, as one JSON object, to the JSON-RPC module it was given (method
// "crashReporter.sendCrashData"), which posts it over the HTTP module; the callback hears
// whether the call succeeded. The endpoint is the URL provider's JSON-RPC endpoint (or the
// test's own URL). Without a JSON-RPC module a send fails.
//
// "Did the last session crash": a marker file in the non-synced SDK folder says whether a
// session is open. Instantiate reads it (open means the earlier session never reached its
// free) and marks the session open; free marks it closed. Without a root-directory module
// the marker lives in memory and the answer is false. The marker is a store file: one that
// holds neither marker is kept aside as damaged with a warning, one that cannot be read is
// left as it is and never overwritten; either way the answer is false.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "StandinCore/Arena.hpp"
#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Delivery.hpp"
#include "StandinCore/StoreFile.hpp"
#include "TelemetryStandin/Files.hpp"
#include "TelemetryStandin/Folders.hpp"
#include "ruvo_json_rpc.h"
#include "ruvo_crash_reporter.h"
#include "ruvo_url_provider.h"

namespace {

constexpr const char* SendMethod = "crashReporter.sendCrashData";
constexpr const char* MarkerName = "crash_reporter_session.json";
constexpr const char* OpenMarker = "{\"sessionOpen\":true}";
constexpr const char* ClosedMarker = "{\"sessionOpen\":false}";
constexpr std::size_t MaxMarkerBytes = 4096;

struct Report {
    std::uint64_t timeStamp = 0;
    std::vector<std::string> versions;  // JSON objects
    std::vector<std::string> info;      // JSON objects
    std::vector<std::string> log;       // JSON strings
    std::vector<std::string> loadAddresses;
    std::vector<std::string> abTests;

    std::string Json() const {
        const auto list = [](const std::vector<std::string>& items) {
            std::string out = "[";
            for (std::size_t i = 0; i < items.size(); ++i) {
                out += (i == 0 ? "" : ",") + items[i];
            }
            return out + "]";
        };
        return "{\"timeStamp\":" + std::to_string(timeStamp) + ",\"versions\":" + list(versions) +
               ",\"info\":" + list(info) + ",\"log\":" + list(log) + ",\"loadAddresses\":" + list(loadAddresses) +
               ",\"abTests\":" + list(abTests) + "}";
    }
};

// Sends under way, so that a test (and free) can wait for their callbacks.
struct SendCounter {
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;

    void Begin() {
        const std::lock_guard lock(mutex);
        ++pending;
    }
    void End() {
        {
            const std::lock_guard lock(mutex);
            --pending;
        }
        idle.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return pending == 0; });
    }
};

struct CrashReporterImpl {
    void* dependencies[11] = {};
    StandinCore::StoreFile marker;
    bool lastSessionCrashed = false;
    std::mutex mutex;
    Report report;
    StandinCore::Arena arena;
    // Last: joined first when the instance goes, so no send outlives the state it reads.
    std::unique_ptr<StandinCore::Worker> worker = std::make_unique<StandinCore::Worker>();

    std::shared_ptr<SendCounter> sends = std::make_shared<SendCounter>();

    JsonRpcModule* JsonRpc() const { return static_cast<JsonRpcModule*>(dependencies[3]); }
    UrlProviderModule* UrlProvider() const { return static_cast<UrlProviderModule*>(dependencies[10]); }
};

std::mutex knobsMutex;
std::optional<std::string> endpointOverride;
std::atomic<std::int32_t> lastSessionCrashByte{-1};
std::atomic<std::int32_t> sendResultByte{-1};

std::string Text(const char* const text) { return text != nullptr ? text : ""; }

std::string EndpointOf(const CrashReporterImpl& self) {
    {
        const std::lock_guard lock(knobsMutex);
        if (endpointOverride) {
            return *endpointOverride;
        }
    }
    UrlProviderModule* const urls = self.UrlProvider();
    if (urls == nullptr) {
        return "";
    }
    std::uint64_t required = 0;
    urls->api.json_rpc_endpoint(urls->state, nullptr, 0, &required);
    if (required == 0) {
        return "";
    }
    std::string buffer(static_cast<std::size_t>(required), '\0');
    std::uint64_t written = 0;
    urls->api.json_rpc_endpoint(urls->state, buffer.data(), required, &written);
    if (written != required) {
        return "";
    }
    buffer.resize(static_cast<std::size_t>(required - 1));
    return buffer;
}

// One send between the JSON-RPC call and its answer.
struct Send {
    Marshaling_C_API_CrashReporterCallback callback;
    void* userData;
    std::shared_ptr<SendCounter> sends;
};

void Answer(Send* const send, const bool delivered) {
    const std::unique_ptr<Send> owned(send);
    const std::int32_t forced = sendResultByte.load();
    const auto answer = forced >= 0 ? static_cast<uint8_t>(forced) : static_cast<uint8_t>(delivered ? 1 : 0);
    StandinCore::LibraryControl().Report(std::string("ruvo_send_crash_data ") + (delivered ? "delivered" : "failed"));
    if (owned->callback != nullptr) {
        owned->callback(answer, owned->userData);
    }
    owned->sends->End();
}

void OnJsonRpcResponse(const Marshaling_C_API_JsonRpcResponse* const response, void* const userData) {
    Answer(static_cast<Send*>(userData), response != nullptr && response->result == RUVO_JSON_RPC_RESULT_OK);
}

void InitCrashData(CrashReporterState state, uint64_t timeStamp) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report = Report{};
    self.report.timeStamp = timeStamp;
}

void AddVersion(CrashReporterState state, const char* component, const char* version) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report.versions.push_back("{\"component\":" + TelemetryStandin::JsonString(Text(component)) +
                                   ",\"version\":" + TelemetryStandin::JsonString(Text(version)) + "}");
}

void AddInfo(CrashReporterState state, int32_t identifier, const char* value) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report.info.push_back("{\"identifier\":" + std::to_string(identifier) +
                               ",\"value\":" + TelemetryStandin::JsonString(Text(value)) + "}");
}

void AddLogMessage(CrashReporterState state, const char* message) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report.log.push_back(TelemetryStandin::JsonString(Text(message)));
}

void AddLoadAddress(CrashReporterState state, const char* loadAddress) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report.loadAddresses.push_back(TelemetryStandin::JsonString(Text(loadAddress)));
}

void AddAbTest(CrashReporterState state, const char* experimentName, const char* assignedGroup) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::lock_guard lock(self.mutex);
    self.report.abTests.push_back("{\"experiment\":" + TelemetryStandin::JsonString(Text(experimentName)) +
                                  ",\"group\":" + TelemetryStandin::JsonString(Text(assignedGroup)) + "}");
}

void SendCrashData(CrashReporterState state, Marshaling_C_API_CrashReporterCallback callback, void* userData) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    std::string body;
    {
        const std::lock_guard lock(self.mutex);
        body = self.report.Json();
    }
    self.sends->Begin();
    auto* const send = new Send{callback, userData, self.sends};
    JsonRpcModule* const jsonRpc = self.JsonRpc();
    const std::string endpoint = EndpointOf(self);
    const std::int64_t id =
        jsonRpc != nullptr ? jsonRpc->api.invoke(jsonRpc->state, endpoint.empty() ? nullptr : endpoint.c_str(),
                                                 SendMethod, body.c_str(), RUVO_JSON_RPC_FLAG_NONE, &OnJsonRpcResponse,
                                                 send)
                           : RUVO_REQUEST_ID_INVALID;
    if (id == RUVO_REQUEST_ID_INVALID) {
        // Refused or nowhere to send: the send fails, answered from the library's own thread.
        self.worker->Post([send] { Answer(send, false); });
    }
}

uint8_t DidLastSessionCrash(CrashReporterState state) {
    const auto& self = StandinCore::SelfOf<CrashReporterImpl>(state);
    const std::int32_t forced = lastSessionCrashByte.load();
    if (forced >= 0) {
        return static_cast<uint8_t>(forced);
    }
    return self.lastSessionCrashed ? 1 : 0;
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(crash_reporter)

RUVO_STANDIN_EXPORT CrashReporterModule* ruvo_crash_reporter_instantiate(
    void* logger, void* breadcrumb, void* deviceInfo, void* jsonRpcModule, void* signInSourceProvider,
    void* coreUserIdProvider, void* trackingIdProvider, void* rootDirProvider, void* fileSystem, void* abTest,
    void* urlProvider) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_crash_reporter_instantiate failed");
        return nullptr;
    }
    auto* impl = new CrashReporterImpl();
    void* const dependencies[11] = {logger,
                                    breadcrumb,
                                    deviceInfo,
                                    jsonRpcModule,
                                    signInSourceProvider,
                                    coreUserIdProvider,
                                    trackingIdProvider,
                                    rootDirProvider,
                                    fileSystem,
                                    abTest,
                                    urlProvider};
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    const std::string folder = TelemetryStandin::FolderOf(rootDirProvider, TelemetryStandin::Folder::NonSynced);
    if (!folder.empty()) {
        impl->marker = StandinCore::StoreFile(std::filesystem::path(folder) / MarkerName, MaxMarkerBytes);
        const std::optional<std::string> text = impl->marker.Read();
        if (text && *text != OpenMarker && *text != ClosedMarker) {
            impl->marker.KeepAside("neither an open nor a closed session marker");
        }
        impl->lastSessionCrashed = text && *text == OpenMarker;
        impl->marker.Write(OpenMarker);
    }
    CrashReporterModule* block = StandinCore::MakeBlock<CrashReporterModule>(
        impl, CrashReporterApi{&InitCrashData, &AddVersion, &AddInfo, &AddLogMessage, &AddLoadAddress, &AddAbTest,
                               &SendCrashData, &DidLastSessionCrash});
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_crash_reporter_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_crash_reporter_free(CrashReporterModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(instance->state);
    // A send under way keeps what it needs in its own context, so it may still answer after
    // the instance is gone; the worker's refused sends are answered before it goes.
    self.worker.reset();
    if (!self.marker.Path().empty()) {
        self.marker.Write(ClosedMarker);
    }
    StandinCore::FreeBlock<CrashReporterImpl>(instance);
    control.CountFree();
    control.Report("ruvo_crash_reporter_free");
}

RUVO_STANDIN_EXPORT void* ruvo_crash_reporter_standin_dependency(const CrashReporterModule* const instance,
                                                                const int32_t index) {
    if (index < 0 || index >= 11) {
        return nullptr;
    }
    return StandinCore::SelfOf<CrashReporterImpl>(instance->state).dependencies[index];
}

RUVO_STANDIN_EXPORT void ruvo_crash_reporter_standin_set_endpoint(const char* const url) {
    const std::lock_guard lock(knobsMutex);
    endpointOverride = url != nullptr ? std::optional<std::string>(url) : std::nullopt;
}

RUVO_STANDIN_EXPORT const char* ruvo_crash_reporter_standin_pending_report(const CrashReporterModule* const instance) {
    auto& self = StandinCore::SelfOf<CrashReporterImpl>(instance->state);
    std::string json;
    {
        const std::lock_guard lock(self.mutex);
        json = self.report.Json();
    }
    return self.arena.Keep(json);
}

RUVO_STANDIN_EXPORT void ruvo_crash_reporter_standin_set_last_session_crash_byte(const int32_t byte) {
    lastSessionCrashByte = byte;
}

RUVO_STANDIN_EXPORT void ruvo_crash_reporter_standin_set_send_result_byte(const int32_t byte) { sendResultByte = byte; }

RUVO_STANDIN_EXPORT void ruvo_crash_reporter_standin_drain(const CrashReporterModule* const instance) {
    StandinCore::SelfOf<CrashReporterImpl>(instance->state).sends->Wait();
}
