#include "Vesk/RUVO/Deeplinks/API/Deeplinks.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Deeplinks {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(DeeplinksDllImportName);
    native.Instantiate =
        native.library->Symbol<decltype(&::ruvo_deeplinks_instantiate_android)>("ruvo_deeplinks_instantiate_android");
    native.Free = native.library->Symbol<decltype(&::ruvo_deeplinks_free)>("ruvo_deeplinks_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "Deeplinks";

void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

Text Copy(const char* text) { return Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(text)); }

// The execution data written for one query; none for a null record (no allocator is made).
class QueryBuffer {
public:
    explicit QueryBuffer(const ExecutionDataPtr& data) {
        if (data) {
            allocator_.emplace();
            address_ = data->MarshalingAllocMemory(*allocator_);
        }
    }
    ~QueryBuffer() {
        if (allocator_) {
            allocator_->Dispose();
        }
    }
    QueryBuffer(const QueryBuffer&) = delete;
    QueryBuffer& operator=(const QueryBuffer&) = delete;
    const Marshaling_C_API_DeeplinksExecutionData* Data() const {
        return static_cast<const Marshaling_C_API_DeeplinksExecutionData*>(Marshaling::ToPointer(address_));
    }

private:
    std::optional<Marshaling::MultiLevelStructAllocator> allocator_;
    Marshaling::NativeAddress address_ = 0;
};

}  // namespace

Deeplinks::Deeplinks(Dependency logger, Dependency taskQueue, Dependency tracking, Dependency signInSourceProvider,
                     Dependency jsonRpc, Dependency urlProvider, Dependency cuidProvider, Dependency trackingIdProvider,
                     Dependency deviceInfo, Dependency sessionKeyProvider, Dependency appVersionNotifier, Dependency http,
                     Dependency timer, Dependency androidLifecycle, const Text& veskAppVersion,
                     DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    DeeplinksModule* const instance = native_.Instantiate(
        NativeInstanceOf(logger), NativeInstanceOf(taskQueue), NativeInstanceOf(tracking),
        NativeInstanceOf(signInSourceProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(urlProvider),
        NativeInstanceOf(cuidProvider), NativeInstanceOf(trackingIdProvider), NativeInstanceOf(deviceInfo),
        NativeInstanceOf(sessionKeyProvider), NativeInstanceOf(appVersionNotifier), NativeInstanceOf(http),
        NativeInstanceOf(timer), NativeInstanceOf(androidLifecycle), CText(veskAppVersion));
    const auto block = Marshaling::IntPtrExtensions::AsStruct<DeeplinksModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    nativeInstance_ = *block;
}

std::int64_t Deeplinks::RegisterHandler(const Text& name, Data::DeeplinksHandler handler, HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoDeeplinksApiRegisterHandlerHandlerId,
                                               Boxed(std::move(handler)), dispatcher);
    return nativeInstance_.api.register_handler(nativeInstance_.state, CText(name), &RuvoDeeplinksApiRegisterHandlerHandler,
                                                UserData(nativeAllocationsHandler));
}

void Deeplinks::UnregisterHandler(const std::int64_t handle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unregister_handler(nativeInstance_.state, handle);
}

void Deeplinks::HandlerInvocationResult(const std::int64_t invocationResultCallbackId, const std::int64_t callbackId,
                                        const Data::DeeplinksExecutionStepOutcome outcome, const std::int32_t errorCode,
                                        const Text& errorMessage) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.handler_invocation_result(nativeInstance_.state, invocationResultCallbackId, callbackId,
                                                  static_cast<std::int32_t>(outcome), errorCode, CText(errorMessage));
}

std::int64_t Deeplinks::SubscribeListener(Data::DeeplinksDeeplinkResolutionStartedCallback started,
                                          Data::DeeplinksStepExecutingCallback executing,
                                          Data::DeeplinksStepCompletedCallback completed,
                                          Data::DeeplinksDeeplinkResolutionFinishedCallback finished,
                                          HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallbackId,
                                               Boxed(std::move(started)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallbackId,
                                               Boxed(std::move(executing)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallbackId,
                                               Boxed(std::move(completed)), dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler,
                                               RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallbackId,
                                               Boxed(std::move(finished)), dispatcher);
    return nativeInstance_.api.subscribe_listener(
        nativeInstance_.state, &RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback,
        &RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback,
        &RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback,
        &RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback, UserData(nativeAllocationsHandler));
}

void Deeplinks::UnsubscribeListener(const std::int64_t listenerHandle) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.unsubscribe_listener(nativeInstance_.state, listenerHandle);
}

Text Deeplinks::GetText(const TextGetter getter, const ExecutionDataPtr& executionData, const Text& paramName) {
    ThrowIfDisposed(ModuleName);
    const QueryBuffer buffer(executionData);
    // Copied before the buffer goes: the library may answer a pointer into it.
    return Copy(getter(nativeInstance_.state, buffer.Data(), CText(paramName)));
}

Text Deeplinks::GetConfigurationParamString(const ExecutionDataPtr& executionData, const Text& paramName) {
    return GetText(nativeInstance_.api.get_configuration_param_string, executionData, paramName);
}

bool Deeplinks::GetConfigurationParamInt(const ExecutionDataPtr& executionData, const Text& paramName, std::int64_t& value) {
    ThrowIfDisposed(ModuleName);
    const QueryBuffer buffer(executionData);
    return nativeInstance_.api.get_configuration_param_int(nativeInstance_.state, buffer.Data(), CText(paramName), &value) != 0;
}

bool Deeplinks::GetConfigurationParamDouble(const ExecutionDataPtr& executionData, const Text& paramName, double& value) {
    ThrowIfDisposed(ModuleName);
    const QueryBuffer buffer(executionData);
    return nativeInstance_.api.get_configuration_param_double(nativeInstance_.state, buffer.Data(), CText(paramName), &value) != 0;
}

bool Deeplinks::GetConfigurationParamBool(const ExecutionDataPtr& executionData, const Text& paramName, bool& value) {
    ThrowIfDisposed(ModuleName);
    std::uint8_t byte = value ? 1 : 0;
    bool found = false;
    {
        const QueryBuffer buffer(executionData);
        found = nativeInstance_.api.get_configuration_param_bool(nativeInstance_.state, buffer.Data(), CText(paramName), &byte) != 0;
    }
    value = byte != 0;
    return found;
}

Text Deeplinks::GetContextParam(const ExecutionDataPtr& executionData, const Text& paramName) {
    return GetText(nativeInstance_.api.get_context_param, executionData, paramName);
}

Text Deeplinks::GetServerContextParam(const ExecutionDataPtr& executionData, const Text& paramName) {
    return GetText(nativeInstance_.api.get_server_context_param, executionData, paramName);
}

void Deeplinks::EnableDeeplinksProcessing() {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.enable_deeplinks_processing(nativeInstance_.state);
}

void Deeplinks::RuvoDeeplinksApiRegisterHandlerHandler(const Marshaling_C_API_DeeplinksExecutionData* const executionData,
                                                       const std::int64_t invocationResultCallbackId,
                                                       const std::int64_t callbackId, void* const userData) noexcept {
    RunCallbackEntry("Deeplinks.RuvoDeeplinksApiRegisterHandlerHandler", userData, RuvoDeeplinksApiRegisterHandlerHandlerId, [&] {
        return std::vector<std::any>{
            std::any(Data::DeeplinksExecutionData::MarshalingReader::GetInstance(Marshaling::ToAddress(executionData))),
            std::any(invocationResultCallbackId), std::any(callbackId)};
    });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback(void* const userData,
                                                                                  const char* const deeplink) noexcept {
    const Text link = Copy(deeplink);
    RunCallbackEntry("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback", userData,
                     RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallbackId,
                     [&] { return std::vector<std::any>{std::any(link)}; });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback(
    void* const userData, const Marshaling_C_API_DeeplinksExecutionStepInfo info) noexcept {
    RunCallbackEntry("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback", userData,
                     RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallbackId, [&] {
                         return std::vector<std::any>{std::any(Data::DeeplinksExecutionStepInfo::MarshalingReader::GetInstanceFromNative(info))};
                     });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback(
    void* const userData, const Marshaling_C_API_DeeplinksExecutionStepInfo info,
    const Marshaling_C_API_DeeplinksExecutionStepResult result) noexcept {
    RunCallbackEntry("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback", userData,
                     RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(Data::DeeplinksExecutionStepInfo::MarshalingReader::GetInstanceFromNative(info)),
                             std::any(Data::DeeplinksExecutionStepResult::MarshalingReader::GetInstanceFromNative(result))};
                     });
}

void Deeplinks::RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback(void* const userData,
                                                                                   const char* const deeplink,
                                                                                   const std::int32_t outcome) noexcept {
    const Text link = Copy(deeplink);
    RunCallbackEntry("Deeplinks.RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback", userData,
                     RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(link), std::any(static_cast<Data::DeeplinksDeeplinkResolutionOutcome>(outcome))};
                     });
}

void Deeplinks::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<DeeplinksModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::Deeplinks
