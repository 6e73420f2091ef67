#pragma once
// The player's privacy settings: the permission-settings hook, the marketing-email permission, personalised ads, the player's region, and the consent fetches.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/PrivacyAndSecurity/Data/PrivacyAndSecurityData.hpp"

namespace Vesk::RUVO::PrivacyAndSecurity::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IPrivacyAndSecurity : public virtual ModuleApiBase::IRuvoModule {
public:
    // The hook through which the library asks the game to show the permission settings.
    virtual std::int64_t RegisterShowPermissions(Data::PrivacyAndSecurityShowPermissionsCallback showPermissionsCallback,
                                                 HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnregisterShowPermissions(std::int64_t callbackHandle) = 0;
    virtual void ShowPermissions() = 0;
    // Each request has its own handler with its success and its failure callback.
    virtual std::int64_t GrantMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t RevokeMarketingEmailPermission(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // The library's values as they are (an unknown status stays its number).
    virtual Data::MarketingEmailPermissionStatus GetMarketingEmailStatus() = 0;
    virtual bool IsPersonalizedAdsEnabled() = 0;
    virtual bool IsUserFromUSA() = 0;
    virtual bool IsUserFromKorea() = 0;
    virtual std::int64_t SubscribeToFetchConsents(Data::PermissionRequestSuccessCallback successCallback,
                                          Data::PermissionRequestFailureCallback failureCallback,
                                          HandlerPtr& nativeAllocationsHandler,
                                          DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToPermissionRequest(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::PrivacyAndSecurity::API
