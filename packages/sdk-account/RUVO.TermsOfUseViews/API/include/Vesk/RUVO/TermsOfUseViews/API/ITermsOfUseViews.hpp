#pragma once
// The SDK's terms-of-use flow, shown in the SDK's own views.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/TermsOfUseViews/Data/TermsOfUseViewsTriggerFlowCallback.hpp"

namespace Vesk::RUVO::TermsOfUseViews::API {

class ITermsOfUseViews : public virtual ModuleApiBase::IRuvoModule {
public:
    // Starts the flow and returns at once with its handle; the callback comes when the
    // flow has ended. The request handler comes back through `nativeAllocationsHandler`.
    virtual std::int64_t TriggerFlow(
        Data::TermsOfUseViewsTriggerFlowCallback triggerFlowCallback,
        std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
        std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher> callbackThreadDispatcher = nullptr) = 0;
};

}  // namespace Vesk::RUVO::TermsOfUseViews::API
