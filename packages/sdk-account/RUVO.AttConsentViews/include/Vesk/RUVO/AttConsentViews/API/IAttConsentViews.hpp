#pragma once
// The tracking-consent flow in the popup web view and the status it ends with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/AttConsentViews/Data/AttConsentViewsData.hpp"

namespace Vesk::RUVO::AttConsentViews::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IAttConsentViews : public virtual ModuleApiBase::IRuvoModule {
public:
    // Runs the tracking-consent flow in the popup web view; the resulting status comes to the callback.
    virtual std::int64_t TriggerFlow(Data::AttConsentViewsTriggerFlowCallback triggerFlowCallback,
                                     HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelCallback(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::AttConsentViews::API
