#include "Vesk/RUVO/AbTest/API/AbTest.hpp"

#include <any>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::AbTest {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

Native::NativeRuvo Native::NativeRuvo::Load() {
    NativeRuvo native;
    native.library = ModuleApiBase::Native::NativeLibrary::Load(AbTestDllImportName);
    native.Instantiate = native.library->Symbol<decltype(&::ruvo_ab_test_instantiate)>("ruvo_ab_test_instantiate");
    native.Free = native.library->Symbol<decltype(&::ruvo_ab_test_free)>("ruvo_ab_test_free");
    return native;
}

namespace API {

namespace {

constexpr const char* ModuleName = "AbTest";

void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

}  // namespace

AbTest::AbTest(Dependency logger, Dependency cuidProvider, Dependency time, Dependency rootDirProvider,
               Dependency fileSystem, Dependency tracking, Dependency jsonRpc, const Text& torvelServerUrl,
               DispatcherPtr callbackThreadDispatcher)
    : native_(Native::NativeRuvo::Load()),
      callbackThreadDispatcher_(callbackThreadDispatcher
                                    ? std::move(callbackThreadDispatcher)
                                    : std::make_shared<ModuleApiBase::Threading::DirectThreadDispatcher>()) {
    AbTestModule* const instance =
        native_.Instantiate(NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(time),
                            NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(tracking),
                            NativeInstanceOf(jsonRpc), CText(torvelServerUrl));
    SetNativeInstancePtr(Marshaling::ToAddress(instance), native_.library);
    const auto block = Marshaling::IntPtrExtensions::AsStruct<AbTestModule>(Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate(ModuleName);
    }
    nativeInstance_ = *block;
}

void AbTest::RegisterExperiment(const Text& experimentName) {
    ThrowIfDisposed(ModuleName);
    nativeInstance_.api.register_experiment(nativeInstance_.state, CText(experimentName));
}

std::int64_t AbTest::FetchAssignments(Data::AbTestFetchSuccessCallback successCallback,
                                      Data::AbTestFetchFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // The success action ignores whatever arguments it is given.
    NativeAllocationsManager::RegisterCallback(
        nativeAllocationsHandler, RuvoAbTestApiFetchAssignmentsSuccessCallbackId,
        [success = std::move(successCallback)](const std::vector<std::any>&) {
            if (!success) {
                throw ::Runtime::NullReferenceException("Object reference not set to an instance of an object.");
            }
            success();
        },
        dispatcher);
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoAbTestApiFetchAssignmentsFailureCallbackId,
                                               Boxed(std::move(failureCallback)), dispatcher);
    return nativeInstance_.api.fetch_assignments(nativeInstance_.state, &RuvoAbTestApiFetchAssignmentsSuccessCallback,
                                                 &RuvoAbTestApiFetchAssignmentsFailureCallback,
                                                 UserData(nativeAllocationsHandler));
}

bool AbTest::CancelFetchCallbacks(const std::int64_t callbackId) {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.cancel_fetch_callbacks(nativeInstance_.state, callbackId) != 0;
}

std::int64_t AbTest::SubscribeDataSync(Data::AbTestDataSyncCallback callback, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher) {
    ThrowIfDisposed(ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoAbTestApiSubscribeDataSyncCallbackId,
                                               Boxed(std::move(callback)), dispatcher);
    return nativeInstance_.api.subscribe_data_sync(nativeInstance_.state, &RuvoAbTestApiSubscribeDataSyncCallback,
                                                   UserData(nativeAllocationsHandler));
}

bool AbTest::UnsubscribeDataSync(const std::int64_t callbackId) {
    ThrowIfDisposed(ModuleName);
    return nativeInstance_.api.unsubscribe_data_sync(nativeInstance_.state, callbackId) != 0;
}

Data::AbTestExperimentData AbTest::GetExperimentData(const Text& experimentName) {
    ThrowIfDisposed(ModuleName);
    return Data::AbTestExperimentData::MarshalingReader::GetInstanceFromNative(
        nativeInstance_.api.get_experiment_data(nativeInstance_.state, CText(experimentName)));
}

Data::AbTestExperimentData AbTest::GetExperimentDataAndSetExposed(const Text& experimentName) {
    ThrowIfDisposed(ModuleName);
    return Data::AbTestExperimentData::MarshalingReader::GetInstanceFromNative(
        nativeInstance_.api.get_experiment_data_and_set_exposed(nativeInstance_.state, CText(experimentName)));
}

void AbTest::RuvoAbTestApiFetchAssignmentsSuccessCallback(void* const userData) noexcept {
    RunCallbackEntry("AbTest.RuvoAbTestApiFetchAssignmentsSuccessCallback", userData,
                     RuvoAbTestApiFetchAssignmentsSuccessCallbackId, [] { return std::vector<std::any>{}; });
}

void AbTest::RuvoAbTestApiFetchAssignmentsFailureCallback(const Marshaling_C_API_JsonRpcError* const error,
                                                          void* const userData) noexcept {
    RunCallbackEntry("AbTest.RuvoAbTestApiFetchAssignmentsFailureCallback", userData,
                     RuvoAbTestApiFetchAssignmentsFailureCallbackId, [&] {
                         return std::vector<std::any>{
                             std::any(JsonRpc::Data::JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(error)))};
                     });
}

void AbTest::RuvoAbTestApiSubscribeDataSyncCallback(const char* const* const experimentNames,
                                                    const std::uint64_t experimentNamesCount, void* const userData) noexcept {
    RunCallbackEntry("AbTest.RuvoAbTestApiSubscribeDataSyncCallback", userData, RuvoAbTestApiSubscribeDataSyncCallbackId, [&] {
        const std::int32_t count = Data::ExperimentNamesCount(experimentNamesCount);
        return std::vector<std::any>{
            std::any(Marshaling::IntPtrExtensions::AsStringArray(Marshaling::ToAddress(experimentNames), count))};
    });
}

void AbTest::ReleaseUnmanagedResources() { native_.Free(reinterpret_cast<AbTestModule*>(NativeInstancePtr())); }

}  // namespace API

}  // namespace Vesk::RUVO::AbTest
