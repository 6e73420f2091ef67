/*
 * Defines the abstract guilds interface from a single macro list of operations. The list takes the
 * declaring macros and the words around each declaration as arguments, so the interface and its
 * implementation expand the same text and get identical signatures. An asynchronous operation has
 * its own parameters first and then the shared tail of callbacks, handler and dispatcher, while a
 * getter has only its own parameters and returns a record directly. Adding an operation to the
 * list adds a pure virtual here and an override in the implementing class, which then needs a
 * body.
 */
#pragma once
// The guilds module: joining, creating and reading guilds, invites and applications,
// moderation, search and suggestions. Asynchronous operations answer through their
// success or failure callback on a handler the caller owns; getters answer at once.
#include <cstdint>
#include <memory>

#include "Vesk/RUVO/Guilds/Data/GuildsRecords.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Guilds::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using Data::Text;

// The arguments every asynchronous operation ends with.
#define GUILDS_TAIL(SuccessType)                                                                     \
    Data::SuccessType onSuccess, Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler, \
        DispatcherPtr callbackThreadDispatcher = nullptr

// Every operation in interface order: X(async, name, own parameters, success type) for the
// asynchronous ones; getters and UnsubscribeCallback are declared by hand.
#define GUILDS_DECLARE_OPERATIONS(ASYNC, GETTER, VIRT, OVR)                                           \
    ASYNC(VIRT, OVR, AutoJoinGuild, (const Text& context, const Text& realm), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, AutoJoinSuggestedGuild, (const Text& context, const Text& realm, const std::shared_ptr<Data::GuildsProperties>& suggestProperties, const std::shared_ptr<Data::GuildsProperties>& createProperties), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, JoinGuild, (std::int64_t guildId), GuildsGuildSuccessCallback)                 \
    ASYNC(VIRT, OVR, CreateGuild, (const Text& context, const Text& realm, const std::shared_ptr<Data::GuildsCoreUserIds>& memberCoreUserIds, const std::shared_ptr<Data::GuildsCreationParams>& creationParams), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, UpdateGuild, (std::int64_t guildId, const std::shared_ptr<Data::GuildsCreationParams>& creationParams), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, LeaveGuild, (std::int64_t guildId), GuildsSuccessCallback)                     \
    ASYNC(VIRT, OVR, RequestMyGuild, (const Text& context), GuildsGuildSuccessCallback)             \
    GETTER(VIRT, OVR, GetMyGuild, (const Text& context), GuildsGuild)                               \
    ASYNC(VIRT, OVR, RequestMyGuilds, (), GuildsGuildListSuccessCallback)                           \
    GETTER(VIRT, OVR, GetMyGuilds, (), GuildsGuildList)                                             \
    ASYNC(VIRT, OVR, SendInvite, (std::int64_t guildId, std::int64_t toCoreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, AcceptInvite, (std::int64_t guildId), GuildsGuildSuccessCallback)              \
    ASYNC(VIRT, OVR, RejectInvite, (std::int64_t guildId), GuildsGuildSuccessCallback)              \
    ASYNC(VIRT, OVR, RequestMyInvites, (const Text& context), GuildsInviteListSuccessCallback)      \
    GETTER(VIRT, OVR, GetMyInvites, (const Text& context), GuildsInviteList)                        \
    ASYNC(VIRT, OVR, RequestAllMyInvites, (), GuildsInviteListSuccessCallback)                      \
    GETTER(VIRT, OVR, GetAllMyInvites, (), GuildsInviteList)                                        \
    ASYNC(VIRT, OVR, SendApplication, (std::int64_t guildId), GuildsGuildSuccessCallback)           \
    ASYNC(VIRT, OVR, CancelApplication, (std::int64_t guildId), GuildsGuildSuccessCallback)         \
    ASYNC(VIRT, OVR, AcceptApplication, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, RejectApplication, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, RequestApplications, (std::int64_t guildId), GuildsApplicationListSuccessCallback) \
    ASYNC(VIRT, OVR, RequestMyApplications, (const Text& context), GuildsMyApplicationListSuccessCallback) \
    GETTER(VIRT, OVR, GetMyApplications, (const Text& context), GuildsMyApplicationList)            \
    ASYNC(VIRT, OVR, RequestAllMyApplications, (), GuildsMyApplicationListSuccessCallback)          \
    GETTER(VIRT, OVR, GetAllMyApplications, (), GuildsMyApplicationList)                            \
    ASYNC(VIRT, OVR, RequestGuild, (std::int64_t guildId), GuildsGuildSuccessCallback)              \
    GETTER(VIRT, OVR, GetGuild, (std::int64_t guildId), GuildsGuild)                                \
    ASYNC(VIRT, OVR, BanMember, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, UnbanMember, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, KickMember, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, ChangeMemberStatus, (std::int64_t guildId, std::int64_t coreUserId, Data::GuildsMemberStatusType status), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, TransferOwnership, (std::int64_t guildId, std::int64_t coreUserId), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, RequestCommonGuildSettings, (), GuildsCommonGuildSettingsSuccessCallback)      \
    GETTER(VIRT, OVR, GetCommonGuildSettings, (), GuildsCommonGuildSettings)                        \
    ASYNC(VIRT, OVR, ReportAbusiveContent, (std::int64_t guildId, Data::GuildsAbuseType guildAbuseType), GuildsGuildSuccessCallback) \
    ASYNC(VIRT, OVR, SearchGuilds, (const std::shared_ptr<Data::GuildsSearchParams>& searchParams), GuildsSearchSuccessCallback) \
    ASYNC(VIRT, OVR, SuggestGuilds, (const std::shared_ptr<Data::GuildsSuggestParams>& suggestParams), GuildsSearchSuccessCallback)

// Strips the parentheses round an operation's parameters. The list keeps them in parentheses so
// that the commas between parameters do not split them into several macro arguments.
#define GUILDS_UNPAREN(...) __VA_ARGS__
// Gives the comma between an operation's own parameters and the shared tail, but only if there are
// any: (std::int64_t guildId) yields a comma, () yields nothing. Without the test, RequestMyGuilds
// would open its parameter list with a stray comma. __VA_OPT__ needs C++20.
#define GUILDS_COMMA_IF_ARGS(...) __VA_OPT__(,)
// Params comes with its parentheses, so writing GUILDS_UNPAREN Params forms a macro call. For
// JoinGuild in the interface the result is virtual std::int64_t JoinGuild(std::int64_t guildId,
// Data::GuildsGuildSuccessCallback onSuccess, and so on) = 0. The handler in the tail is a
// non-const reference, so the caller must pass a variable of its own. The dispatcher's nullptr
// default is repeated in the override, so a call gets the same default through either type.
#define GUILDS_DECLARE_ASYNC(VIRT, OVR, Name, Params, SuccessType)                                   \
    VIRT std::int64_t Name(GUILDS_UNPAREN Params GUILDS_COMMA_IF_ARGS Params GUILDS_TAIL(SuccessType)) OVR;
// Here Params keeps its parentheses, as they serve directly as the function's parameter list;
// GetMyGuilds with () becomes GetMyGuilds().
#define GUILDS_DECLARE_GETTER(VIRT, OVR, Name, Params, Record) VIRT std::shared_ptr<Data::Record> Name Params OVR;

// The virtual base lets a class that also reaches IRuvoModule virtually by another path hold a
// single copy of it, which keeps conversions to IRuvoModule unambiguous.
class IGuilds : public virtual ModuleApiBase::IRuvoModule {
public:
    // The text = 0 goes in where the implementation passes override, which makes each listed
    // operation pure. The list has no entry for UnsubscribeCallback, so a change to it has to be
    // made by hand in both classes.
    GUILDS_DECLARE_OPERATIONS(GUILDS_DECLARE_ASYNC, GUILDS_DECLARE_GETTER, virtual, = 0)
    virtual void UnsubscribeCallback(std::int64_t callbackHandle) = 0;
};

}  // namespace Vesk::RUVO::Guilds::API
