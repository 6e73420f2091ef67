/*
 * Forwards friendship calls to a native function table and turns native callbacks back into C++
 * ones. An asynchronous call registers two callbacks under a new handler, passes the handler's
 * address as userData along with two static entry functions, and returns the native number. When
 * the native side calls an entry function, it gives back that userData, which together with a
 * fixed callback id leads RunCallbackEntry to the registered callback. Getters skip this path:
 * they copy the native answer and return it for deletion at once. The methods share the native
 * instance and the default dispatcher, and enter a call scope before using either.
 */
#include "Vesk/RUVO/Friendship/API/Friendship.hpp"

#include <any>
#include <optional>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/CallbackEntry.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"

namespace Vesk::RUVO::Friendship::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;
using ModuleApiBase::Callbacks::RunCallbackEntry;

namespace {

// Turns the handler into the opaque pointer that the C interface carries. A void pointer holds no
// reference count, so by itself it does not extend the handler's life.
void* UserData(const HandlerPtr& handler) { return Marshaling::ToPointer(NativeAllocationsManager::GetAddress(handler)); }

// The result borrows from the string, so it is valid while text is alive and unchanged. A null
// text stays null and does not become an empty string.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

// An array argument laid out as one C array of twins in its own allocator; null passes
// pointer 0 and count 0.
template <typename R, typename Extension>
struct LaidOutArray {
    // Owns the memory that pointer refers to, so pointer must not be used once this object is
    // gone. It stays empty for a null array, and no allocator is created in that case.
    std::optional<MultiLevelStructAllocator> allocator;
    const typename R::Native* pointer = nullptr;
    std::int32_t count = 0;

    explicit LaidOutArray(const ArrayPtr<R>& array) {
        if (!array) {
            return;
        }
        // The allocator has to exist before the layout call below, which draws its memory from it.
        allocator.emplace();
        // The layout call gives a numeric address, cast here to the element type so that the
        // native side can index it. With two search parameters of 16 bytes each, the second is
        // found at pointer + 1, 16 bytes further on.
        pointer = static_cast<const typename R::Native*>(Marshaling::ToPointer(Extension::MarshalingAllocMemory(*array, *allocator)));
        // An empty but non-null array also gets here: count is then 0 while pointer is whatever
        // the layout call returned, so emptiness is told by the count and not by the pointer.
        count = static_cast<std::int32_t>(array->size());
    }
};

using ImageSizes = LaidOutArray<Data::FriendshipImageSize, Data::MarshalingFriendshipImageSizeExtension>;
using SearchParams = LaidOutArray<Data::FriendshipSearchParam, Data::MarshalingFriendshipSearchParamExtension>;

// Shared body of the success entries, whose callbacks take no arguments, hence the empty list. The
// noexcept matters because these functions are called from native code: an exception that got out
// would end the process through std::terminate and not unwind through foreign frames.
void SuccessEntry(const char* name, const std::int32_t id, void* const userData) noexcept {
    RunCallbackEntry(name, userData, id, [] { return std::vector<std::any>{}; });
}

// Shared body of the entries that deliver a list. R chooses both the C twin accepted as payload
// and the reader that turns it into a record.
template <typename R>
void PayloadEntry(const char* name, const std::int32_t id, const typename R::Native* const payload,
                  void* const userData) noexcept {
    // Reading the payload inside the lambda leaves the moment of conversion to RunCallbackEntry.
    // The lambda captures the parameter by reference, so it has to be called before this function
    // returns.
    RunCallbackEntry(name, userData, id, [&] {
        // The record goes into the argument list as the single element. The payload is not passed
        // to a delete entry here, unlike the answer of a getter.
        return std::vector<std::any>{std::any(R::MarshalingReader::GetInstance(Marshaling::ToAddress(payload)))};
    });
}

// std::any gives a value back by its exact type, so the number is cast to the enumeration before
// it is boxed; a stored int32_t would not match a callback that takes FriendshipResultCode. A
// result of 4, for example, arrives as RUVO_FRIENDSHIP_RESULT_ALREADY_FRIENDS.
void FailureEntry(const char* name, const std::int32_t id, const std::int32_t resultCode, void* const userData) noexcept {
    RunCallbackEntry(name, userData, id,
                     [&] { return std::vector<std::any>{std::any(static_cast<Data::FriendshipResultCode>(resultCode))}; });
}

// A getter's answer copied, then handed to its delete entry in every case, null included.
template <typename R, typename Pointer, typename Delete>
std::shared_ptr<R> ReadAndDelete(const Data::FriendshipState state, Pointer* const pointer, Delete deleteEntry) {
    // Declared outside the try block so that it is still in scope for the return after the
    // deletion.
    std::shared_ptr<R> record;
    try {
        record = R::MarshalingReader::GetInstance(Marshaling::ToAddress(pointer));
    } catch (...) {
        // When the copy fails, the native memory is still given back before the same exception
        // goes on to the caller.
        deleteEntry(state, pointer);
        throw;
    }
    // Deletion waits for the copy to finish, because the reader follows pointers inside this
    // memory.
    deleteEntry(state, pointer);
    return record;
}

}  // namespace

// The parameters are unnamed because none is used. The call throws with the module's name and the
// exclusion directive, so construction does not complete and the destructor does not run.
Friendship::Friendship(Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, Dependency, DispatcherPtr) {
    ModuleApiBase::ThrowExcludedFromBuild(Descriptor::ModuleName, Descriptor::ExclusionDirective);
}

// Everything below is unreachable in this build (no instance exists); it keeps the shape of
// the bound modules.
HandlerPtr Friendship::Register(const std::int32_t firstId, ModuleApiBase::Callbacks::ActionMultiParams first,
                                Data::FriendshipFailureCallback failure, DispatcherPtr dispatcher) {
    // The fallback is settled before either registration, so both callbacks of an operation get
    // the same dispatcher.
    if (!dispatcher) {
        dispatcher = callbackThreadDispatcher_;
    }
    HandlerPtr handler = NativeAllocationsManager::CreateHandler();
    // The dispatcher is passed without std::move because the next registration needs it again.
    NativeAllocationsManager::RegisterCallback(handler, firstId, std::move(first), dispatcher);
    // The failure callback is stored under the id right after the first one, so the two ids of an
    // operation have to be consecutive: with a first id of n, the failure entry must look up n +
    // 1. Renumbering one of them alone would leave the failure entry looking under an id that this
    // handler does not hold.
    NativeAllocationsManager::RegisterCallback(handler, firstId + 1, Boxed(std::move(failure)), dispatcher);
    return handler;
}

// Opens an asynchronous method. It relies on the parameter names onFailure,
// nativeAllocationsHandler and callbackThreadDispatcher, and leaves behind the locals call,
// userData, api and state. Registration comes before the native call, so a callback fired from
// within that call already finds its entry. Both callbacks and the dispatcher are moved from and
// must not be used afterwards. It expands to several statements, so it belongs directly in a
// function body, not behind an if without braces.
#define FRIENDSHIP_BEGIN(Name, First, firstCallback)                                                              \
    const CallScope call = EnterCall(Descriptor::ModuleName);                                                     \
    nativeAllocationsHandler = Register(RuvoFriendshipApi##Name##First##Id, Boxed(std::move(firstCallback)),      \
                                        std::move(onFailure), std::move(callbackThreadDispatcher));               \
    void* const userData = UserData(nativeAllocationsHandler);                                                    \
    const Data::FriendshipApi& api = nativeInstance_.api;                                                         \
    const Data::FriendshipState state = nativeInstance_.state
// Supplies the last three arguments in the order the delegates declare them. Name and First are
// pasted into function names here and into the id in FRIENDSHIP_BEGIN, so both macros need the
// same pair: SendInvite and OnSuccess give RuvoFriendshipApiSendInviteOnSuccess.
#define FRIENDSHIP_CALLBACKS(Name, First) &RuvoFriendshipApi##Name##First, &RuvoFriendshipApi##Name##OnFailure, userData

std::int64_t Friendship::SendInvite(const std::int64_t toCoreUserId, const Text& source, Data::FriendshipSuccessCallback onSuccess,
                                    Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                    DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(SendInvite, OnSuccess, onSuccess);
    // The source text is lent to the native side without a copy, and source is itself a reference,
    // so the caller's text has to stay alive until this returns.
    return api.send_invite(state, toCoreUserId, CText(source), FRIENDSHIP_CALLBACKS(SendInvite, OnSuccess));
}

std::int64_t Friendship::CancelInvite(const std::int64_t sentInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(CancelInvite, OnSuccess, onSuccess);
    return api.cancel_invite(state, sentInviteId, FRIENDSHIP_CALLBACKS(CancelInvite, OnSuccess));
}

std::shared_ptr<Data::FriendshipInvites> Friendship::GetSentInvites(const Data::FriendshipInviteStatus inviteStatus) {
    // Held until the function returns, so the native read, the copy and the deletion below fall
    // within one call scope.
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const auto& api = nativeInstance_.api;
    // Arguments are evaluated before ReadAndDelete starts, so the getter has already run when the
    // try block there opens. The delete entry has to suit the type the getter returns.
    return ReadAndDelete<Data::FriendshipInvites>(nativeInstance_.state, api.get_sent_invites(nativeInstance_.state, inviteStatus),
                                                  api.delete_invites);
}

void Friendship::RequestSentInvites(const Data::FriendshipInviteStatus inviteStatus) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // The entry returns void and takes no callback, so the caller learns nothing here about how
    // the request went.
    nativeInstance_.api.request_sent_invites(nativeInstance_.state, inviteStatus);
}

std::int64_t Friendship::SubscribeToSentInvitesReceived(Data::FriendshipInvitesCallback onSentInvitesReceived,
                                                        Data::FriendshipFailureCallback onFailure,
                                                        HandlerPtr& nativeAllocationsHandler,
                                                        DispatcherPtr callbackThreadDispatcher) {
    // The first callback takes a payload here, but registration is the same as for a success
    // callback, because Boxed brings both kinds to one type.
    FRIENDSHIP_BEGIN(SubscribeToSentInvitesReceived, OnSentInvitesReceived, onSentInvitesReceived);
    return api.subscribe_to_sent_invites_received(state, FRIENDSHIP_CALLBACKS(SubscribeToSentInvitesReceived, OnSentInvitesReceived));
}

std::int64_t Friendship::AcceptInvite(const std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(AcceptInvite, OnSuccess, onSuccess);
    return api.accept_invite(state, receivedInviteId, FRIENDSHIP_CALLBACKS(AcceptInvite, OnSuccess));
}

std::int64_t Friendship::RejectInvite(const std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(RejectInvite, OnSuccess, onSuccess);
    // reject_invite and accept_invite have the same signature, so the compiler would take either
    // here. The table entry and the name given to the two macros have to be kept in step by hand.
    return api.reject_invite(state, receivedInviteId, FRIENDSHIP_CALLBACKS(RejectInvite, OnSuccess));
}

std::shared_ptr<Data::FriendshipInvites> Friendship::GetReceivedInvites(const Data::FriendshipInviteStatus inviteStatus) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const auto& api = nativeInstance_.api;
    // Shares delete_invites with GetSentInvites, since both getters return the same struct type.
    return ReadAndDelete<Data::FriendshipInvites>(nativeInstance_.state,
                                                  api.get_received_invites(nativeInstance_.state, inviteStatus), api.delete_invites);
}

void Friendship::RequestReceivedInvites(const Data::FriendshipInviteStatus inviteStatus) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    nativeInstance_.api.request_received_invites(nativeInstance_.state, inviteStatus);
}

std::int64_t Friendship::SubscribeToReceivedInvitesReceived(Data::FriendshipInvitesCallback onReceivedInvitesReceived,
                                                            Data::FriendshipFailureCallback onFailure,
                                                            HandlerPtr& nativeAllocationsHandler,
                                                            DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(SubscribeToReceivedInvitesReceived, OnReceivedInvitesReceived, onReceivedInvitesReceived);
    return api.subscribe_to_received_invites_received(
        state, FRIENDSHIP_CALLBACKS(SubscribeToReceivedInvitesReceived, OnReceivedInvitesReceived));
}

std::int64_t Friendship::RemoveFriend(const std::int64_t withCoreUserId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(RemoveFriend, OnSuccess, onSuccess);
    // This id names a user, unlike the invite ids above. Both are int64_t, so a mix-up is not
    // caught by the compiler.
    return api.remove_friend(state, withCoreUserId, FRIENDSHIP_CALLBACKS(RemoveFriend, OnSuccess));
}

std::shared_ptr<Data::FriendshipFriends> Friendship::GetFriends(const Data::FriendshipFriendOrder order) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const auto& api = nativeInstance_.api;
    return ReadAndDelete<Data::FriendshipFriends>(nativeInstance_.state, api.get_friends(nativeInstance_.state, order),
                                                  api.delete_friends);
}

void Friendship::RequestFriends(const ArrayPtr<Data::FriendshipImageSize>& imageSizes, const Data::FriendshipFriendOrder order,
                                const bool includeSelf) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // Has to outlive the native call below, which is given a pointer into its memory. Being
    // declared after the call scope, it is destroyed before that scope ends.
    const ImageSizes sizes(imageSizes);
    nativeInstance_.api.request_friends(nativeInstance_.state, sizes.pointer, sizes.count, order,
                                        static_cast<std::uint8_t>(includeSelf ? 1 : 0));
}

std::int64_t Friendship::SubscribeToFriendsReceived(Data::FriendshipFriendsCallback onFriendsReceived,
                                                    Data::FriendshipFailureCallback onFailure,
                                                    HandlerPtr& nativeAllocationsHandler,
                                                    DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(SubscribeToFriendsReceived, OnFriendsReceived, onFriendsReceived);
    return api.subscribe_to_friends_received(state, FRIENDSHIP_CALLBACKS(SubscribeToFriendsReceived, OnFriendsReceived));
}

std::shared_ptr<Data::FriendshipRecommendedPlayers> Friendship::GetRecommendedPlayers() {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    const auto& api = nativeInstance_.api;
    return ReadAndDelete<Data::FriendshipRecommendedPlayers>(nativeInstance_.state, api.get_recommended_players(nativeInstance_.state),
                                                             api.delete_recommended_players);
}

void Friendship::RequestRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                           const ArrayPtr<Data::FriendshipImageSize>& imageSizes) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // The search parameters are laid out first and their allocator disposed first.
    std::optional<SearchParams> params(std::in_place, searchParams);
    // The optionals make the order of release explicit. Plain locals are destroyed in reverse
    // order of declaration, which would dispose of the image sizes first.
    std::optional<ImageSizes> sizes(std::in_place, imageSizes);
    nativeInstance_.api.request_recommended_players(nativeInstance_.state, params->pointer, params->count, sizes->pointer,
                                                    sizes->count);
    // Comes after the native call, which is given pointers into both arrays. Once reset, the
    // optionals are empty and their own destructors have nothing left to release.
    params.reset();
    sizes.reset();
}

std::int64_t Friendship::UpdateDataForRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                                         Data::FriendshipSuccessCallback onSuccess,
                                                         Data::FriendshipFailureCallback onFailure,
                                                         HandlerPtr& nativeAllocationsHandler,
                                                         DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(UpdateDataForRecommendedPlayers, OnSuccess, onSuccess);
    // Laid out after registration, so nativeAllocationsHandler is already set if this step throws.
    // The array lasts until the native number has been obtained, and is released before the call
    // scope ends.
    const SearchParams params(searchParams);
    return api.update_data_for_recommended_players(state, params.pointer, params.count,
                                                   FRIENDSHIP_CALLBACKS(UpdateDataForRecommendedPlayers, OnSuccess));
}

std::int64_t Friendship::SubscribeToRecommendedPlayersReceived(Data::FriendshipRecommendedPlayersCallback onRecommendedPlayersReceived,
                                                               Data::FriendshipFailureCallback onFailure,
                                                               HandlerPtr& nativeAllocationsHandler,
                                                               DispatcherPtr callbackThreadDispatcher) {
    FRIENDSHIP_BEGIN(SubscribeToRecommendedPlayersReceived, OnRecommendedPlayersReceived, onRecommendedPlayersReceived);
    return api.subscribe_to_recommended_players_received(
        state, FRIENDSHIP_CALLBACKS(SubscribeToRecommendedPlayersReceived, OnRecommendedPlayersReceived));
}

void Friendship::UnsubscribeCallback(const std::int64_t callbackHandle) {
    const CallScope call = EnterCall(Descriptor::ModuleName);
    // Tells the native side alone: this method removes nothing from NativeAllocationsManager,
    // where the subscription's callbacks were registered.
    nativeInstance_.api.unsubscribe_callback(nativeInstance_.state, callbackHandle);
}

#undef FRIENDSHIP_BEGIN
#undef FRIENDSHIP_CALLBACKS

// The static entry functions from here on are given to the native side as plain C function
// pointers. They have no object to work on and find their target through userData. Each joins a
// name, a callback id and one of the three shared bodies; the name is just text to the compiler,
// so it has to be kept equal to the function's own name by hand.
void Friendship::RuvoFriendshipApiSendInviteOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiSendInviteOnSuccess", RuvoFriendshipApiSendInviteOnSuccessId, userData);
}

// The result is passed on as received, with no check that it is one of the known codes.
void Friendship::RuvoFriendshipApiSendInviteOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiSendInviteOnFailure", RuvoFriendshipApiSendInviteOnFailureId, result, userData);
}

void Friendship::RuvoFriendshipApiCancelInviteOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiCancelInviteOnSuccess", RuvoFriendshipApiCancelInviteOnSuccessId, userData);
}

void Friendship::RuvoFriendshipApiCancelInviteOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiCancelInviteOnFailure", RuvoFriendshipApiCancelInviteOnFailureId, result, userData);
}

// The template argument has to fit the payload: PayloadEntry takes a pointer to that record's own
// C twin, so naming a record of another type does not compile.
void Friendship::RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceived(const Data::Marshaling_C_API_FriendshipInvites* const payload, void* const userData) noexcept {
    PayloadEntry<Data::FriendshipInvites>("Friendship.RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceived", RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceivedId, payload, userData);
}

void Friendship::RuvoFriendshipApiSubscribeToSentInvitesReceivedOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiSubscribeToSentInvitesReceivedOnFailure", RuvoFriendshipApiSubscribeToSentInvitesReceivedOnFailureId, result, userData);
}

void Friendship::RuvoFriendshipApiAcceptInviteOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiAcceptInviteOnSuccess", RuvoFriendshipApiAcceptInviteOnSuccessId, userData);
}

void Friendship::RuvoFriendshipApiAcceptInviteOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiAcceptInviteOnFailure", RuvoFriendshipApiAcceptInviteOnFailureId, result, userData);
}

void Friendship::RuvoFriendshipApiRejectInviteOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiRejectInviteOnSuccess", RuvoFriendshipApiRejectInviteOnSuccessId, userData);
}

void Friendship::RuvoFriendshipApiRejectInviteOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiRejectInviteOnFailure", RuvoFriendshipApiRejectInviteOnFailureId, result, userData);
}

// Has the same payload type as the entry for sent invites, so the compiler cannot tell an id
// copied from there. The handler behind userData holds callbacks under this subscription's own
// ids, so that copied id would not lead to them.
void Friendship::RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnReceivedInvitesReceived(const Data::Marshaling_C_API_FriendshipInvites* const payload, void* const userData) noexcept {
    PayloadEntry<Data::FriendshipInvites>("Friendship.RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnReceivedInvitesReceived", RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnReceivedInvitesReceivedId, payload, userData);
}

void Friendship::RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnFailure", RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnFailureId, result, userData);
}

void Friendship::RuvoFriendshipApiRemoveFriendOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiRemoveFriendOnSuccess", RuvoFriendshipApiRemoveFriendOnSuccessId, userData);
}

void Friendship::RuvoFriendshipApiRemoveFriendOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiRemoveFriendOnFailure", RuvoFriendshipApiRemoveFriendOnFailureId, result, userData);
}

// The payload is const and is read, not changed. It comes from the same struct type that
// GetFriends reads, so both routes give callers the same kind of record.
void Friendship::RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceived(const Data::Marshaling_C_API_FriendshipFriends* const payload, void* const userData) noexcept {
    PayloadEntry<Data::FriendshipFriends>("Friendship.RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceived", RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceivedId, payload, userData);
}

void Friendship::RuvoFriendshipApiSubscribeToFriendsReceivedOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiSubscribeToFriendsReceivedOnFailure", RuvoFriendshipApiSubscribeToFriendsReceivedOnFailureId, result, userData);
}

// Completion is signalled without data. Records of the players are delivered by
// GetRecommendedPlayers and by the subscription entry below.
void Friendship::RuvoFriendshipApiUpdateDataForRecommendedPlayersOnSuccess(void* const userData) noexcept {
    SuccessEntry("Friendship.RuvoFriendshipApiUpdateDataForRecommendedPlayersOnSuccess", RuvoFriendshipApiUpdateDataForRecommendedPlayersOnSuccessId, userData);
}

void Friendship::RuvoFriendshipApiUpdateDataForRecommendedPlayersOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiUpdateDataForRecommendedPlayersOnFailure", RuvoFriendshipApiUpdateDataForRecommendedPlayersOnFailureId, result, userData);
}

// Uses the same reader as GetRecommendedPlayers, so a change to the player's field table affects
// both routes at once.
void Friendship::RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnRecommendedPlayersReceived(const Data::Marshaling_C_API_FriendshipRecommendedPlayers* const payload, void* const userData) noexcept {
    PayloadEntry<Data::FriendshipRecommendedPlayers>("Friendship.RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnRecommendedPlayersReceived", RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnRecommendedPlayersReceivedId, payload, userData);
}

// Its failure id belongs to the subscription and differs from that of
// UpdateDataForRecommendedPlayers, so each operation reports to the callback it was given.
void Friendship::RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailure(const std::int32_t result, void* const userData) noexcept {
    FailureEntry("Friendship.RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailure", RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailureId, result, userData);
}
}  // namespace Vesk::RUVO::Friendship::API
