/*
 * Declares the binding that runs the consent popup flow and reports its status. The descriptor
 * supplies NativeModule with the library name, the symbols and the module kinds, and the class
 * adds the typed calls on top. TriggerFlow starts a flow, the private static function takes the
 * library's answer, and CancelCallback passes a handle back to the library.
 */
#pragma once
// The module over libruvo-att-consent-views. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/AttConsentViews/API/IAttConsentViews.hpp"

// Declared at global scope because it is a C type; sources that touch its members include the
// library's header.
struct AttConsentViewsModule;

namespace Vesk::RUVO::AttConsentViews::API {

struct AttConsentViewsDescriptor {
    using Block = ::AttConsentViewsModule;
    static constexpr std::string_view ModuleName = "AttConsentViews";
    static constexpr const char* LibraryName = "libruvo-att-consent-views";
    static constexpr const char* InstantiateSymbol = "ruvo_att_consent_views_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_att_consent_views_free";
    // Same order as the constructor's parameters. Those all share one pointer type, so the
    // compiler does not notice two swapped arguments; change both places together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,       ModuleApiBase::ModuleType::AttConsent,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::DeviceInfo,   ModuleApiBase::ModuleType::PopupWebview,
        ModuleApiBase::ModuleType::Tracking,     ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::TrackingIdProvider};
};

class AttConsentViews : public ModuleApiBase::Bindings::NativeModule<AttConsentViewsDescriptor>,
                        public IAttConsentViews {
public:
    using Descriptor = AttConsentViewsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Passed both when a flow is started and when its answer is delivered, so the two uses must
    // stay equal.
    static constexpr std::int32_t RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallbackId = 0;

    // No instance throws "Unable to instantiate AttConsentViews Module.".
    AttConsentViews(Dependency logger, Dependency attConsent, Dependency rootDirProvider, Dependency fileSystem,
                    Dependency deviceInfo, Dependency popupWebview, Dependency tracking, Dependency time,
                    Dependency trackingIdProvider, DispatcherPtr callbackThreadDispatcher = nullptr);

    // The dispatcher default repeats the interface's, since C++ picks default arguments by the
    // static type of the call.
    std::int64_t TriggerFlow(Data::AttConsentViewsTriggerFlowCallback triggerFlowCallback,
                             HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void CancelCallback(std::int64_t callbackHandle) override;

private:
    // Static because the library takes a plain function pointer; the context comes through
    // userData. It is noexcept, so an exception can't unwind into C code.
    static void RuvoAttConsentViewsApiTriggerFlowTriggerFlowCallback(std::int32_t status, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::AttConsentViews::API
