#pragma once
// The terms-of-use views over libruvo-terms-of-use-views. TriggerFlow starts the flow and
// cancels its handle at once, as the SDK's callers expect; the library keeps the flow
// running (showing the terms, taking the answer) without further calls. The twelve module
// dependencies reach the library only as native instance pointers (0 for a null one).
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"
#include "Vesk/RUVO/TermsOfUseViews/Data/TermsOfUseViewsConfig.hpp"
#include "Vesk/RUVO/TermsOfUseViews/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::TermsOfUseViews::API {

class TermsOfUseViews : public ModuleApiBase::RuvoModule, public ITermsOfUseViews {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;
    using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

    static constexpr std::int32_t RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId = 0;

    // A null config throws ArgumentNullException before the library is called; no
    // instance throws "Unable to instantiate TermsOfUseViews Module.".
    TermsOfUseViews(Dependency logger, Dependency termsOfUse, Dependency deviceInfo, Dependency time, Dependency tracking,
                    Dependency rootDirProvider, Dependency fileSystem, Dependency cuidProvider,
                    Dependency sessionKeyProvider, Dependency popupWebview, Dependency urlLauncher, Dependency taskQueue,
                    const Data::TermsOfUseViewsConfig* config, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~TermsOfUseViews() override = default;

    std::int64_t TriggerFlow(Data::TermsOfUseViewsTriggerFlowCallback triggerFlowCallback,
                             std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback(void* userData) noexcept;

    Native::NativeRuvo native_;
    TermsOfUseViewsModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::TermsOfUseViews::API
