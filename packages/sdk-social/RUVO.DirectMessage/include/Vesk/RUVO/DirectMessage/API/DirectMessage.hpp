#pragma once
// The direct-message module over libruvo-direct-message: delivery on or off, and
// subscriptions to one message type each. A message is copied into a record before the
// subscriber's callback runs; one that arrives after the handler was disposed is dropped
// unread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Vesk/RUVO/DirectMessage/Data/DirectMessageMessage.hpp"
#include "Vesk/RUVO/DirectMessage/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::DirectMessage::API {

using DirectMessageMessageCallback = std::function<void(const std::optional<Data::DirectMessageMessage>& message)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IDirectMessage : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    virtual std::int64_t Subscribe(std::int64_t type, DirectMessageMessageCallback callback,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool Unsubscribe(std::int64_t listenerId) = 0;
};

class DirectMessage : public ModuleApiBase::RuvoModule, public IDirectMessage {
public:
    static constexpr std::int32_t RuvoDirectMessageApiSubscribeCallbackId = 0;

    using Module = const ModuleApiBase::IRuvoModule*;
    // Seven modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate DirectMessage Module.".
    DirectMessage(Module logger, Module sessionKeyProvider, Module urlProvider, Module http, Module timer,
                  Module veskHttpHeadersModule, Module taskQueue, DispatcherPtr callbackThreadDispatcher = nullptr);
    ~DirectMessage() override = default;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    std::int64_t Subscribe(std::int64_t type, DirectMessageMessageCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool Unsubscribe(std::int64_t listenerId) override;

    static void RuvoDirectMessageApiSubscribeCallback(const Marshaling_C_API_DirectMessageMessage* message,
                                                      void* userData) noexcept;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    DirectMessageModule nativeInstance_{};
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::DirectMessage::API
