/*
 * Declares the deeplinks interface, the constants that tie it to its native library, and the class
 * that joins both through the NativeModule base. Control runs in two directions: callers use the
 * virtual methods, while the library calls the static functions, which reach C++ objects only
 * through userData. A step handler receives two ids along with the execution data, and
 * HandlerInvocationResult takes the same pair to answer that step. Registrations and subscriptions
 * return a 64-bit handle that the matching removal call needs.
 */
#pragma once
// The module over libruvo-deeplinks: step handlers registered by name and answered with an
// invocation result, a resolution listener, and typed getters that hand the whole execution
// data back to the library (a fresh copy per query, freed when the query returns).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Vesk/RUVO/Deeplinks/Data/DeeplinksData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

// Declared in the global namespace because it is a C type; an incomplete type is enough for the
// alias in the descriptor, so users of this header do not need the table's layout.
struct DeeplinksModule;

namespace Vesk::RUVO::Deeplinks::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Data::ExecutionDataPtr;
using Data::Text;

// Virtual inheritance lets a class that also reaches IRuvoModule virtually through another base
// share a single copy of it.
class IDeeplinks : public virtual ModuleApiBase::IRuvoModule {
public:
    // The allocations handler is a reference to the caller's pointer, so the call can set it. The
    // dispatcher may be left out. Default arguments follow the static type of the object, so the
    // value here and the one in the class must stay equal.
    virtual std::int64_t RegisterHandler(const Text& name, Data::DeeplinksHandler handler, HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Takes the value returned by RegisterHandler; a listener handle comes from a different call
    // and belongs to UnsubscribeListener.
    virtual void UnregisterHandler(std::int64_t handle) = 0;
    // Answers one invocation of a registered handler. The answer is a separate call and not the
    // handler's return value on the native side, so it can come after the handler has returned.
    // Both ids have to be kept until then and passed in this order; they have the same type, so a
    // swap would compile.
    virtual void HandlerInvocationResult(std::int64_t invocationResultCallbackId, std::int64_t callbackId,
                                         Data::DeeplinksExecutionStepOutcome outcome, std::int32_t errorCode,
                                         const Text& errorMessage) = 0;
    // The four callbacks form one subscription: they share one allocations handler, one dispatcher
    // and one returned handle, and cannot be removed singly.
    virtual std::int64_t SubscribeListener(Data::DeeplinksDeeplinkResolutionStartedCallback started,
                                           Data::DeeplinksStepExecutingCallback executing,
                                           Data::DeeplinksStepCompletedCallback completed,
                                           Data::DeeplinksDeeplinkResolutionFinishedCallback finished,
                                           HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeListener(std::int64_t listenerHandle) = 0;
    // The text is the return value itself, with no separate success flag as in the number and bool
    // getters.
    virtual Text GetConfigurationParamString(const ExecutionDataPtr& executionData, const Text& paramName) = 0;
    // The return value and the output are separate, so a parameter that is really 0 need not look
    // like a failed query.
    virtual bool GetConfigurationParamInt(const ExecutionDataPtr& executionData, const Text& paramName, std::int64_t& value) = 0;
    virtual bool GetConfigurationParamDouble(const ExecutionDataPtr& executionData, const Text& paramName, double& value) = 0;
    // Two bools with different meanings: the return value reports on the query, and the
    // parameter's own value arrives in value. Testing only the result would treat a parameter set
    // to false as true.
    virtual bool GetConfigurationParamBool(const ExecutionDataPtr& executionData, const Text& paramName, bool& value) = 0;
    // Context and server context are queried by separate methods, so the same name may give
    // different texts in each.
    virtual Text GetContextParam(const ExecutionDataPtr& executionData, const Text& paramName) = 0;
    virtual Text GetServerContextParam(const ExecutionDataPtr& executionData, const Text& paramName) = 0;
    virtual void EnableDeeplinksProcessing() = 0;
};

// Holds only types and compile-time constants, which NativeModule receives as its template
// argument; no object of it is needed.
struct DeeplinksDescriptor {
    using Block = ::DeeplinksModule;
    static constexpr std::string_view ModuleName = "Deeplinks";
    static constexpr const char* LibraryName = "libruvo-deeplinks";
    // The export name is looked up as text, so the compiler cannot check it against the C header.
    static constexpr const char* InstantiateSymbol = "ruvo_deeplinks_instantiate_android";
    static constexpr const char* FreeSymbol = "ruvo_deeplinks_free";
    // The fourteen entries stand in the order of the constructor's module parameters, from logger
    // to androidLifecycle. A new dependency has to be placed at the same position in both. The app
    // version is plain text and so is absent here.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,
        ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::Tracking,
        ModuleApiBase::ModuleType::SignInSourceProvider,
        ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::TrackingIdProvider,
        ModuleApiBase::ModuleType::DeviceInfo,
        ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::AppVersionNotifier,
        ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::Timer,
        ModuleApiBase::ModuleType::AndroidLifecycle};
};

// Module parameters of the constructor share the type Dependency, so the compiler will not notice
// two swapped arguments.
class Deeplinks : public ModuleApiBase::Bindings::NativeModule<DeeplinksDescriptor>, public IDeeplinks {
public:
    using Descriptor = DeeplinksDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Ids 0 to 4 belong to one static callback each and must stay distinct, since an id tells
    // which kind of listener is meant. Note that 0 is a real id here, not a mark for none.
    static constexpr std::int32_t RuvoDeeplinksApiRegisterHandlerHandlerId = 0;
    static constexpr std::int32_t RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallbackId = 1;
    static constexpr std::int32_t RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallbackId = 2;
    static constexpr std::int32_t RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallbackId = 3;
    static constexpr std::int32_t RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallbackId = 4;

    // No instance throws "Unable to instantiate Deeplinks Module.".
    Deeplinks(Dependency logger, Dependency taskQueue, Dependency tracking, Dependency signInSourceProvider, Dependency jsonRpc,
              Dependency urlProvider, Dependency cuidProvider, Dependency trackingIdProvider, Dependency deviceInfo,
              Dependency sessionKeyProvider, Dependency appVersionNotifier, Dependency http, Dependency timer,
              Dependency androidLifecycle, const Text& veskAppVersion, DispatcherPtr callbackThreadDispatcher = nullptr);

    // The repeated default makes the short form available on a Deeplinks object as well as through
    // the interface.
    std::int64_t RegisterHandler(const Text& name, Data::DeeplinksHandler handler, HandlerPtr& nativeAllocationsHandler,
                                 DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnregisterHandler(std::int64_t handle) override;
    void HandlerInvocationResult(std::int64_t invocationResultCallbackId, std::int64_t callbackId,
                                 Data::DeeplinksExecutionStepOutcome outcome, std::int32_t errorCode,
                                 const Text& errorMessage) override;
    std::int64_t SubscribeListener(Data::DeeplinksDeeplinkResolutionStartedCallback started,
                                   Data::DeeplinksStepExecutingCallback executing,
                                   Data::DeeplinksStepCompletedCallback completed,
                                   Data::DeeplinksDeeplinkResolutionFinishedCallback finished,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeListener(std::int64_t listenerHandle) override;
    Text GetConfigurationParamString(const ExecutionDataPtr& executionData, const Text& paramName) override;
    bool GetConfigurationParamInt(const ExecutionDataPtr& executionData, const Text& paramName, std::int64_t& value) override;
    bool GetConfigurationParamDouble(const ExecutionDataPtr& executionData, const Text& paramName, double& value) override;
    bool GetConfigurationParamBool(const ExecutionDataPtr& executionData, const Text& paramName, bool& value) override;
    Text GetContextParam(const ExecutionDataPtr& executionData, const Text& paramName) override;
    Text GetServerContextParam(const ExecutionDataPtr& executionData, const Text& paramName) override;
    void EnableDeeplinksProcessing() override;

    // Static, because a C function pointer carries no object. Parameter order follows the C
    // signature: userData comes last here but first in the listener callbacks below. An exception
    // leaving any of these noexcept functions would end the process.
    static void RuvoDeeplinksApiRegisterHandlerHandler(const Marshaling_C_API_DeeplinksExecutionData* executionData,
                                                       std::int64_t invocationResultCallbackId, std::int64_t callbackId,
                                                       void* userData) noexcept;
    // The text is a borrowed C pointer, so whatever is needed after the call has to be copied
    // during it.
    static void RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionStartedCallback(void* userData, const char* deeplink) noexcept;
    static void RuvoDeeplinksApiSubscribeListenerDeeplinkStepExecutingCallback(
        void* userData, Marshaling_C_API_DeeplinksExecutionStepInfo info) noexcept;
    // Both structs arrive by value, but that copies only their fields; memory that a pointer field
    // refers to is not duplicated.
    static void RuvoDeeplinksApiSubscribeListenerDeeplinkStepCompletedCallback(
        void* userData, Marshaling_C_API_DeeplinksExecutionStepInfo info,
        Marshaling_C_API_DeeplinksExecutionStepResult result) noexcept;
    // The outcome arrives as a raw 32-bit integer, so the compiler does not limit it to the values
    // of an enum.
    static void RuvoDeeplinksApiSubscribeListenerDeeplinkResolutionFinishedCallback(void* userData, const char* deeplink,
                                                                                   std::int32_t outcome) noexcept;
};

}  // namespace Vesk::RUVO::Deeplinks::API
