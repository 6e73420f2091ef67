/*
 * Forwards deep-link calls to the native module's function table and carries the library's
 * callbacks back to C++ handlers. Outgoing calls take the block from Native(), turn texts into
 * borrowed C strings and, for parameter queries, write the execution data into a temporary native
 * buffer. Incoming calls land in the static noexcept functions at the end, which copy the C
 * arguments into records and hand them to Deliver with the user data and a callback id. A
 * registered handler receives two ids along with its data, and HandlerInvocationResult takes the
 * same two ids to report the outcome.
 */
#include "Vesk/RUVO/Deeplinks/API/Deeplinks.hpp"

#include <optional>
#include <tuple>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_deeplinks.h"

namespace Vesk::RUVO::Deeplinks::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;

namespace {

// The pointer is borrowed from the text, so it holds only while that text lives unchanged. A
// missing text becomes a null pointer, whereas an empty one becomes a non-null pointer to a
// terminator, which keeps the two cases distinct for the library.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

Text Copy(const char* text) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// The execution data written for one query; none for a null record (no allocator is made).
class QueryBuffer {
public:
    // The allocator is created in place inside the optional, and the record's address comes from
    // the same allocator, so the address must not be used after Dispose.
    explicit QueryBuffer(const ExecutionDataPtr& data) {
        if (data) {
            allocator_.emplace();
            address_ = data->MarshalingAllocMemory(*allocator_);
        }
    }
    // A null record made no allocator, so there is nothing to dispose.
    ~QueryBuffer() {
        if (allocator_) {
            allocator_->Dispose();
        }
    }
    // Not copyable: each copy would dispose the native memory in its own destructor while the
    // other still pointed at it.
    QueryBuffer(const QueryBuffer&) = delete;
    QueryBuffer& operator=(const QueryBuffer&) = delete;
    // The address is still 0 when the query has no record; otherwise it is that of the record
    // written in the constructor.
    const Marshaling_C_API_DeeplinksExecutionData* Data() const {
        return static_cast<const Marshaling_C_API_DeeplinksExecutionData*>(Marshaling::ToPointer(address_));
    }

private:
    std::optional<Marshaling::MultiLevelStructAllocator> allocator_;
    Marshaling::NativeAddress address_ = 0;
};

using TextGetter = decltype(DeeplinksApi::get_context_param);

// Shared by the three text queries, whose getters have the same signature and differ only in the
// table entry passed in. The buffer is a local, so it outlives the whole return expression: the
// getter runs, Copy makes an owned text, and only then does the destructor dispose the memory.
Text QueryText(const DeeplinksModule& native, const TextGetter getter, const ExecutionDataPtr& executionData,
               const Text& paramName) {
    const QueryBuffer buffer(executionData);
    // Copied before the buffer goes: the library may answer a pointer into it.
    return Copy(getter(native.state, buffer.Data(), CText(paramName)));
}

}  // namespace

Deeplinks::Deeplinks(Dependency logger, Dependency taskQueue, Dependency tracking, Dependency signInSourceProvider,
                     Dependency jsonRpc, Dependency urlProvider, Dependency cuidProvider, Dependency trackingIdProvider,
                     Dependency deviceInfo, Dependency sessionKeyProvider, Dependency appVersionNotifier, Dependency http,
                     Dependency timer, Dependency androidLifecycle, const Text& veskAppVersion,
                     DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The arguments are positional and must keep the order of the C signature given as the
    // template argument: fourteen module instances, then the app version, which is a null pointer
    // when no version is given.
    Instantiate<decltype(&::ruvo_deeplinks_instantiate_android)>(
        NativeInstanceOf(logger), NativeInstanceOf(taskQueue), NativeInstanceOf(tracking),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(urlProvider),
        NativeInstanceOf(cuidProvider), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(appVersionNotifier), NativeInstanceOf(http),
        NativeInstanceOf(timer), NativeInstanceOf(androidLifecycle), CText(veskAppVersion));
}

// The callback id given here must be the one RuvoDeeplinksApiRegisterHandlerHandler passes to
// Deliver, since that id ties the boxed handler to the static function. The boxed type matters
// too: the tuple built there has to match the parameters of DeeplinksHandler. The returned number
// is the handle for UnregisterHandler.
std::int64_t Deeplinks::RegisterHandler(const Text& name, Data::DeeplinksHandler handler, HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher) {
    // The lambda holds name by reference, so the native registration has to run before this method
    // returns.
    return CallWithCallback(nativeAllocationsHandler, RuvoDeeplinksApiRegisterHandlerHandlerId, Boxed(std::move(handler)),
                            std::move(callbackThreadDispatcher), [&name](const Block& native, void* const userData) {
                                return native.api.register_handler(native.state, CText(name),
                                                                   &RuvoDeeplinksApiRegisterHandlerHandler, userData);
                            });
}

void Deeplinks::UnregisterHandler(const std::int64_t handle) {
    const auto native = Native();
    native.api.unregister_handler(native.state, handle);
}

// Answers one handler invocation. Both ids must be the ones the handler was called with, in the
// same order; swapping them would still compile because both are 64-bit integers. The outcome
// travels as its number, for example 2 for a transient error, and a missing message as a null
// pointer.
void Deeplinks::HandlerInvocationResult(const std::int64_t invocationResultCallbackId, const std::int64_t callbackId,
                                        const Data::DeeplinksExecutionStepOutcome outcome, const std::int32_t errorCode,
                                        const Text& errorMessage) {
    const auto native = Native();
    native.api.handler_invocation_result(native.state, invocationResultCallbackId, callbackId,
                                         static_cast<std::int32_t>(outcome), errorCode, CText(errorMessage));
}

std::int64_t Deeplinks::SubscribeListener(Data::DeeplinksDeeplinkResolutionStartedCallback started,
                                          Data::DeeplinksStepExecutingCallback executing,
                                          Data::DeeplinksStepCompletedCallback completed,
                                          Data::DeeplinksDeeplinkResolutionFinishedCallback finished,
                                          HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // One subscription carries four callbacks behind a single user data pointer, so the id is what
    // tells them apart. Each id in this list must pair with the static function that delivers
    // under it, and each boxed type with the values that function builds.
    return CallWithCallbacks(
        nativeAllocationsHandler, std::move(callbackThreadDispatcher),
        {{RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallbackId, Boxed(std::move(started))},
         {RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallbackId, Boxed(std::move(executing))},
         {RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallbackId, Boxed(std::move(completed))},
         {RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallbackId, Boxed(std::move(finished))}},
        [](const Block& native, void* const userData) {
            // The function pointers are positional: started, executing, completed, finished, then
            // the shared user data.
            return native.api.subscribe_listener(native.state,
                                                 &RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback,
                                                 &RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback,
                                                 &RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback,
                                                 &RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback,
                                                 userData);
        });
}

void Deeplinks::UnsubscribeListener(const std::int64_t listenerHandle) {
    const auto native = Native();
    native.api.unsubscribe_listener(native.state, listenerHandle);
}

// The answer is an owned copy, so it stays valid after the native buffer has gone.
Text Deeplinks::GetConfigurationParamString(const ExecutionDataPtr& executionData, const Text& paramName) {
    const auto native = Native();
    return QueryText(native.block, native.api.get_configuration_param_string, executionData, paramName);
}

// The library writes straight into the caller's variable, and the return value says whether its
// answer was nonzero. Callers should look at the result before using value, as nothing here resets
// it on a miss.
bool Deeplinks::GetConfigurationParamInt(const ExecutionDataPtr& executionData, const Text& paramName, std::int64_t& value) {
    const auto native = Native();
    const QueryBuffer buffer(executionData);
    return native.api.get_configuration_param_int(native.state, buffer.Data(), CText(paramName), &value) != 0;
}

// Works as the integer query does, with the library writing a double in place.
bool Deeplinks::GetConfigurationParamDouble(const ExecutionDataPtr& executionData, const Text& paramName, double& value) {
    const auto native = Native();
    const QueryBuffer buffer(executionData);
    return native.api.get_configuration_param_double(native.state, buffer.Data(), CText(paramName), &value) != 0;
}

bool Deeplinks::GetConfigurationParamBool(const ExecutionDataPtr& executionData, const Text& paramName, bool& value) {
    const auto native = Native();
    // The library writes a byte, not a C++ bool, so a separate byte stands in for value. It starts
    // from the caller's value: if the library leaves it alone, true goes in as 1 and comes back as
    // true.
    std::uint8_t byte = value ? 1 : 0;
    bool found = false;
    {
        // The inner scope ends the buffer's life before value is written; found and byte are plain
        // locals and survive it.
        const QueryBuffer buffer(executionData);
        found = native.api.get_configuration_param_bool(native.state, buffer.Data(), CText(paramName), &byte) != 0;
    }
    // Any nonzero byte counts as true, so a 2 never ends up as the representation of a bool.
    value = byte != 0;
    return found;
}

Text Deeplinks::GetContextParam(const ExecutionDataPtr& executionData, const Text& paramName) {
    const auto native = Native();
    return QueryText(native.block, native.api.get_context_param, executionData, paramName);
}

Text Deeplinks::GetServerContextParam(const ExecutionDataPtr& executionData, const Text& paramName) {
    const auto native = Native();
    return QueryText(native.block, native.api.get_server_context_param, executionData, paramName);
}

void Deeplinks::EnableDeeplinksProcessing() {
    const auto native = Native();
    native.api.enable_deeplinks_processing(native.state);
}

// Called by the library with the user data last, unlike the listener callbacks, which take it
// first. A null pointer from the library becomes a null record, so a handler must be ready for
// one. Being noexcept, the function lets no C++ exception unwind into the C caller.
void Deeplinks::RuvoDeeplinksApiRegisterHandlerHandler(const Marshaling_C_API_DeeplinksExecutionData* const executionData,
                                                       const std::int64_t invocationResultCallbackId,
                                                       const std::int64_t callbackId, void* const userData) noexcept {
    // The lambda captures the arguments by reference, so Deliver must run it before this function
    // returns. The tuple order is the handler's parameter order: data, invocation result id,
    // callback id.
    Deliver("Deeplinks.RuvoDeeplinksApiRegisterHandlerHandler", userData, RuvoDeeplinksApiRegisterHandlerHandlerId, [&] {
        return std::tuple{Data::DeeplinksExecutionData::MarshalingReader::GetInstance(Marshaling::ToAddress(executionData)),
                          invocationResultCallbackId, callbackId};
    });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback(void* const userData,
                                                                                  const char* const deeplink) noexcept {
    // An owned copy is taken first, so what is delivered does not depend on the library's
    // characters.
    const Text link = Copy(deeplink);
    Deliver("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback", userData,
            RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallbackId, [&] { return link; });
}

// The info struct arrives by value, but its name is still a pointer to the library's text; the
// reader turns it into an owned text.
void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback(
    void* const userData, const Marshaling_C_API_DeeplinksExecutionStepInfo info) noexcept {
    Deliver("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback", userData,
            RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallbackId,
            [&] { return Data::DeeplinksExecutionStepInfo::MarshalingReader::GetInstanceFromNative(info); });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback(
    void* const userData, const Marshaling_C_API_DeeplinksExecutionStepInfo info,
    const Marshaling_C_API_DeeplinksExecutionStepResult result) noexcept {
    Deliver("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback", userData,
            RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallbackId, [&] {
                // Two arguments go to the callback, so they are packed as a tuple in its order,
                // info before result.
                return std::tuple{Data::DeeplinksExecutionStepInfo::MarshalingReader::GetInstanceFromNative(info),
                                  Data::DeeplinksExecutionStepResult::MarshalingReader::GetInstanceFromNative(result)};
            });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback(void* const userData,
                                                                                   const char* const deeplink,
                                                                                   const std::int32_t outcome) noexcept {
    const Text link = Copy(deeplink);
    // The outcome number is cast without a range check, so a number outside the enumerators
    // reaches the callback unchanged.
    Deliver("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback", userData,
            RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallbackId,
            [&] { return std::tuple{link, static_cast<Data::DeeplinksDeeplinkResolutionOutcome>(outcome)}; });
}

}  // namespace Vesk::RUVO::Deeplinks::API
