// libruvo-breadcrumb stand-in: each reported error is counted and reaches every
// subscriber as a breadcrumb message, on the calling thread.
#include <atomic>
#include <cstdint>

#include "TelemetryStandin/Module.hpp"
#include "TelemetryStandin/Subscribers.hpp"
#include "ruvo_breadcrumb.h"

namespace {

struct BreadcrumbImpl {
    void* logger = nullptr;
    // Atomic, so errors can be reported and counted on different threads without a lock.
    std::atomic<int32_t> errors{0};
    TelemetryStandin::Subscribers<Marshaling_C_API_BreadcrumbCallback> subscribers;
};

// A negative value means no override. It sits outside BreadcrumbImpl, so one setting affects every
// instance in the process.
std::atomic<int32_t> unsubscribeByte{-1};

BreadcrumbImpl& Self(BreadcrumbState state) { return StandinCore::SelfOf<BreadcrumbImpl>(state); }

// The message pointer is handed on without a copy, so a subscriber that keeps the text beyond its
// callback must copy it.
void Announce(const BreadcrumbImpl& self, const char* const message) {
    for (const auto& entry : self.subscribers.Snapshot()) {
        entry.callback(message, entry.userData);
    }
}

// The count goes up before the callbacks run, so a subscriber that reads it from its callback
// already sees this error included.
void ReportError(BreadcrumbState state, const char* message) {
    auto& self = Self(state);
    ++self.errors;
    Announce(self, message);
}

int64_t Subscribe(BreadcrumbState state, Marshaling_C_API_BreadcrumbCallback callback, void* userData) {
    // Refusing null here is what lets Announce call every entry without a check.
    if (callback == nullptr) {
        return RUVO_BREADCRUMB_LISTENER_ID_INVALID;
    }
    return Self(state).subscribers.Add(callback, userData);
}

uint8_t Unsubscribe(BreadcrumbState state, int64_t id) {
    const bool removed = Self(state).subscribers.Remove(id);
    // The removal has already happened by now; the override changes only the answer. With -1 the
    // real result is returned, with 2 the caller gets 2, and 300 is narrowed to 44.
    const int32_t forced = unsubscribeByte.load();
    return forced >= 0 ? static_cast<uint8_t>(forced) : static_cast<uint8_t>(removed ? 1 : 0);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(breadcrumb)

RUVO_STANDIN_EXPORT BreadcrumbModule* ruvo_breadcrumb_instantiate(void* const logger) {
    auto* impl = new BreadcrumbImpl{};
    impl->logger = logger;
    return TelemetryStandin::Instantiate<BreadcrumbModule>("ruvo_breadcrumb_instantiate", impl,
                                                           BreadcrumbApi{&ReportError, &Subscribe, &Unsubscribe});
}

RUVO_STANDIN_EXPORT void ruvo_breadcrumb_free(BreadcrumbModule* const instance) {
    TelemetryStandin::Free<BreadcrumbImpl>("ruvo_breadcrumb_free", instance);
}

RUVO_STANDIN_EXPORT void ruvo_breadcrumb_standin_set_unsubscribe_byte(const int32_t byte) { unsubscribeByte = byte; }

RUVO_STANDIN_EXPORT int32_t ruvo_breadcrumb_standin_error_count(const BreadcrumbModule* const instance) {
    return StandinCore::SelfOf<BreadcrumbImpl>(instance->state).errors.load();
}

// Sends a message to the subscribers without raising the error count, unlike ReportError.
RUVO_STANDIN_EXPORT void ruvo_breadcrumb_standin_announce(const BreadcrumbModule* const instance,
                                                          const char* const message) {
    Announce(StandinCore::SelfOf<BreadcrumbImpl>(instance->state), message);
}
