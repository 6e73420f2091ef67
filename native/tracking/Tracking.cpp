// libruvo-tracking stand-in: keeps every text it is handed, byte for byte, and appends each
// as one JSON line to "tracking_events.jsonl" in the non-synced SDK folder, so a session's
// events can be read back. Each instance starts the file afresh; the session before is kept
// as "tracking_events.previous.jsonl", so the files never grow past two sessions. A tracked text whose "id" member names a subscribed event id is
// reported to those subscribers on the calling thread.
// Sending an event fills the parameters its "fill" array names: "coreUserId" with the core
// user id the core-user-id provider holds now, "installId" with the tracking-id provider's
// install id. The resolved text is kept beside the original (the line's "sent" member); a text
// that is no event object, or whose "fill" does not match its "params", is sent as it came.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <deque>

#include "JsonText.hpp"
#include "TelemetryStandin/Files.hpp"
#include "TelemetryStandin/Folders.hpp"
#include "TelemetryStandin/Module.hpp"
#include "TelemetryStandin/Subscribers.hpp"
#include "ruvo_cuid_provider.h"
#include "ruvo_tracking.h"
#include "ruvo_tracking_id_provider.h"

namespace {

constexpr const char* LogName = "tracking_events.jsonl";
constexpr const char* PreviousLogName = "tracking_events.previous.jsonl";

struct Event {
    std::string text;
    std::string sent;
    bool blocking;
};

struct TrackingImpl {
    void* dependencies[14] = {};
    std::string logPath;
    std::mutex mutex;
    std::deque<Event> events;  // a deque: texts handed out stay where they are
    TelemetryStandin::Subscribers<Marshaling_C_API_TrackingEventCallback> subscribers;
};

TrackingImpl& Self(TrackingState state) { return StandinCore::SelfOf<TrackingImpl>(state); }

// The number after the first "id": member, when there is one.
bool EventIdOf(const std::string& text, int64_t& id) {
    const std::size_t at = text.find("\"id\":");
    if (at == std::string::npos) {
        return false;
    }
    const char* const start = text.c_str() + at + 5;
    char* end = nullptr;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start) {
        return false;
    }
    id = value;
    return true;
}

constexpr int CuidProviderArgument = 0;
constexpr int TrackingIdProviderArgument = 3;

// The JSON value that fills a parameter of the given name, or nothing when it is unknown here.
std::optional<std::string> FillValue(const TrackingImpl& self, const std::string_view name) {
    if (name == "coreUserId") {
        const auto* const cuid = static_cast<const CuidProviderModule*>(self.dependencies[CuidProviderArgument]);
        if (cuid == nullptr || cuid->api.get == nullptr) {
            return std::nullopt;
        }
        return std::to_string(cuid->api.get(cuid->state));
    }
    if (name == "installId") {
        const auto* const ids =
            static_cast<const TrackingIdProviderModule*>(self.dependencies[TrackingIdProviderArgument]);
        if (ids == nullptr || ids->api.get_install_id == nullptr) {
            return std::nullopt;
        }
        const char* const installId = ids->api.get_install_id(ids->state);
        if (installId == nullptr || *installId == '\0') {
            return std::nullopt;
        }
        return JsonText::Quote(installId);
    }
    return std::nullopt;
}

// The event as sent: each parameter whose "fill" entry names a known value replaced in place,
// every other byte as it came.
std::string Resolved(const TrackingImpl& self, const std::string& text) {
    const auto members = JsonText::Members(text);
    if (!members) {
        return text;
    }
    std::optional<std::string_view> params;
    std::optional<std::string_view> fill;
    for (const auto& [key, value] : *members) {
        if (key == "params") {
            params = value;
        } else if (key == "fill") {
            fill = value;
        }
    }
    if (!params || !fill) {
        return text;
    }
    const auto values = JsonText::Elements(*params);
    const auto names = JsonText::Elements(*fill);
    if (!values || !names || values->size() != names->size()) {
        return text;
    }
    // The element views point into text, so each replacement is a span of it.
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const auto name = JsonText::DecodeString((*names)[i]);
        if (!name) {
            continue;  // null: the parameter is the builder's own
        }
        const auto value = FillValue(self, *name);
        if (!value) {
            continue;
        }
        const std::size_t at = static_cast<std::size_t>((*values)[i].data() - text.data());
        out.append(text, copied, at - copied);
        out += *value;
        copied = at + (*values)[i].size();
    }
    out.append(text, copied, std::string::npos);
    return out;
}

void Announce(const TrackingImpl& self, const int64_t eventId, const char* const text) {
    for (const auto& entry : self.subscribers.Snapshot()) {
        if (entry.key == eventId) {
            entry.callback(eventId, text, entry.userData);
        }
    }
}

void Keep(TrackingState state, const char* const data, const bool blocking) {
    auto& self = Self(state);
    const std::string text = data != nullptr ? data : "";
    std::string sent = Resolved(self, text);
    {
        const std::lock_guard lock(self.mutex);
        if (!self.logPath.empty()) {
            TelemetryStandin::AppendLine(self.logPath, std::string("{\"kind\":\"") + (blocking ? "blocking" : "track") +
                                                           "\",\"event\":" + TelemetryStandin::JsonString(text) +
                                                           ",\"sent\":" + TelemetryStandin::JsonString(sent) + "}");
        }
        self.events.push_back(Event{text, std::move(sent), blocking});
    }
    int64_t id = 0;
    if (EventIdOf(text, id)) {
        Announce(self, id, text.c_str());
    }
}

void TrackEvent(TrackingState state, const char* data) { Keep(state, data, false); }
void BlockingTrackEvent(TrackingState state, const char* data) { Keep(state, data, true); }

int64_t SubscribeEvent(TrackingState state, int64_t eventId, Marshaling_C_API_TrackingEventCallback callback,
                       void* userData) {
    if (callback == nullptr) {
        return RUVO_TRACKING_SUBSCRIPTION_ID_INVALID;
    }
    return Self(state).subscribers.Add(callback, userData, eventId);
}

void CancelSubscription(TrackingState state, int64_t subscriptionId) { Self(state).subscribers.Remove(subscriptionId); }

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(tracking)

RUVO_STANDIN_EXPORT TrackingModule* ruvo_tracking_instantiate(void* cuidProvider, void* logger,
                                                              void* signInSourceProvider, void* trackingIdProvider,
                                                              void* time, void* taskQueue, void* timer, void* http,
                                                              void* veskHttpHeaders, void* jsonRpc,
                                                              void* sessionKeyProvider, void* urlProvider,
                                                              void* rootDirProvider, void* fileSystem) {
    void* const dependencies[] = {cuidProvider, logger, signInSourceProvider, trackingIdProvider, time, taskQueue,
                                   timer, http, veskHttpHeaders, jsonRpc, sessionKeyProvider, urlProvider,
                                   rootDirProvider, fileSystem};
    auto* impl = new TrackingImpl{};
    std::copy(std::begin(dependencies), std::end(dependencies), std::begin(impl->dependencies));
    const std::string folder = TelemetryStandin::FolderOf(rootDirProvider, TelemetryStandin::Folder::NonSynced);
    if (!folder.empty()) {
        impl->logPath = (std::filesystem::path(folder) / LogName).string();
        std::error_code ignored;
        std::filesystem::rename(impl->logPath, std::filesystem::path(folder) / PreviousLogName, ignored);
    }
    return TelemetryStandin::Instantiate<TrackingModule>(
        "ruvo_tracking_instantiate", impl,
        TrackingApi{&TrackEvent, &BlockingTrackEvent, &SubscribeEvent, &CancelSubscription});
}

RUVO_STANDIN_EXPORT void ruvo_tracking_free(TrackingModule* const instance) {
    TelemetryStandin::Free<TrackingImpl>("ruvo_tracking_free", instance);
}

RUVO_STANDIN_EXPORT void* ruvo_tracking_standin_dependency(const TrackingModule* const instance, const int32_t index) {
    if (index < 0 || index >= 14) {
        return nullptr;
    }
    return StandinCore::SelfOf<TrackingImpl>(instance->state).dependencies[index];
}

RUVO_STANDIN_EXPORT int32_t ruvo_tracking_standin_event_count(const TrackingModule* const instance) {
    auto& self = StandinCore::SelfOf<TrackingImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    return static_cast<int32_t>(self.events.size());
}

RUVO_STANDIN_EXPORT const char* ruvo_tracking_standin_event(const TrackingModule* const instance, const int32_t index,
                                                            uint64_t* const size) {
    auto& self = StandinCore::SelfOf<TrackingImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= self.events.size()) {
        return nullptr;
    }
    const std::string& text = self.events[static_cast<std::size_t>(index)].text;
    if (size != nullptr) {
        *size = text.size();
    }
    return text.c_str();
}

RUVO_STANDIN_EXPORT const char* ruvo_tracking_standin_sent_event(const TrackingModule* const instance,
                                                                 const int32_t index, uint64_t* const size) {
    auto& self = StandinCore::SelfOf<TrackingImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= self.events.size()) {
        return nullptr;
    }
    const std::string& sent = self.events[static_cast<std::size_t>(index)].sent;
    if (size != nullptr) {
        *size = sent.size();
    }
    return sent.c_str();
}

RUVO_STANDIN_EXPORT int32_t ruvo_tracking_standin_event_was_blocking(const TrackingModule* const instance,
                                                                     const int32_t index) {
    auto& self = StandinCore::SelfOf<TrackingImpl>(instance->state);
    const std::lock_guard lock(self.mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= self.events.size()) {
        return 0;
    }
    return self.events[static_cast<std::size_t>(index)].blocking ? 1 : 0;
}

RUVO_STANDIN_EXPORT const char* ruvo_tracking_standin_log_path(const TrackingModule* const instance) {
    return StandinCore::SelfOf<TrackingImpl>(instance->state).logPath.c_str();
}

RUVO_STANDIN_EXPORT void ruvo_tracking_standin_announce(const TrackingModule* const instance, const int64_t eventId,
                                                        const char* const theEvent) {
    Announce(StandinCore::SelfOf<TrackingImpl>(instance->state), eventId, theEvent);
}
