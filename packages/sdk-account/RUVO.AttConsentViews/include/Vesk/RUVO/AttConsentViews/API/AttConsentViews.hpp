#pragma once
// The module over libruvo-att-consent-views. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/AttConsentViews/API/IAttConsentViews.hpp"
#include "Vesk/RUVO/AttConsentViews/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::AttConsentViews::API {

class AttConsentViews : public ModuleApiBase::RuvoModule, public IAttConsentViews {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId = 0;

    // No instance throws "Unable to instantiate AttConsentViews Module.".
    AttConsentViews(Dependency logger, Dependency attConsent, Dependency rootDirProvider, Dependency fileSystem,
                    Dependency deviceInfo, Dependency popupWebview, Dependency tracking, Dependency time,
                    Dependency trackingIdProvider, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~AttConsentViews() override = default;

    std::int64_t TriggerFlow(Data::AttConsentViewsTriggerFlowCallback triggerFlowCallback,
                             HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    static void RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback(std::int32_t status, void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    AttConsentViewsModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::AttConsentViews::API
