#pragma once
// The terms-of-use views over libruvo-terms-of-use-views. TriggerFlow starts the flow and
// cancels its handle at once, as the SDK's callers expect; the library keeps the flow
// running (showing the terms, taking the answer) without further calls. The twelve module
// dependencies reach the library only as native instance pointers (0 for a null one).
#include <cstdint>
#include <memory>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"
#include "Vesk/RUVO/TermsOfUseViews/Data/TermsOfUseViewsConfig.hpp"

struct TermsOfUseViewsModule;

namespace Vesk::RUVO::TermsOfUseViews::API {

struct TermsOfUseViewsDescriptor {
    using Block = ::TermsOfUseViewsModule;
    static constexpr std::string_view ModuleName = "TermsOfUseViews";
    static constexpr const char* LibraryName = "libruvo-terms-of-use-views";
    static constexpr const char* InstantiateSymbol = "ruvo_terms_of_use_views_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_terms_of_use_views_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,       ModuleApiBase::ModuleType::TermsOfUse,
        ModuleApiBase::ModuleType::DeviceInfo,   ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::Tracking,     ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::FileSystem,   ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::UrlLauncher,  ModuleApiBase::ModuleType::TaskQueue};
};

class TermsOfUseViews : public ModuleApiBase::Bindings::NativeModule<TermsOfUseViewsDescriptor>,
                        public ITermsOfUseViews {
public:
    using Descriptor = TermsOfUseViewsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    static constexpr std::int32_t RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallbackId = 0;

    // A null config throws ArgumentNullException before the library is called; no
    // instance throws "Unable to instantiate TermsOfUseViews Module.".
    TermsOfUseViews(Dependency logger, Dependency termsOfUse, Dependency deviceInfo, Dependency time, Dependency tracking,
                    Dependency rootDirProvider, Dependency fileSystem, Dependency cuidProvider,
                    Dependency sessionKeyProvider, Dependency popupWebview, Dependency urlLauncher, Dependency taskQueue,
                    const Data::TermsOfUseViewsConfig* config, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t TriggerFlow(Data::TermsOfUseViewsTriggerFlowCallback triggerFlowCallback,
                             HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;

private:
    static void RuvoTermsOfUseViewsApiTriggerFlowTriggerFlowCallback(void* userData) noexcept;
};

}  // namespace Vesk::RUVO::TermsOfUseViews::API
