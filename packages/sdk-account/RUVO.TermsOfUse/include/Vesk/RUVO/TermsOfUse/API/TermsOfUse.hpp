#pragma once
// The terms-of-use module over libruvo-terms-of-use. Its ten module dependencies reach the
// library only as native instance pointers (0 for a null one).
#include <cstdint>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/TermsOfUse/API/ITermsOfUse.hpp"
#include "Vesk/RUVO/TermsOfUse/Native/NativeRuvo.hpp"

namespace Vesk::RUVO::TermsOfUse::API {

class TermsOfUse : public ModuleApiBase::RuvoModule, public ITermsOfUse {
public:
    using Dependency = const ModuleApiBase::IRuvoModule*;

    static constexpr std::int32_t RuvoTermsOfUseApiSubscribeSubscribeCallbackId = 0;

    // No instance throws "Unable to instantiate TermsOfUse Module.".
    TermsOfUse(Dependency logger, Dependency deviceInfo, Dependency jsonRpc, Dependency trackingIdProvider,
               Dependency fileSystem, Dependency rootDirProvider, Dependency urlProvider, Dependency cuidProvider,
               Dependency sessionKeyProvider, Dependency cloudStorage, const Data::TermsOfUseConfig& config,
               DispatcherPtr callbackThreadDispatcher = nullptr);
    ~TermsOfUse() override = default;

    std::int64_t Subscribe(Data::TermsOfUseSubscribeCallback subscribeCallback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void StartRegulationCheck(const std::optional<std::string>& minDisplayVersion) override;
    Data::TermsOfUseStatus GetRegulationStatus() override;
    void AcceptRegulation(const std::optional<std::string>& termsOfUseType) override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    static void RuvoTermsOfUseApiSubscribeSubscribeCallback(Marshaling_C_API_TermsOfUseData data, void* userData) noexcept;

    Native::NativeRuvo native_;
    TermsOfUseModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::TermsOfUse::API
