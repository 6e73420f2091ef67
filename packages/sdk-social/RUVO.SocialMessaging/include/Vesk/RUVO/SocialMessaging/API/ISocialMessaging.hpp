#pragma once
// What the social-messaging module offers: sending a message to players named by core user
// id, fetching received messages (once or on a schedule) and reading the message types'
// properties. Each asynchronous operation hands its request's handler out through
// nativeAllocationsHandler; a null dispatcher means the module's own.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"
#include "Vesk/RUVO/SocialMessaging/Data/SocialMessagingData.hpp"

namespace Vesk::RUVO::SocialMessaging::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class ISocialMessaging : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual std::int64_t SendMessage(const std::shared_ptr<Data::SocialMessagingSendMessage>& message,
                                     const std::shared_ptr<Data::SocialMessagingCoreUserIds>& toCoreUserIds,
                                     Data::SocialMessagingSentMessageCallback onResponse, HandlerPtr& nativeAllocationsHandler,
                                     DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t ScheduleMessageFetcher(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                                                Data::SocialMessagingFailureCallback onFailure, std::int64_t fetchIntervalSeconds,
                                                HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void CancelMessageFetcher() = 0;
    virtual std::int64_t FetchMessages(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                                       Data::SocialMessagingFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t RequestMessageTypeProperties(Data::SocialMessagingMessageTypePropertiesCallback onSuccess,
                                                      Data::SocialMessagingFailureCallback onFailure,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
};

}  // namespace Vesk::RUVO::SocialMessaging::API
