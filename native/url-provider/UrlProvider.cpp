// libruvo-url-provider stand-in: "<base>/jsonrpc", "<base>/track" and "<base>/dm", with
// "?session_key=<key>" read from the session-key provider's block when one was given.
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "StandinCore/Block.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "ruvo_session_key_provider.h"
#include "ruvo_url_provider.h"

namespace {

struct UrlProviderImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    void* logger = nullptr;
    // Borrowed, and called again for each endpoint that carries a session key, so the provider
    // must outlive this instance.
    SessionKeyProviderModule* sessionKeyProvider = nullptr;
    std::string jsonRpc;
    std::string tracking;
    std::string directMessage;
};

// The knobs below sit at namespace scope and so apply to all instances at once. This mutex guards
// fixedText alone, since a string cannot be read while another thread assigns it; the two numeric
// knobs are atomic instead.
std::mutex knobsMutex;
std::optional<std::string> fixedText;
// Added to the size reported when the caller passes a buffer; the bytes copied are not affected.
// The int32 is widened with its sign before it becomes unsigned, so a needed size of 8 with a
// drift of -1 is reported as 7.
std::atomic<std::int32_t> secondCallDrift{0};
std::atomic<bool> reportZero{false};

// The key belongs to the provider, so its text is copied before the key is handed back through
// free_session_key, which is called for a null key too. With no provider or a null key the result
// is empty, and the endpoint then ends in "?session_key=".
std::string SessionKeyOf(const UrlProviderImpl& self) {
    if (self.sessionKeyProvider == nullptr) {
        return {};
    }
    SessionKeyProviderModule& provider = *self.sessionKeyProvider;
    char* const key = provider.api.get(provider.state);
    std::string text = key != nullptr ? key : "";
    provider.api.free_session_key(provider.state, key);
    return text;
}

// Serves both halves of a size-then-fill exchange: a null buffer only asks for the size, and a
// second call passes a buffer of that size. For "a/track" the size is 8, seven characters and the
// terminator; a buffer of 7 is left untouched and 8 is still reported.
void Answer(const std::string& computed, char* const buffer, const uint64_t length, uint64_t* const required) {
    std::string text = computed;
    {
        // The lock covers only the copy, so a knob set on another thread changes either the whole
        // text or none of it.
        const std::lock_guard lock(knobsMutex);
        if (fixedText) {
            text = *fixedText;
        }
    }
    // With nowhere to report the size, nothing is written, not even into a buffer that is large
    // enough.
    if (required == nullptr) {
        return;
    }
    // Returns ahead of the copy, so the buffer stays as the caller left it.
    if (reportZero) {
        *required = 0;
        return;
    }
    const uint64_t needed = text.size() + 1;
    // The text is copied whole or not at all; a short buffer never receives a truncated endpoint.
    if (buffer != nullptr && length >= needed) {
        std::memcpy(buffer, text.c_str(), needed);
    }
    *required = buffer != nullptr ? needed + static_cast<uint64_t>(static_cast<int64_t>(secondCallDrift.load())) : needed;
}

// The base is joined as given, with no check for a slash: "a" gives "a/jsonrpc" and "a/" gives
// "a//jsonrpc".
void JsonRpcEndpoint(UrlProviderState state, char* buffer, uint64_t length, uint64_t* required) {
    Answer(StandinCore::SelfOf<UrlProviderImpl>(state).jsonRpc + "/jsonrpc", buffer, length, required);
}

// The provider is asked on every call, so the sizing call and the filling call each fetch the key.
// If a longer key appears in between, the buffer sized by the first call is too small and stays
// unfilled.
void JsonRpcEndpointWithSessionKey(UrlProviderState state, char* buffer, uint64_t length, uint64_t* required) {
    const auto& self = StandinCore::SelfOf<UrlProviderImpl>(state);
    Answer(self.jsonRpc + "/jsonrpc?session_key=" + SessionKeyOf(self), buffer, length, required);
}

void TrackingEndpoint(UrlProviderState state, char* buffer, uint64_t length, uint64_t* required) {
    Answer(StandinCore::SelfOf<UrlProviderImpl>(state).tracking + "/track", buffer, length, required);
}

void DirectMessageEndpointWithSessionKey(UrlProviderState state, char* buffer, uint64_t length, uint64_t* required) {
    const auto& self = StandinCore::SelfOf<UrlProviderImpl>(state);
    Answer(self.directMessage + "/dm?session_key=" + SessionKeyOf(self), buffer, length, required);
}

}  // namespace

RUVO_STANDIN_DEFINE_CONTROL(url_provider)

RUVO_STANDIN_EXPORT UrlProviderModule* ruvo_url_provider_instantiate(void* const logger, void* const sessionKeyProvider,
                                                                     const char* const jsonRpcEndpoint,
                                                                     const char* const trackingEndpoint,
                                                                     const char* const directMessageEndpoint) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_url_provider_instantiate failed");
        return nullptr;
    }
    auto* impl = new UrlProviderImpl();
    impl->dependencies = StandinCore::Dependencies{logger, sessionKeyProvider};
    impl->logger = logger;
    // The cast is unchecked: a non-null argument must point to a SessionKeyProviderModule block.
    impl->sessionKeyProvider = static_cast<SessionKeyProviderModule*>(sessionKeyProvider);
    // The texts live only for the call: copied here.
    impl->jsonRpc = jsonRpcEndpoint != nullptr ? jsonRpcEndpoint : "";
    // A null base becomes empty text, which leaves the endpoint as just "/track".
    impl->tracking = trackingEndpoint != nullptr ? trackingEndpoint : "";
    impl->directMessage = directMessageEndpoint != nullptr ? directMessageEndpoint : "";
    UrlProviderModule* block = StandinCore::MakeBlock<UrlProviderModule>(
        impl, UrlProviderApi{&JsonRpcEndpoint, &JsonRpcEndpointWithSessionKey, &TrackingEndpoint,
                             &DirectMessageEndpointWithSessionKey});
    // impl has no owner until a block exists, so it is deleted here.
    if (block == nullptr) {
        delete impl;
        return nullptr;
    }
    control.Report("ruvo_url_provider_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_url_provider_free(UrlProviderModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    auto& control = StandinCore::LibraryControl();
    StandinCore::FreeBlock<UrlProviderImpl>(instance);
    control.CountFree();
    control.Report("ruvo_url_provider_free");
}

RUVO_STANDIN_EXPORT void* ruvo_url_provider_standin_logger(const UrlProviderModule* const instance) {
    return StandinCore::SelfOf<UrlProviderImpl>(instance->state).logger;
}

RUVO_STANDIN_EXPORT void* ruvo_url_provider_standin_session_key_provider(const UrlProviderModule* const instance) {
    return StandinCore::SelfOf<UrlProviderImpl>(instance->state).sessionKeyProvider;
}

// The text is copied, so the caller may release it afterwards. Null restores the computed
// endpoints, while an empty string counts as a fixed text and is reported with size 1.
RUVO_STANDIN_EXPORT void ruvo_url_provider_standin_set_fixed_text(const char* const text) {
    const std::lock_guard lock(knobsMutex);
    fixedText = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

RUVO_STANDIN_EXPORT void ruvo_url_provider_standin_set_second_call_drift(const int32_t bytes) { secondCallDrift = bytes; }

RUVO_STANDIN_EXPORT void ruvo_url_provider_standin_set_report_zero(const int32_t on) { reportZero = on != 0; }

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(url_provider, UrlProviderModule, UrlProviderImpl)
