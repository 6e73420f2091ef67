/*
 * Declares the binding that turns C++ calls into calls on the native age-compliance library. The
 * descriptor supplies the names, block type and dependency list to the NativeModule base, which
 * provides instantiation and callback delivery, while the class adds the typed methods. Age
 * requests come back through a static function that finds its subscriber by the user data pointer
 * and a callback id.
 */
#pragma once
// The module over libruvo-privacy-age-compliance. Its module dependencies reach the library only as native
// instance pointers (0 for a null one), so they are taken as modules of any kind, in the
// library's order.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/PrivacyAgeCompliance/API/IPrivacyAgeCompliance.hpp"

// Declared at global scope, where the C header defines it, so users of this header need not
// include that one.
struct PrivacyAgeComplianceModule;

namespace Vesk::RUVO::PrivacyAgeCompliance::API {

struct PrivacyAgeComplianceDescriptor {
    using Block = ::PrivacyAgeComplianceModule;
    static constexpr std::string_view ModuleName = "PrivacyAgeCompliance";
    static constexpr const char* LibraryName = "libruvo-privacy-age-compliance";
    static constexpr const char* InstantiateSymbol = "ruvo_privacy_age_compliance_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_privacy_age_compliance_free";
    // Same order as the constructor's nine module parameters; change both together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::Timer,           ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::Tracking,        ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::UrlProvider};
};

class PrivacyAgeCompliance : public ModuleApiBase::Bindings::NativeModule<PrivacyAgeComplianceDescriptor>,
                             public IPrivacyAgeCompliance {
public:
    using Descriptor = PrivacyAgeComplianceDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // Used both when subscribing and when delivering; the two have to agree for the callback to be
    // found.
    static constexpr std::int32_t RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallbackId = 0;

    // The configuration (none gives the address 0) lives only for the instantiate call. No
    // instance throws "Unable to instantiate PrivacyAgeCompliance Module.".
    PrivacyAgeCompliance(Dependency logger, Dependency cuidProvider, Dependency sessionKeyProvider, Dependency jsonRpc,
                         Dependency timer, Dependency rootDirProvider, Dependency tracking, Dependency fileSystem,
                         Dependency urlProvider, const Data::PrivacyAgeComplianceConfig* config,
                         DispatcherPtr callbackThreadDispatcher = nullptr);

    void StartAgeComplianceCheck() override;
    // Default arguments follow the static type of the call, so this default repeats the
    // interface's.
    std::int64_t SubscribeToAgeRequest(Data::PrivacyAgeComplianceAgeGateCallback ageGateCallback,
                                       HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void UnsubscribeToAgeRequest(std::int64_t callbackHandle) override;
    // An empty optional reaches the library as a null pointer, not as an empty text.
    void SetDateOfBirth(const std::optional<std::string>& dateIso8601) override;
    Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatus() override;
    Data::PrivacyAgeComplianceAgeGateStatus GetAgeGateStatusFromStorage(std::int64_t cuid) override;

private:
    // Static with plain C types, because a C function pointer carries no object. Being noexcept,
    // it would end the program if an exception escaped.
    static void RuvoPrivacyAgeComplianceApiSubscribeToAgeRequestAgeGateCallback(std::int64_t coreUserId, std::int32_t ageGateStatus, std::int32_t ageGateResult,
                     void* userData) noexcept;
};

}  // namespace Vesk::RUVO::PrivacyAgeCompliance::API
