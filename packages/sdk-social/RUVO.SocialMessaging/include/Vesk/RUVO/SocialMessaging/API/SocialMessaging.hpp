/*
 * Declares the binding between the C++ messaging interface and a table of native function
 * pointers. In the design the declarations describe, an operation takes C++ callbacks, Register
 * wraps them in a handler, and a static entry receives the native result together with an opaque
 * userData pointer. The numeric ids tell the callbacks of the different operations apart. Because
 * construction throws, no live object exists to call the operations on, while the descriptor and
 * the static members can be used without one.
 */
#pragma once
// The social-messaging module, excluded from this build: no native library is bound and the
// constructor always throws "The SocialMessaging Module has been excluded from the build
// using the preprocessing directive 'EXCLUDE_RUVO_SOCIAL_MESSAGING' and cannot be
// instantiated.". The operations and callback entries keep the shape of the other bindings.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"
#include "Vesk/RUVO/SocialMessaging/API/ISocialMessaging.hpp"

namespace Vesk::RUVO::SocialMessaging::API {

// Compile-time facts about the module, readable through the Descriptor alias without an instance.
struct SocialMessagingDescriptor {
    static constexpr std::string_view ModuleName = "SocialMessaging";
    // The order matches the constructor's five dependency parameters, from logger to timer. Keep
    // the two in step.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger, ModuleApiBase::ModuleType::UrlProvider, ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::SessionKeyProvider, ModuleApiBase::ModuleType::Timer};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_SOCIAL_MESSAGING";
};

class SocialMessaging : public ModuleApiBase::RuvoModule, public ISocialMessaging {
public:
    using Descriptor = SocialMessagingDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Sending has a single id because its one response callback reports success and failure alike.
    // The other operations use adjacent pairs, with failure one above success: 1 and 2, 3 and 4, 5
    // and 6.
    static constexpr std::int32_t RuvoSocialMessagingApiSendMessageOnResponseId = 0;
    static constexpr std::int32_t RuvoSocialMessagingApiScheduleMessageFetcherOnSuccessId = 1;
    static constexpr std::int32_t RuvoSocialMessagingApiScheduleMessageFetcherOnFailureId = 2;
    static constexpr std::int32_t RuvoSocialMessagingApiFetchMessagesOnSuccessId = 3;
    static constexpr std::int32_t RuvoSocialMessagingApiFetchMessagesOnFailureId = 4;
    static constexpr std::int32_t RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccessId = 5;
    static constexpr std::int32_t RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailureId = 6;

    // The five dependencies share one pointer type, so swapping two arguments compiles without
    // complaint. They are raw pointers and transfer no ownership.
    SocialMessaging(Dependency logger, Dependency urlProvider, Dependency jsonRpc, Dependency sessionKeyProvider,
                    Dependency timer, DispatcherPtr callbackThreadDispatcher = nullptr);

    // Default arguments are chosen by the static type of the call, so the null dispatcher default
    // here must stay equal to the interface's. The handler is a non-const reference, so the caller
    // has to pass a variable.
    std::int64_t SendMessage(const std::shared_ptr<Data::SocialMessagingSendMessage>& message,
                             const std::shared_ptr<Data::SocialMessagingCoreUserIds>& toCoreUserIds,
                             Data::SocialMessagingSentMessageCallback onResponse, HandlerPtr& nativeAllocationsHandler,
                             DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t ScheduleMessageFetcher(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                                        Data::SocialMessagingFailureCallback onFailure, std::int64_t fetchIntervalSeconds,
                                        HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes no identifier, so a caller cannot pick out one particular schedule to cancel.
    void CancelMessageFetcher() override;
    std::int64_t FetchMessages(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                               Data::SocialMessagingFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                               DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t RequestMessageTypeProperties(Data::SocialMessagingMessageTypePropertiesCallback onSuccess,
                                              Data::SocialMessagingFailureCallback onFailure,
                                              HandlerPtr& nativeAllocationsHandler,
                                              DispatcherPtr callbackThreadDispatcher = nullptr) override;

    // Native-callback entries handed to the library; each reports its own name on a throw.
    static void RuvoSocialMessagingApiSendMessageOnResponse(const Data::Marshaling_C_API_SocialMessagingSentMessageResult* result,
                                                            void* userData) noexcept;
    // A static member has no this pointer, which lets it match the plain C callback type; context
    // has to arrive through userData. Since the entry is noexcept, an exception that escaped it
    // would end the process through std::terminate.
    static void RuvoSocialMessagingApiScheduleMessageFetcherOnSuccess(
        const Data::Marshaling_C_API_SocialMessagingReceivedMessages* messages, void* userData) noexcept;
    // The code arrives as a plain 32-bit integer, whereas the C++ failure callback takes
    // SocialMessagingResultCode, so a conversion is needed in between.
    static void RuvoSocialMessagingApiScheduleMessageFetcherOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoSocialMessagingApiFetchMessagesOnSuccess(const Data::Marshaling_C_API_SocialMessagingReceivedMessages* messages,
                                                             void* userData) noexcept;
    static void RuvoSocialMessagingApiFetchMessagesOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccess(
        const Data::Marshaling_C_API_SocialMessagingMessageTypePropertiesList* propertiesList, void* userData) noexcept;
    static void RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailure(std::int32_t result, void* userData) noexcept;

private:
    // Success payloads differ in type between operations, so they come in through one general
    // wrapper. The failure callback has the same signature throughout and is passed as it is.
    HandlerPtr Register(std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                        Data::SocialMessagingFailureCallback failure, DispatcherPtr dispatcher);

    // The empty braces zero the state pointers and all five function pointers.
    Data::SocialMessagingModule nativeInstance_{};
    // These five pointers have the same types as the entries of the native api table and start out
    // null.
    Data::SocialMessagingSendMessageDelegate sendMessageDelegate_ = nullptr;
    Data::SocialMessagingScheduleMessageFetcherDelegate scheduleMessageFetcherDelegate_ = nullptr;
    Data::SocialMessagingCancelMessageFetcherDelegate cancelMessageFetcherDelegate_ = nullptr;
    Data::SocialMessagingFetchMessagesDelegate fetchMessagesDelegate_ = nullptr;
    Data::SocialMessagingRequestMessageTypePropertiesDelegate requestMessageTypePropertiesDelegate_ = nullptr;
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::SocialMessaging::API
