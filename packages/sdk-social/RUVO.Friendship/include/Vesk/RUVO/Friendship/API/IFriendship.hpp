/*
 * Groups its calls into families for sent invites, received invites, friends and recommended
 * players. Within a family, a Get method returns a record directly, a Request method returns
 * nothing and takes no callback, and a Subscribe method takes a payload callback together with a
 * failure callback. Calls that change something take a success callback without data in place of
 * the payload one. The handler reference is an output: the implementation overwrites it before the
 * native call is made, so a variable reused for a second operation no longer holds the first
 * handler.
 */
#pragma once
// What the friendship module offers: friend invites (send, cancel, accept, reject), the
// friend list (read, remove), recommended players and subscriptions to updates of each.
// Each asynchronous operation hands its request's handler out through
// nativeAllocationsHandler; a null dispatcher means the module's own.
#include <cstdint>
#include <memory>
#include <vector>

#include "Vesk/RUVO/Friendship/Data/FriendshipData.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Friendship::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Text = Data::Text;
// An array argument; null passes no array at all.
template <typename R>
using ArrayPtr = std::shared_ptr<const std::vector<std::shared_ptr<R>>>;

// Virtual inheritance lets a class that reaches IRuvoModule by several paths hold a single copy of
// that base.
class IFriendship : public virtual ModuleApiBase::IRuvoModule {
public:
    // A null source is passed on as a null C string, while an empty one arrives as a pointer to an
    // empty string. The returned 64-bit number is what the native entry answered, handed back
    // unchanged.
    virtual std::int64_t SendInvite(std::int64_t toCoreUserId, const Text& source, Data::FriendshipSuccessCallback onSuccess,
                                    Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                    DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t CancelInvite(std::int64_t sentInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // The returned record is a copy: the native list it was read from has already been given back
    // for deletion when the caller receives it.
    virtual std::shared_ptr<Data::FriendshipInvites> GetSentInvites(Data::FriendshipInviteStatus inviteStatus) = 0;
    virtual void RequestSentInvites(Data::FriendshipInviteStatus inviteStatus) = 0;
    virtual std::int64_t SubscribeToSentInvitesReceived(Data::FriendshipInvitesCallback onSentInvitesReceived,
                                                        Data::FriendshipFailureCallback onFailure,
                                                        HandlerPtr& nativeAllocationsHandler,
                                                        DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Takes the id of a received invite, where CancelInvite takes that of a sent one. Both are
    // plain 64-bit numbers and the implementation does not check which list an id came from.
    virtual std::int64_t AcceptInvite(std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t RejectInvite(std::int64_t receivedInviteId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::shared_ptr<Data::FriendshipInvites> GetReceivedInvites(Data::FriendshipInviteStatus inviteStatus) = 0;
    virtual void RequestReceivedInvites(Data::FriendshipInviteStatus inviteStatus) = 0;
    virtual std::int64_t SubscribeToReceivedInvitesReceived(Data::FriendshipInvitesCallback onReceivedInvitesReceived,
                                                            Data::FriendshipFailureCallback onFailure,
                                                            HandlerPtr& nativeAllocationsHandler,
                                                            DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t RemoveFriend(std::int64_t withCoreUserId, Data::FriendshipSuccessCallback onSuccess,
                                      Data::FriendshipFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                      DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::shared_ptr<Data::FriendshipFriends> GetFriends(Data::FriendshipFriendOrder order) = 0;
    // The image sizes are laid out in temporary native memory that lasts for this call, so the
    // caller's vector is not referred to afterwards.
    virtual void RequestFriends(const ArrayPtr<Data::FriendshipImageSize>& imageSizes, Data::FriendshipFriendOrder order,
                                bool includeSelf) = 0;
    virtual std::int64_t SubscribeToFriendsReceived(Data::FriendshipFriendsCallback onFriendsReceived,
                                                    Data::FriendshipFailureCallback onFailure,
                                                    HandlerPtr& nativeAllocationsHandler,
                                                    DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::shared_ptr<Data::FriendshipRecommendedPlayers> GetRecommendedPlayers() = 0;
    // The two arrays are independent, so either may be null while the other is given.
    virtual void RequestRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                           const ArrayPtr<Data::FriendshipImageSize>& imageSizes) = 0;
    // Reports its outcome through callbacks, unlike RequestRecommendedPlayers, and takes no image
    // sizes.
    virtual std::int64_t UpdateDataForRecommendedPlayers(const ArrayPtr<Data::FriendshipSearchParam>& searchParams,
                                                         Data::FriendshipSuccessCallback onSuccess,
                                                         Data::FriendshipFailureCallback onFailure,
                                                         HandlerPtr& nativeAllocationsHandler,
                                                         DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::int64_t SubscribeToRecommendedPlayersReceived(Data::FriendshipRecommendedPlayersCallback onRecommendedPlayersReceived,
                                                               Data::FriendshipFailureCallback onFailure,
                                                               HandlerPtr& nativeAllocationsHandler,
                                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Takes a number of the same type that the Subscribe methods return and gives no result. It
    // has no access to the HandlerPtr handed out at subscription, which stays in the caller's
    // hands.
    virtual void UnsubscribeCallback(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::Friendship::API
