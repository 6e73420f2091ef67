#pragma once
// The module over libruvo-right-to-be-forgotten. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/RightToBeForgotten/API/IRightToBeForgotten.hpp"

struct RightToBeForgottenModule;

namespace Vesk::RUVO::RightToBeForgotten::API {

struct RightToBeForgottenDescriptor {
    using Block = ::RightToBeForgottenModule;
    static constexpr std::string_view ModuleName = "RightToBeForgotten";
    static constexpr const char* LibraryName = "libruvo-right-to-be-forgotten";
    static constexpr const char* InstantiateSymbol = "ruvo_right_to_be_forgotten_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_right_to_be_forgotten_free";
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::JsonRpc, ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::FileSystem, ModuleApiBase::ModuleType::RootDirProvider};
};

class RightToBeForgotten : public ModuleApiBase::Bindings::NativeModule<RightToBeForgottenDescriptor>,
                           public IRightToBeForgotten {
public:
    using Descriptor = RightToBeForgottenDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    static constexpr std::int32_t RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallbackId = 0;

    // No instance throws "Unable to instantiate RightToBeForgotten Module.".
    RightToBeForgotten(Dependency logger, Dependency jsonRpc, Dependency popupWebview, Dependency fileSystem,
                       Dependency rootDirProvider, DispatcherPtr callbackThreadDispatcher = nullptr);

    std::int64_t TriggerFlow(Data::RightToBeForgottenTriggerFlowCallback triggerFlowCallback,
                             HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    static void RuvoRightToBeForgottenApiTriggerFlowTriggerFlowCallback(void* userData) noexcept;
};

}  // namespace Vesk::RUVO::RightToBeForgotten::API
