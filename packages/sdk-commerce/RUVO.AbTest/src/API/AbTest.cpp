/*
 * Forwards each operation to the function table of the native block and converts what comes back.
 * Callbacks are boxed and registered on a handler before the library is called, and the handler
 * travels along as user data. When the library calls one of the static functions, Deliver gets
 * that user data, the callback's id and a lambda that builds the arguments. The same id must
 * therefore appear at registration and delivery.
 */
#include "Vesk/RUVO/AbTest/API/AbTest.hpp"

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_ab_test.h"

namespace Vesk::RUVO::AbTest::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// The pointer borrows from the text and is valid only while that text exists unchanged. Absent
// text gives null, while empty text gives a non-null pointer to a terminator, so the library can
// tell them apart.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

}  // namespace

AbTest::AbTest(Dependency logger, Dependency cuidProvider, Dependency time, Dependency rootDirProvider,
               Dependency fileSystem, Dependency tracking, Dependency jsonRpc, const Text& torvelServerUrl,
               DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The seven instance pointers are interchangeable to the compiler, so their order must be kept
    // by hand. The URL comes last and is lent from the caller's string.
    Instantiate<decltype(&::ruvo_ab_test_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(cuidProvider), NativeInstanceOf(time),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(fileSystem), NativeInstanceOf(tracking),
        NativeInstanceOf(jsonRpc), CText(torvelServerUrl));
}

void AbTest::RegisterExperiment(const Text& experimentName) {
    // The local keeps the value from Native() until the export has returned, and the table and the
    // state are both taken from that one value.
    const auto native = Native();
    native.api.register_experiment(native.state, CText(experimentName));
}

// The success action ignores whatever arguments it is given.
std::int64_t AbTest::FetchAssignments(Data::AbTestFetchSuccessCallback successCallback,
                                      Data::AbTestFetchFailureCallback failureCallback, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    // Comes first so that, should it throw, the caller's handler is still the old one and nothing
    // has been registered.
    const auto native = Native();
    // One handler holds both callbacks, so a single user data pointer serves both C functions and
    // the id tells them apart.
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    // The dispatcher is copied here and moved only in the second registration. Moving it here
    // would leave the failure callback with an empty dispatcher.
    RegisterCallback(nativeAllocationsHandler, RuvoAbTestApiFetchAssignmentsSuccessCallbackId,
                     Boxed(std::move(successCallback)), callbackThreadDispatcher);
    RegisterCallback(nativeAllocationsHandler, RuvoAbTestApiFetchAssignmentsFailureCallbackId,
                     Boxed(std::move(failureCallback)), std::move(callbackThreadDispatcher));
    // Called last, because the library may report before this call returns and both callbacks must
    // be findable by then.
    return native.api.fetch_assignments(native.state, &RuvoAbTestApiFetchAssignmentsSuccessCallback,
                                        &RuvoAbTestApiFetchAssignmentsFailureCallback, UserData(nativeAllocationsHandler));
}

bool AbTest::CancelFetchCallbacks(const std::int64_t callbackId) {
    const auto native = Native();
    // The C result is a number; any non-zero value counts as true.
    return native.api.cancel_fetch_callbacks(native.state, callbackId) != 0;
}

std::int64_t AbTest::SubscribeDataSync(Data::AbTestDataSyncCallback callback, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher) {
    // With just one callback, CallWithCallback can do the registering that FetchAssignments writes
    // out for its two. The lambda's result is the subscription id.
    return CallWithCallback(nativeAllocationsHandler, RuvoAbTestApiSubscribeDataSyncCallbackId,
                            Boxed(std::move(callback)), std::move(callbackThreadDispatcher),
                            [](const Block& native, void* const userData) {
                                return native.api.subscribe_data_sync(native.state,
                                                                      &RuvoAbTestApiSubscribeDataSyncCallback, userData);
                            });
}

bool AbTest::UnsubscribeDataSync(const std::int64_t callbackId) {
    const auto native = Native();
    return native.api.unsubscribe_data_sync(native.state, callbackId) != 0;
}

Data::AbTestExperimentData AbTest::GetExperimentData(const Text& experimentName) {
    const auto native = Native();
    // The export returns the struct by value, so there is no native memory to release here.
    return Data::AbTestExperimentData::MarshalingReader::GetInstanceFromNative(
        native.api.get_experiment_data(native.state, CText(experimentName)));
}

Data::AbTestExperimentData AbTest::GetExperimentDataAndSetExposed(const Text& experimentName) {
    const auto native = Native();
    // Differs from GetExperimentData only in the export it calls, so changes to the conversion
    // belong in GetInstanceFromNative, where both pick them up.
    return Data::AbTestExperimentData::MarshalingReader::GetInstanceFromNative(
        native.api.get_experiment_data_and_set_exposed(native.state, CText(experimentName)));
}

// An exception leaving a noexcept function would end the process instead of unwinding into C code.
// The success callback takes no arguments, hence the empty lambda.
void AbTest::RuvoAbTestApiFetchAssignmentsSuccessCallback(void* const userData) noexcept {
    Deliver("AbTest.RuvoAbTestApiFetchAssignmentsSuccessCallback", userData,
            RuvoAbTestApiFetchAssignmentsSuccessCallbackId, [] {});
}

void AbTest::RuvoAbTestApiFetchAssignmentsFailureCallback(const Marshaling_C_API_JsonRpcError* const error,
                                                          void* const userData) noexcept {
    // The lambda refers to this function's own parameter, so it is usable only until this function
    // returns. Reading the error inside it means a failure there reaches Deliver first.
    Deliver("AbTest.RuvoAbTestApiFetchAssignmentsFailureCallback", userData,
            RuvoAbTestApiFetchAssignmentsFailureCallbackId,
            [&] { return JsonRpc::Data::JsonRpcError::MarshalingReader::GetInstance(Marshaling::ToAddress(error)); });
}

void AbTest::RuvoAbTestApiSubscribeDataSyncCallback(const char* const* const experimentNames,
                                                    const std::uint64_t experimentNamesCount, void* const userData) noexcept {
    Deliver("AbTest.RuvoAbTestApiSubscribeDataSyncCallback", userData, RuvoAbTestApiSubscribeDataSyncCallbackId, [&] {
        // The count is checked before the array is touched: 2 passes through, while 3000000000
        // throws and no name is read. The throw starts inside the lambda, so it meets Deliver
        // before the noexcept boundary.
        const std::int32_t count = Data::ExperimentNamesCount(experimentNamesCount);
        return Marshaling::IntPtrExtensions::AsStringArray(Marshaling::ToAddress(experimentNames), count);
    });
}

}  // namespace Vesk::RUVO::AbTest::API
