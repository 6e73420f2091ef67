/*
 * Sets out how callers load, show, hide and unload a web view and follow what happens to it. State
 * can be asked for directly or followed through three kinds of subscription, each returning a
 * handle for its own unsubscribe method.
 */
#pragma once
// The web-based account screens (login, sign-up, password update, account editing, permission centre) in the popup web view.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/IdentityViewsController/Data/IdentityViewsControllerData.hpp"

namespace Vesk::RUVO::IdentityViewsController::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

// Virtual inheritance lets an implementation that also reaches IRuvoModule through another base
// share a single copy of it.
class IIdentityViewsController : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void Load() = 0;
    virtual void LoadAndShow() = 0;
    // Default arguments are chosen by the static type of the call, so the override must repeat the
    // same null dispatcher.
    virtual std::int64_t SubscribeToLoadWebview(Data::IdentityLoadedViewCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Takes only handles from SubscribeToLoadWebview; the other kinds have separate native
    // functions.
    virtual void UnsubscribeToLoadWebview(std::int64_t callbackHandle) = 0;
    // Tells only yes or no, where ShowView gives a reason.
    virtual bool Show() = 0;
    // The library's answer as it is, also a value outside the enumeration.
    virtual Data::IdentityViewsViewIdentityViewResult ShowView(Data::IdentityViewsIdentityViewId viewId) = 0;
    virtual void Hide() = 0;
    virtual void Unload() = 0;
    virtual bool IsVisible() = 0;
    virtual bool IsReady() = 0;
    virtual Data::IdentityViewsWebviewStatus GetWebviewStatusDebug() = 0;
    virtual std::int64_t SubscribeToViewEvent(Data::IdentityViewsViewEventCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToViewEvent(std::int64_t callbackHandle) = 0;
    // Reports with the same result type that ShowView returns.
    virtual std::int64_t SubscribeToProcessNamedEventResult(Data::IdentityViewsProcessNamedEventResultCallback callback, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void UnsubscribeToProcessNamedEventResult(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::IdentityViewsController::API
