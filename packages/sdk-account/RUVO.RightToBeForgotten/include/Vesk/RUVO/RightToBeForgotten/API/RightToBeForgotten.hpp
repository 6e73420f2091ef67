#pragma once
// The module over libruvo-right-to-be-forgotten. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/RightToBeForgotten/API/IRightToBeForgotten.hpp"
#include "Vesk/RUVO/RightToBeForgotten/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::RightToBeForgotten::API {

class RightToBeForgotten : public ModuleApiBase::RuvoModule, public IRightToBeForgotten {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId = 0;

    // No instance throws "Unable to instantiate RightToBeForgotten Module.".
    RightToBeForgotten(Dependency logger, Dependency jsonRpc, Dependency popupWebview, Dependency fileSystem,
                       Dependency rootDirProvider, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~RightToBeForgotten() override = default;

    std::int64_t TriggerFlow(Data::RightToBeForgottenTriggerFlowCallback triggerFlowCallback,
                             HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    static void RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback(void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    RightToBeForgottenModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::RightToBeForgotten::API
