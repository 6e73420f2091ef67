#pragma once
// Email-and-password accounts: sign-in, linking credentials to the current account, the
// password check, address and password changes, and log-out. The five requests return
// nothing; their outcomes go to the subscribers of the matching kind. One Unsubscribe ends
// any kind of subscription by its handle.
//
// The addresses and passwords are the caller's texts: they go to the library for the one
// call and are neither kept, logged nor shown here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/Identity/Data/IdentityCallbacks.hpp"
#include "Vesk/RUVO/Identity/Data/IdentityRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::IdentityEmailPassword::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Text = std::optional<std::string>;
namespace IdentityData = ::Vesk::RUVO::Identity::Data;

class IIdentityEmailPassword : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void Authenticate(const Text& emailAddress, const Text& password) = 0;
    virtual void Link(const Text& emailAddress, const Text& password) = 0;
    virtual void CheckPassword(const Text& password) = 0;
    virtual void UpdateEmailAddress(const Text& emailAddress, const Text& newEmailAddress, const Text& password) = 0;
    virtual void UpdatePassword(const Text& password, const Text& newPassword) = 0;
    virtual std::int64_t SubscribeToAuthenticate(IdentityData::IdentityDataSuccessCallback successCallback,
                                                 IdentityData::IdentityFailureCallback failureCallback,
                                                 HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubscribeToLink(IdentityData::IdentitySuccessCallback successCallback,
                                         IdentityData::IdentityFailureCallback failureCallback,
                                         HandlerPtr& nativeAllocationsHandler,
                                         DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubscribeToCheckPassword(IdentityData::IdentitySuccessCallback successCallback,
                                                  IdentityData::IdentityFailureCallback failureCallback,
                                                  HandlerPtr& nativeAllocationsHandler,
                                                  DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubscribeToUpdateEmailAddress(IdentityData::IdentitySuccessCallback successCallback,
                                                       IdentityData::IdentityFailureCallback failureCallback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubscribeToUpdatePassword(IdentityData::IdentitySuccessCallback successCallback,
                                                   IdentityData::IdentityFailureCallback failureCallback,
                                                   HandlerPtr& nativeAllocationsHandler,
                                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void Unsubscribe(std::int64_t callbackHandle) = 0;
    virtual void Logout() = 0;
};

}  // namespace Vesk::RUVO::IdentityEmailPassword::API
