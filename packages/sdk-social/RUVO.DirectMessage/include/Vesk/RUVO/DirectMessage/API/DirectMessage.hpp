/*
 * Binds the native direct-message library to a C++ interface. The descriptor gives the
 * NativeModule base the library name and symbols, and each operation works on the state and
 * function table of the resulting native block. Subscribe hands the library a static entry and a
 * user-data pointer; for an incoming message that entry supplies a decoder, and the decoded
 * optional record is what the subscriber's callback receives. The number Subscribe returns
 * identifies the listener for Unsubscribe.
 */
#pragma once
// The direct-message module over libruvo-direct-message: delivery on or off, and
// subscriptions to one message type each. A message is copied into a record before the
// subscriber's callback runs; one that arrives after the handler was disposed is dropped
// unread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "Vesk/RUVO/DirectMessage/Data/DirectMessageMessage.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

// Declared in the global namespace, outside Vesk, so that they name the same types as the C
// header. Names and pointers are enough here, which keeps that header out of this one.
struct DirectMessageModule;
struct Marshaling_C_API_DirectMessageMessage;

namespace Vesk::RUVO::DirectMessage::API {

using DirectMessageMessageCallback = std::function<void(const std::optional<Data::DirectMessageMessage>& message)>;
using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;

class IDirectMessage : public virtual ModuleApiBase::IRuvoModule {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() = 0;
    // The callback must handle an empty optional, which is what a null native message turns into.
    virtual std::int64_t Subscribe(std::int64_t type, DirectMessageMessageCallback callback,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual bool Unsubscribe(std::int64_t listenerId) = 0;
};

struct DirectMessageDescriptor {
    using Block = ::DirectMessageModule;
    static constexpr std::string_view ModuleName = "DirectMessage";
    static constexpr const char* LibraryName = "libruvo-direct-message";
    static constexpr const char* InstantiateSymbol = "ruvo_direct_message_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_direct_message_free";
    // Seven entries in the order of the constructor's module parameters, from the logger to the
    // task queue.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider, ModuleApiBase::ModuleType::Http,
        ModuleApiBase::ModuleType::Timer,  ModuleApiBase::ModuleType::VeskHttpHeaders,
        ModuleApiBase::ModuleType::TaskQueue};
};

class DirectMessage : public ModuleApiBase::Bindings::NativeModule<DirectMessageDescriptor>, public IDirectMessage {
public:
    using Descriptor = DirectMessageDescriptor;
    // Subscribe registers the callback under this id and the static entry delivers to the same id,
    // so the two uses must stay equal.
    static constexpr std::int32_t RuvoDirectMessageApiSubscribeCallbackId = 0;

    using Module = const ModuleApiBase::IRuvoModule*;
    // Seven modules pass as their native instances (0 for null). No instance throws
    // "Unable to instantiate DirectMessage Module.".
    DirectMessage(Module logger, Module sessionKeyProvider, Module urlProvider, Module http, Module timer,
                  Module veskHttpHeadersModule, Module taskQueue, DispatcherPtr callbackThreadDispatcher = nullptr);

    void SetEnabled(bool enabled) override;
    bool IsEnabled() override;
    std::int64_t Subscribe(std::int64_t type, DirectMessageMessageCallback callback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher = nullptr) override;
    bool Unsubscribe(std::int64_t listenerId) override;

    // Static because a C function pointer carries no object; userData is the only link back to the
    // subscription. With noexcept, an exception that escaped would end the process instead of
    // unwinding into the library.
    static void RuvoDirectMessageApiSubscribeCallback(const Marshaling_C_API_DirectMessageMessage* message,
                                                      void* userData) noexcept;
};

}  // namespace Vesk::RUVO::DirectMessage::API
