#pragma once
// The account-deletion flow, in which the player can ask to have their data forgotten.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/RightToBeForgotten/Data/RightToBeForgottenData.hpp"

namespace Vesk::RUVO::RightToBeForgotten::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IRightToBeForgotten : public virtual ModuleApiBase::IRuvoModule {
public:
    // Runs the account-deletion flow in the popup web view; the callback tells its end only.
    virtual std::int64_t TriggerFlow(Data::RightToBeForgottenTriggerFlowCallback triggerFlowCallback,
                                     HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelCallback(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::RightToBeForgotten::API
