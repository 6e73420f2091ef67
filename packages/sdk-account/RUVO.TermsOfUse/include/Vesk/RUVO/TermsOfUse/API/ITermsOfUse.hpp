#pragma once
// The player's terms-of-use regulation state: a check against a minimum display version,
// the current status, the acceptance of a kind of terms, and a subscription to the status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/TermsOfUse/Data/TermsOfUseRecords.hpp"

namespace Vesk::RUVO::TermsOfUse::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class ITermsOfUse : public virtual ModuleApiBase::IRuvoModule {
public:
    // Subscribes and, at once, unsubscribes the returned handle (the library keeps the
    // flow that the subscription started); returns the handle.
    virtual std::int64_t Subscribe(Data::TermsOfUseSubscribeCallback subscribeCallback,
                                   HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void StartRegulationCheck(const std::optional<std::string>& minDisplayVersion) = 0;
    // The library's value as it is, also one outside the enumeration.
    virtual Data::TermsOfUseStatus GetRegulationStatus() = 0;
    virtual void AcceptRegulation(const std::optional<std::string>& termsOfUseType) = 0;
};

}  // namespace Vesk::RUVO::TermsOfUse::API
