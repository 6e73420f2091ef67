/*
 * The constructor throws, so no instance exists; the methods after it show how a bound call
 * travels to the library and back. Going out, a method registers its callbacks by id in a new
 * handler, then calls a C delegate with the library state, static entry functions and the
 * handler's address as userData. Coming back, an entry turns the C payload or result code into a
 * one-element argument vector and passes it to RunCallbackEntry with that userData and its own id.
 * The id used for registering and the id in the entry must therefore agree.
 */
#include "Vesk/RUVO/SocialMessaging/API/SocialMessaging.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"

namespace Vesk::RUVO::SocialMessaging::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

namespace {

// The handler's address as the opaque pointer that goes out with a call and comes back in the
// entries. The pointer itself owns nothing.
void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

// A record passed by pointer: laid out in its own allocator when present, else null.
template <typename R>
const typename R::Native* ByPointer(const std::shared_ptr<R>& record, std::optional<MultiLevelStructAllocator>& allocator) {
    // The allocator stays empty here, so a missing record costs no native memory and reaches the
    // library as null, not as a struct of empty fields.
    if (!record) {
        return nullptr;
    }
    // The allocator is built inside the caller's optional, so it outlives this function. A local
    // one would be destroyed on return, before the library had read the struct.
    allocator.emplace();
    return static_cast<const typename R::Native*>(Marshaling::ToPointer(record->MarshalingAllocMemory(*allocator)));
}

// Shared body of the success entries and of the send answer. R selects both the C struct and the
// reader that turns it into a managed value. The lambda captures by reference, so it has to run
// before this function returns. With noexcept, an exception that escaped would end the process
// instead of unwinding into the library's C frames.
template <typename R>
void PayloadEntry(const char* name, const std::int32_t id, const typename R::Native* const payload,
                  void* const userData) noexcept {
    RunCallbackEntry(name, userData, id, [&] {
        return std::vector<std::any>{std::any(R::MarshalingReader::GetInstance(Marshaling::ToAddress(payload)))};
    });
}

// Shared body of the failure entries. The cast does not check the code against the enum's named
// values. The std::any then holds the enum type and not an int32, so whoever unpacks it must ask
// for exactly SocialMessagingResultCode.
void FailureEntry(const char* name, const std::int32_t id, const std::int32_t resultCode, void* const userData) noexcept {
    RunCallbackEntry(name, userData, id,
                     [&] { return std::vector<std::any>{std::any(static_cast<Data::SocialMessagingResultCode>(resultCode))}; });
}

}  // namespace

// The parameters are unnamed because none is used: the throw comes before any dependency or
// dispatcher is looked at, and carries the module name and the build directive that excludes it.
SocialMessaging::SocialMessaging(Dependency, Dependency, Dependency, Dependency, Dependency, DispatcherPtr) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// Everything below is unreachable in this build (no instance exists); it keeps the shape of
// the bound modules.
HandlerPtr SocialMessaging::Register(const std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                                     Data::SocialMessagingFailureCallback failure, DispatcherPtr dispatcher) {
    // A null dispatcher means the module's own default, and the choice made here holds for the
    // success and the failure callback alike.
    if (!dispatcher) {
        dispatcher = callbackThreadDispatcher_;
    }
    HandlerPtr handler = NativeAllocationsManager::CreateHandler();
    // The success callback arrives already boxed, because its signature differs from method to
    // method and this helper is not a template. The dispatcher is copied, not moved, since the
    // next registration needs it too.
    NativeAllocationsManager::RegisterCallback(handler, successId, std::move(success), dispatcher);
    // The failure callback takes the id right after the success one: a successId of 3 puts it
    // under 4. Each failure id constant must stay one above its success constant, or the failure
    // entry would look under an id that was not registered.
    NativeAllocationsManager::RegisterCallback(handler, successId + 1, Boxed(std::move(failure)), dispatcher);
    return handler;
}

// Unlike the fetching methods this one has a single callback, whose result record is the whole
// answer, so it registers directly instead of going through Register. The return value is the
// library's own number, passed on unchanged.
std::int64_t SocialMessaging::SendMessage(const std::shared_ptr<Data::SocialMessagingSendMessage>& message,
                                          const std::shared_ptr<Data::SocialMessagingCoreUserIds>& toCoreUserIds,
                                          Data::SocialMessagingSentMessageCallback onResponse,
                                          HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // Declared first and so destroyed last: the scope covers the native call and the release of
    // both allocators.
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const DispatcherPtr dispatcher = callbackThreadDispatcher ? std::move(callbackThreadDispatcher) : callbackThreadDispatcher_;
    // The handler must exist and hold its callback before the delegate runs, because userData is
    // made from it and the library may answer before the delegate returns.
    nativeAllocationsHandler = NativeAllocationsManager::CreateHandler();
    NativeAllocationsManager::RegisterCallback(nativeAllocationsHandler, RuvoSocialMessagingApiSendMessageOnResponseId,
                                               Boxed(std::move(onResponse)), dispatcher);
    // Each record gets its own allocator, and both live until this method returns. The struct
    // pointers are thus valid during the delegate call and must not be used after it.
    std::optional<MultiLevelStructAllocator> messageAllocator;
    const auto* const messagePtr = ByPointer(message, messageAllocator);
    std::optional<MultiLevelStructAllocator> idsAllocator;
    const auto* const idsPtr = ByPointer(toCoreUserIds, idsAllocator);
    return sendMessageDelegate_(nativeInstance_.state, messagePtr, idsPtr, &RuvoSocialMessagingApiSendMessageOnResponse,
                                UserData(nativeAllocationsHandler));
}

// Registers one success and one failure callback for the fetcher. The interval goes to the library
// as given, zero and negative values included.
std::int64_t SocialMessaging::ScheduleMessageFetcher(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                                                     Data::SocialMessagingFailureCallback onFailure,
                                                     const std::int64_t fetchIntervalSeconds,
                                                     HandlerPtr& nativeAllocationsHandler,
                                                     DispatcherPtr callbackThreadDispatcher) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // Whatever handler the caller passed in is replaced. This assignment has to come before the
    // delegate call, which derives userData from the new handler.
    nativeAllocationsHandler = Register(RuvoSocialMessagingApiScheduleMessageFetcherOnSuccessId, Boxed(std::move(onSuccess)),
                                        std::move(onFailure), std::move(callbackThreadDispatcher));
    return scheduleMessageFetcherDelegate_(nativeInstance_.state, &RuvoSocialMessagingApiScheduleMessageFetcherOnSuccess,
                                           &RuvoSocialMessagingApiScheduleMessageFetcherOnFailure, fetchIntervalSeconds,
                                           UserData(nativeAllocationsHandler));
}

// Passes only the library state, so it takes no number from ScheduleMessageFetcher to pick a
// fetcher by. The handler and its registered callbacks are left alone and stay with the caller.
void SocialMessaging::CancelMessageFetcher() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    cancelMessageFetcherDelegate_(nativeInstance_.state);
}

// The same steps as ScheduleMessageFetcher without an interval, under separate ids, so the two
// methods' callbacks cannot be mixed up even though their payload type is the same.
std::int64_t SocialMessaging::FetchMessages(Data::SocialMessagingReceivedMessagesCallback onSuccess,
                                            Data::SocialMessagingFailureCallback onFailure,
                                            HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    nativeAllocationsHandler = Register(RuvoSocialMessagingApiFetchMessagesOnSuccessId, Boxed(std::move(onSuccess)),
                                        std::move(onFailure), std::move(callbackThreadDispatcher));
    // Both entries receive the same userData; the id built into each entry is what tells success
    // from failure.
    return fetchMessagesDelegate_(nativeInstance_.state, &RuvoSocialMessagingApiFetchMessagesOnSuccess,
                                  &RuvoSocialMessagingApiFetchMessagesOnFailure, UserData(nativeAllocationsHandler));
}

// Follows the FetchMessages pattern, but the success callback receives a list of message type
// properties.
std::int64_t SocialMessaging::RequestMessageTypeProperties(Data::SocialMessagingMessageTypePropertiesCallback onSuccess,
                                                           Data::SocialMessagingFailureCallback onFailure,
                                                           HandlerPtr& nativeAllocationsHandler,
                                                           DispatcherPtr callbackThreadDispatcher) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    nativeAllocationsHandler = Register(RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccessId, Boxed(std::move(onSuccess)),
                                        std::move(onFailure), std::move(callbackThreadDispatcher));
    return requestMessageTypePropertiesDelegate_(nativeInstance_.state, &RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccess,
                                                 &RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailure,
                                                 UserData(nativeAllocationsHandler));
}

// A static function, so its address fits the C callback type; the instance is not needed because
// userData leads to the handler. The id must be the one SendMessage registered.
void SocialMessaging::RuvoSocialMessagingApiSendMessageOnResponse(
    const Data::Marshaling_C_API_SocialMessagingSentMessageResult* const result, void* const userData) noexcept {
    PayloadEntry<Data::SocialMessagingSentMessageResult>("SocialMessaging.RuvoSocialMessagingApiSendMessageOnResponse",
                                                         RuvoSocialMessagingApiSendMessageOnResponseId, result, userData);
}

// Reads the same struct type as the FetchMessages success entry, so the id and the name are all
// that separate the two.
void SocialMessaging::RuvoSocialMessagingApiScheduleMessageFetcherOnSuccess(
    const Data::Marshaling_C_API_SocialMessagingReceivedMessages* const messages, void* const userData) noexcept {
    PayloadEntry<Data::SocialMessagingReceivedMessages>("SocialMessaging.RuvoSocialMessagingApiScheduleMessageFetcherOnSuccess",
                                                        RuvoSocialMessagingApiScheduleMessageFetcherOnSuccessId, messages, userData);
}

// Uses the id that Register formed as success id plus one.
void SocialMessaging::RuvoSocialMessagingApiScheduleMessageFetcherOnFailure(const std::int32_t result,
                                                                            void* const userData) noexcept {
    FailureEntry("SocialMessaging.RuvoSocialMessagingApiScheduleMessageFetcherOnFailure",
                 RuvoSocialMessagingApiScheduleMessageFetcherOnFailureId, result, userData);
}

void SocialMessaging::RuvoSocialMessagingApiFetchMessagesOnSuccess(
    const Data::Marshaling_C_API_SocialMessagingReceivedMessages* const messages, void* const userData) noexcept {
    PayloadEntry<Data::SocialMessagingReceivedMessages>("SocialMessaging.RuvoSocialMessagingApiFetchMessagesOnSuccess",
                                                        RuvoSocialMessagingApiFetchMessagesOnSuccessId, messages, userData);
}

void SocialMessaging::RuvoSocialMessagingApiFetchMessagesOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("SocialMessaging.RuvoSocialMessagingApiFetchMessagesOnFailure", RuvoSocialMessagingApiFetchMessagesOnFailureId,
                 result, userData);
}

// The template argument must match the struct in the signature, since its reader interprets the
// raw address.
void SocialMessaging::RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccess(
    const Data::Marshaling_C_API_SocialMessagingMessageTypePropertiesList* const propertiesList, void* const userData) noexcept {
    PayloadEntry<Data::SocialMessagingMessageTypePropertiesList>(
        "SocialMessaging.RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccess",
        RuvoSocialMessagingApiRequestMessageTypePropertiesOnSuccessId, propertiesList, userData);
}

void SocialMessaging::RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailure(const std::int32_t result,
                                                                                  void* const userData) noexcept {
    FailureEntry("SocialMessaging.RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailure",
                 RuvoSocialMessagingApiRequestMessageTypePropertiesOnFailureId, result, userData);
}

}  // namespace Vesk::RUVO::SocialMessaging::API
