/*
 * Declares the friendship operations, the callback ids and the static entries through which a
 * native library would report back. An operation with an outcome takes a success or payload
 * callback, a failure callback and a handler, and owns two neighbouring ids with two matching
 * entries. Lists of invites, friends and recommended players follow a different pattern: a getter
 * returns an object directly, a request returns nothing, and a subscription takes the payload and
 * failure callbacks. The native block and the default dispatcher are the state the class holds.
 */
#pragma once
// The friendship module, excluded from this build: no native library is bound and the
// constructor always throws "The Friendship Module has been excluded from the build using
// the preprocessing directive 'EXCLUDE_RUVO_FRIENDSHIP' and cannot be instantiated.". The
// operations and callback entries keep the shape of the bound modules over the 22-entry table.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Friendship/API/IFriendship.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/ActionMultiParams.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Friendship::API {

// Compile-time facts about the module: its name, the modules it depends on and the directive named
// in the exclusion error. The members are static constants, so no object of this type is needed.
struct FriendshipDescriptor {
    static constexpr std::string_view ModuleName = "Friendship";
    // Seven entries in the same order as the constructor's seven module parameters; change both
    // together.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::JsonRpc,
        ModuleApiBase::ModuleType::CuidProvider,    ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::SessionKeyProvider,
        ModuleApiBase::ModuleType::UrlProvider};
    static constexpr const char* ExclusionDirective = "EXCLUDE_RUVO_FRIENDSHIP";
};

class Friendship : public ModuleApiBase::RuvoModule, public IFriendship {
public:
    using Descriptor = FriendshipDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    // Ids run from 0 to 19 in pairs, one pair for each operation with callbacks. The success or
    // payload id is even and the failure id is the next number: the seventh pair, RemoveFriend,
    // has 2 * 6 = 12 and 13. A new operation should take the next free pair, so that existing ids
    // keep their meaning.
    static constexpr std::int32_t RuvoFriendshipApiSendInviteOnSuccessId = 0;
    static constexpr std::int32_t RuvoFriendshipApiSendInviteOnFailureId = 1;
    static constexpr std::int32_t RuvoFriendshipApiCancelInviteOnSuccessId = 2;
    static constexpr std::int32_t RuvoFriendshipApiCancelInviteOnFailureId = 3;
    // For a subscription the even id stands for a received payload instead of a plain success; the
    // failure id still follows it, here 4 and 5.
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceivedId = 4;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToSentInvitesReceivedOnFailureId = 5;
    static constexpr std::int32_t RuvoFriendshipApiAcceptInviteOnSuccessId = 6;
    static constexpr std::int32_t RuvoFriendshipApiAcceptInviteOnFailureId = 7;
    static constexpr std::int32_t RuvoFriendshipApiRejectInviteOnSuccessId = 8;
    static constexpr std::int32_t RuvoFriendshipApiRejectInviteOnFailureId = 9;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnReceivedInvitesReceivedId = 10;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnFailureId = 11;
    static constexpr std::int32_t RuvoFriendshipApiRemoveFriendOnSuccessId = 12;
    static constexpr std::int32_t RuvoFriendshipApiRemoveFriendOnFailureId = 13;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceivedId = 14;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToFriendsReceivedOnFailureId = 15;
    static constexpr std::int32_t RuvoFriendshipApiUpdateDataForRecommendedPlayersOnSuccessId = 16;
    static constexpr std::int32_t RuvoFriendshipApiUpdateDataForRecommendedPlayersOnFailureId = 17;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnRecommendedPlayersReceivedId = 18;
    static constexpr std::int32_t RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailureId = 19;

    // The seven dependencies share one pointer type, so swapped arguments compile without a
    // warning. The dispatcher is optional and defaults to null.
    Friendship(Dependency logger, Dependency jsonRpc, Dependency cuidProvider, Dependency fileSystem,
               Dependency rootDirProvider, Dependency sessionKeyProvider, Dependency urlProvider,
               DispatcherPtr callbackThreadDispatcher = nullptr);

    // Takes the id of a user, while CancelInvite, AcceptInvite and RejectInvite take the id of an
    // invite. Both are plain 64-bit integers, so the compiler does not catch a mix-up.
    std::int64_t SendInvite(std::int64_t toCoreUserId, const Text& source, Data::FriendshipSuccessCallback onSuccess,
                            Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                            DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Expects the id of an invite that was sent; ids of received invites belong to AcceptInvite
    // and RejectInvite.
    std::int64_t CancelInvite(std::int64_t sentInviteId, Data::FriendshipSuccessCallback onSuccess,
                              Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Hands its result back directly and has no failure callback. The result is a shared pointer,
    // so callers should allow for null before reading it.
    std::shared_ptr<Data::FriendshipInvites> GetSentInvites(Data::FriendshipInviteStatus inviteStatus) override;
    // Returns nothing and takes no callback, so the caller cannot learn the outcome from this
    // call; the payload and failure callbacks belong to SubscribeToSentInvitesReceived.
    void RequestSentInvites(Data::FriendshipInviteStatus inviteStatus) override;
    // Takes no invite status, unlike the getter and the request, so a subscriber cannot narrow the
    // payloads by status through this call.
    std::int64_t SubscribeToSentInvitesReceived(Data::FriendshipInvitesCallback onSentInvitesReceived,
                                                Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                                DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Has the same signature as RejectInvite, so exchanging the two calls by mistake would still
    // compile.
    std::int64_t AcceptInvite(std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                              Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t RejectInvite(std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                              Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Shares its return type with GetSentInvites, so the type alone does not tell which direction
    // the invites have.
    std::shared_ptr<Data::FriendshipInvites> GetReceivedInvites(Data::FriendshipInviteStatus inviteStatus) override;
    void RequestReceivedInvites(Data::FriendshipInviteStatus inviteStatus) override;
    // Uses the same payload callback type as the sent-invites subscription but has its own ids, 10
    // and 11, which keep the two deliveries apart.
    std::int64_t SubscribeToReceivedInvitesReceived(Data::FriendshipInvitesCallback onReceivedInvitesReceived,
                                                    Data::FriendshipFailureCallback onFailure,
                                                    HandlerPtr& nativeAllocationsHandler,
                                                    DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Identifies the friendship by the other user's id, not by the invite that led to it.
    std::int64_t RemoveFriend(std::int64_t withCoreUserId, Data::FriendshipSuccessCallback onSuccess,
                              Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::shared_ptr<Data::FriendshipFriends> GetFriends(Data::FriendshipFriendOrder order) override;
    // Image sizes and includeSelf exist only on the request; GetFriends can choose nothing but the
    // order.
    void RequestFriends(const ArrayPtr<Data::FriendshipImageSize>& imageSizes, Data::FriendshipFriendOrder order,
                        bool includeSelf) override;
    // The callback receives a friends payload, so it cannot be exchanged with the invite
    // subscriptions, whose callback type differs.
    std::int64_t SubscribeToFriendsReceived(Data::FriendshipFriendsCallback onFriendsReceived,
                                            Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                            DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes no parameters; search parameters and image sizes are given to
    // RequestRecommendedPlayers instead.
    std::shared_ptr<Data::FriendshipRecommendedPlayers> GetRecommendedPlayers() override;
    void RequestRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                   const ArrayPtr<Data::FriendshipImageSize>& imageSizes) override;
    // Unlike RequestRecommendedPlayers, this reports its own success or failure, under ids 16 and
    // 17, and takes no image sizes.
    std::int64_t UpdateDataForRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                                 Data::FriendshipSuccessCallback onSuccess,
                                                 Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                                 DispatcherPtr callbackThreadDispatcher = nullptr) override;
    std::int64_t SubscribeToRecommendedPlayersReceived(Data::FriendshipRecommendedPlayersCallback onRecommendedPlayersReceived,
                                                       Data::FriendshipFailureCallback onFailure,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Takes one 64-bit handle and returns nothing, so a caller gets no sign of whether the handle
    // was known.
    void UnsubscribeCallback(std::int64_t callbackHandle) override;

    // Native-callback entries handed to the library; each reports its own name on a throw.
    static void RuvoFriendshipApiSendInviteOnSuccess(void* userData) noexcept;
    // Failure entries receive a 32-bit result code ahead of userData, while plain success entries
    // receive userData alone. The signatures must match the C function pointer types exactly,
    // because the library calls them directly.
    static void RuvoFriendshipApiSendInviteOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiCancelInviteOnSuccess(void* userData) noexcept;
    static void RuvoFriendshipApiCancelInviteOnFailure(std::int32_t result, void* userData) noexcept;
    // The payload arrives as a pointer to a native struct, so it has to be converted to the C++
    // type before a subscriber's callback can take it.
    static void RuvoFriendshipApiSubscribeToSentInvitesReceivedOnSentInvitesReceived(const Data::Marshaling_C_API_FriendshipInvites* payload, void* userData) noexcept;
    static void RuvoFriendshipApiSubscribeToSentInvitesReceivedOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiAcceptInviteOnSuccess(void* userData) noexcept;
    static void RuvoFriendshipApiAcceptInviteOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiRejectInviteOnSuccess(void* userData) noexcept;
    static void RuvoFriendshipApiRejectInviteOnFailure(std::int32_t result, void* userData) noexcept;
    // Takes the same native struct as the sent-invites entry; only the entry itself, and the id
    // that goes with it, tells the two directions apart.
    static void RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnReceivedInvitesReceived(const Data::Marshaling_C_API_FriendshipInvites* payload, void* userData) noexcept;
    static void RuvoFriendshipApiSubscribeToReceivedInvitesReceivedOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiRemoveFriendOnSuccess(void* userData) noexcept;
    static void RuvoFriendshipApiRemoveFriendOnFailure(std::int32_t result, void* userData) noexcept;
    // Being static, the entry has no object to work on, so userData must lead to the registered
    // callbacks.
    static void RuvoFriendshipApiSubscribeToFriendsReceivedOnFriendsReceived(const Data::Marshaling_C_API_FriendshipFriends* payload, void* userData) noexcept;
    static void RuvoFriendshipApiSubscribeToFriendsReceivedOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiUpdateDataForRecommendedPlayersOnSuccess(void* userData) noexcept;
    static void RuvoFriendshipApiUpdateDataForRecommendedPlayersOnFailure(std::int32_t result, void* userData) noexcept;
    static void RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnRecommendedPlayersReceived(const Data::Marshaling_C_API_FriendshipRecommendedPlayers* payload, void* userData) noexcept;
    // The last of twenty entries, matching ids 0 to 19 one to one. They are noexcept, so an
    // exception that got out would terminate the process instead of crossing into C code.
    static void RuvoFriendshipApiSubscribeToRecommendedPlayersReceivedOnFailure(std::int32_t result, void* userData) noexcept;

private:
    // Takes one id for two callbacks, in line with the pairing above: with firstId 14 the payload
    // callback has 14 and the failure callback belongs to 15. The first callback is type-erased
    // because its payload differs between operations, while the failure callback has one type
    // throughout.
    HandlerPtr Register(std::int32_t firstId, ModuleApiBase::Callbacks::ActionMultiParams first,
                        Data::FriendshipFailureCallback failure, DispatcherPtr dispatcher);

    // The block's table holds the 22 bound entries; nothing in this build fills it.
    Data::FriendshipModule nativeInstance_{};
    // Module-wide dispatcher, separate from the one each operation with callbacks can be given.
    // Both default to null, so code that uses either must handle its absence.
    DispatcherPtr callbackThreadDispatcher_;
};

}  // namespace Vesk::RUVO::Friendship::API
