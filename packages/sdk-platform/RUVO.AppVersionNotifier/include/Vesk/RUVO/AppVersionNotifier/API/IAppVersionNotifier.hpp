/*
 * Sets the contract for reading the version and for two separate subscriptions, one for new
 * installs and one for updates. Subscribing returns a 64-bit id, and the unsubscribe method of the
 * same event takes that id back. The handler reference lets a subscribe call give the caller an
 * object tied to the registered callback.
 */
#pragma once
// The application version as the SDK holds it, and the new-install and update events.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Vesk/RUVO/AppVersionNotifier/Data/AppVersionNotifierData.hpp"
#include "Vesk/RUVO/TaskQueue/Data/TaskQueueHandlerType.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::AppVersionNotifier::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IAppVersionNotifier : public virtual ModuleApiBase::IRuvoModule {
public:
    // An output only: an absent value is distinct from an empty version text.
    virtual void GetVersion(std::optional<std::string>& buffer) = 0;
    // The data header reserves -1 as the invalid listener id, so compare the result with that
    // constant before keeping it.
    virtual std::int64_t SubscribeOnNewInstall(Data::AppVersionNotifierOnInstallCallback listenerCallback,
                                               TaskQueue::Data::TaskQueueHandlerType type, HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnsubscribeOnNewInstall(std::int64_t id) = 0;
    virtual std::int64_t SubscribeOnAppUpdate(Data::AppVersionNotifierOnUpdateCallback listenerCallback,
                                              TaskQueue::Data::TaskQueueHandlerType type, HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool UnsubscribeOnAppUpdate(std::int64_t id) = 0;
    virtual void FlushCachedEvents() = 0;
};

}  // namespace Vesk::RUVO::AppVersionNotifier::API
