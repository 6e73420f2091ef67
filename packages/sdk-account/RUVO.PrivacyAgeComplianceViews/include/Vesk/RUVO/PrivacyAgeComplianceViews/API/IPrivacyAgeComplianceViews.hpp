/*
 * Defines the abstract interface for showing the age popups. The lock popup only reports a bool,
 * while the other two take a callback and return a 64-bit handle for ending that subscription. The
 * allocations handler is passed by reference, so an implementation can replace the caller's
 * pointer.
 */
#pragma once
// The age-gate popups in the popup web view: the age lock, the age-restricted popup with its close, the age request with its answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PrivacyAgeComplianceViews/Data/PrivacyAgeComplianceViewsData.hpp"

namespace Vesk::RUVO::PrivacyAgeComplianceViews::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IPrivacyAgeComplianceViews : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual bool ShowAgeLockPopup() = 0;
    // An override should repeat the null default for the dispatcher, since defaults follow the
    // static type of the call.
    virtual std::int64_t ShowAgeRestrictedPopup(Data::PrivacyAgeComplianceViewsAgeRestrictedCallback onCloseCallback,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Takes the handle from ShowAgeRestrictedPopup; the request popup has its own counterpart.
    virtual void UnsubscribeShowAgeRestrictedPopup(std::int64_t callbackHandle) = 0;
    virtual std::int64_t ShowAgeRequestPopup(Data::PrivacyAgeComplianceAgeGateCallback onResponseCallback,
                                             HandlerPtr& nativeAllocationsHandler,
                                             DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeShowAgeRequestPopup(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::PrivacyAgeComplianceViews::API
