/*
 * Sets out the contract callers use for experiments without seeing the native library. Operations
 * that report later take std::function callbacks, fill in a handler and return a 64-bit id, and
 * two further methods take such an id to end the reporting. Reading an experiment's data returns a
 * record directly.
 */
#pragma once
// The player's experiments: registration, fetching assignments, data-sync notices and one
// experiment's data.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/AbTest/Data/AbTestData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::AbTest::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Text = std::optional<std::string>;

// Virtual inheritance lets a class that joins this interface with another virtual IRuvoModule base
// share a single IRuvoModule subobject.
class IAbTest : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void RegisterExperiment(const Text& experimentName) = 0;
    // Default arguments of virtual methods are chosen by the static type of the call, so the null
    // dispatcher default has to be the same here and in the implementing class.
    virtual std::int64_t FetchAssignments(Data::AbTestFetchSuccessCallback successCallback,
                                          Data::AbTestFetchFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Fetch ids belong here and subscription ids in UnsubscribeDataSync. Both are plain 64-bit
    // numbers, so the compiler cannot catch a mix-up.
    virtual bool CancelFetchCallbacks(std::int64_t callbackId) = 0;
    virtual std::int64_t SubscribeDataSync(Data::AbTestDataSyncCallback callback, HandlerPtr& nativeAllocationsHandler,
                                           DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnsubscribeDataSync(std::int64_t callbackId) = 0;
    virtual Data::AbTestExperimentData GetExperimentData(const Text& experimentName) = 0;
    virtual Data::AbTestExperimentData GetExperimentDataAndSetExposed(const Text& experimentName) = 0;
};

}  // namespace Vesk::RUVO::AbTest::API
