/*
 * Carries guild operations from C++ callers to a table of native entries and brings the answers
 * back as records. An asynchronous operation registers its success and failure callbacks on one
 * handler, flattens its arguments, then calls its entry with two C functions and a user data
 * pointer naming that handler. When the native side calls one of those functions, Deliver uses the
 * user data and a callback id to reach the registered callback. Getters skip the callbacks: they
 * copy the native answer into a record and give the pointer back at once. Registration has to come
 * before the native call, so that an answer arriving early still finds its callback.
 */
#include "Vesk/RUVO/Guilds/API/Guilds.hpp"

#include <optional>

#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "ruvo_guilds.h"

namespace Vesk::RUVO::Guilds::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using Marshaling::MultiLevelStructAllocator;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// Absent text becomes a null pointer, while present but empty text becomes a pointer to an empty C
// string, so the two stay distinct. The pointer is borrowed from the argument and is valid only
// while that text lives unchanged, which covers the call it is passed to.
const char* CText(const Text& text) { return text ? text->c_str() : nullptr; }

// A record passed by value: flattened into its own allocator, which must outlive the call.
template <typename R>
typename R::Native ByValue(const std::shared_ptr<R>& record, MultiLevelStructAllocator& allocator) {
    // The returned struct is a copy, but any text or list inside it points into memory owned by
    // the allocator. That is why callers declare the allocator first, in the same scope as the
    // native call.
    return Data::Detail::Present(record).AllocAndMarshalToCApiStruct(allocator);
}

// A callback entry's payload record, read when its callback runs.
template <typename R>
auto PayloadOf(const typename R::Native* const payload) {
    // Captures just the pointer, not the data behind it, so the returned function has to run while
    // the native side still keeps the payload alive. R cannot be deduced from R::Native, so
    // callers name the record type explicitly.
    return [payload] { return R::MarshalingReader::GetInstance(Marshaling::ToAddress(payload)); };
}

// The failure counterpart of PayloadOf. The code is captured by value, so this function depends on
// no native memory and may run at any time.
auto ResultOf(const std::int32_t resultCode) {
    // The cast does not check the number against the enumerators; a code without a name passes
    // through with its number intact.
    return [resultCode] { return static_cast<Data::GuildsResultCode>(resultCode); };
}

// A getter's answer copied, then handed back to its discard entry, also when null.
template <typename R, typename Pointer, typename Discard>
std::shared_ptr<R> ReadAndDiscard(const GuildsState state, Pointer* const pointer, Discard discard) {
    // Declared outside the try block so that it survives until after the discard.
    std::shared_ptr<R> record;
    try {
        // The record must be complete before the pointer is given back, because the native memory
        // may not be read after the discard.
        record = R::MarshalingReader::GetInstance(Marshaling::ToAddress(pointer));
    } catch (...) {
        // Reading can throw, for instance when memory for the copy runs out. Without this branch
        // the native answer would then never be handed back. The rethrow skips the discard below,
        // so the pointer is returned exactly once on either path.
        discard(state, pointer);
        throw;
    }
    discard(state, pointer);
    return record;
}

}  // namespace

// Moves the dispatcher into the base class, so the parameter must not be used in the body. The
// seven dependencies share one type, so swapping two of them still compiles; their order in the
// Instantiate call is what ties each one to its native parameter.
Guilds::Guilds(Dependency logger, Dependency urlProvider, Dependency jsonRpc, Dependency cuidProvider,
               Dependency fileSystem, Dependency rootDirProvider, Dependency sessionKeyProvider,
               const std::shared_ptr<Data::GuildsConfig>& guildsConfig, DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // Lives to the end of the constructor, and so past the Instantiate call that receives the
    // config.
    MultiLevelStructAllocator allocator;
    // The config table holds a single number today. Going through the allocator means that a text
    // or list field added later would already have somewhere to live during the call.
    const Marshaling_C_API_GuildsConfig config = ByValue(guildsConfig, allocator);
    // The function type is taken from the C header's declaration, so the signature used here
    // follows that header and is not repeated by hand.
    Instantiate<decltype(&::ruvo_guilds_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(urlProvider), NativeInstanceOf(jsonRpc), NativeInstanceOf(cuidProvider),
        NativeInstanceOf(fileSystem), NativeInstanceOf(rootDirProvider), NativeInstanceOf(sessionKeyProvider), config);
}

// Puts both outcomes of one operation on one handler. The success callback arrives already boxed
// because its type differs between operations; the failure callback has one fixed type, so it is
// boxed here. The method relies on a numbering rule: an operation's failure id is its success id
// plus one, so a success id of 6 would put the failure callback at 7.
HandlerPtr Guilds::Register(const std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                            Data::GuildsFailureCallback failure, DispatcherPtr dispatcher) const {
    HandlerPtr handler = NativeAllocationsManager::CreateHandler();
    // The dispatcher is copied here because the next line still needs it, and that line can then
    // move it.
    RegisterCallback(handler, successId, std::move(success), dispatcher);
    // Must agree with the OnFailureId constants that the failure entries pass to Deliver. If the
    // two differed, a failure would be looked up under an id that nothing was registered for, or
    // under another callback's id.
    RegisterCallback(handler, successId + 1, Boxed(std::move(failure)), std::move(dispatcher));
    return handler;
}

// The first steps of every asynchronous operation: the handler with both callbacks, handed
// out before anything can throw, and the user data naming it.
#define GUILDS_BEGIN(Name)                                                                             \
    const auto native = Native();                                                                    \
    nativeAllocationsHandler = Register(RuvoGuildsApi##Name##OnSuccessId, Boxed(std::move(onSuccess)),  \
                                        std::move(onFailure), std::move(callbackThreadDispatcher));    \
    void* const userData = UserData(nativeAllocationsHandler);                                         \
    const GuildsApi& api = native.api;                                                                 \
    const GuildsState state = native.state
// Expands to the last three arguments of an asynchronous entry: success function, failure
// function, user data. It needs the userData local that GUILDS_BEGIN declares, and both macros
// must be given the same Name, or the ids registered would not match the ids delivered.
#define GUILDS_CALLBACKS(Name) &RuvoGuildsApi##Name##OnSuccess, &RuvoGuildsApi##Name##OnFailure, userData

std::int64_t Guilds::AutoJoinGuild(const Text& context, const Text& realm, Data::GuildsGuildSuccessCallback onSuccess,
                                   Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                   DispatcherPtr callbackThreadDispatcher) {
    // Declares native, userData, api and state for the rest of the function, and moves the
    // callbacks and the dispatcher away, so those parameters are spent afterwards. Native() runs
    // before the registration, so if it throws, the caller's handler is left as it was.
    GUILDS_BEGIN(AutoJoinGuild);
    // The native return value goes to the caller unchanged. It is separate from the handler, which
    // is returned through the reference parameter.
    return api.auto_join_guild(state, CText(context), CText(realm), GUILDS_CALLBACKS(AutoJoinGuild));
}

// Takes two property lists of the same type, one for the suggestion and one for the creation.
// Swapping them compiles without complaint, so their order has to be kept from here through to the
// native call.
std::int64_t Guilds::AutoJoinSuggestedGuild(const Text& context, const Text& realm,
                                            const std::shared_ptr<Data::GuildsProperties>& suggestProperties,
                                            const std::shared_ptr<Data::GuildsProperties>& createProperties,
                                            Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                            HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(AutoJoinSuggestedGuild);
    // Each record gets its own allocator, and both stay alive until the function returns. If
    // flattening throws, the caller already holds a handler although no native call was made.
    MultiLevelStructAllocator suggestAllocator;
    const auto suggest = ByValue(suggestProperties, suggestAllocator);
    MultiLevelStructAllocator createAllocator;
    const auto create = ByValue(createProperties, createAllocator);
    return api.auto_join_suggested_guild(state, CText(context), CText(realm), suggest, create,
                                         GUILDS_CALLBACKS(AutoJoinSuggestedGuild));
}

std::int64_t Guilds::JoinGuild(const std::int64_t guildId, Data::GuildsGuildSuccessCallback onSuccess,
                               Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                               DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(JoinGuild);
    return api.join_guild(state, guildId, GUILDS_CALLBACKS(JoinGuild));
}

// Mixes two ways of passing records: the optional member list goes by pointer, the creation
// parameters by value.
std::int64_t Guilds::CreateGuild(const Text& context, const Text& realm,
                                 const std::shared_ptr<Data::GuildsCoreUserIds>& memberCoreUserIds,
                                 const std::shared_ptr<Data::GuildsCreationParams>& creationParams,
                                 Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                 HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(CreateGuild);
    // The member list travels by pointer: absent is a null pointer and needs no allocator.
    std::optional<MultiLevelStructAllocator> membersAllocator;
    const Marshaling_C_API_GuildsCoreUserIds* members = nullptr;
    // Tests for a missing record, not for an empty list; a record with no ids still takes this
    // branch and is marshaled.
    if (memberCoreUserIds) {
        // The allocator is created here but declared outside the block, so the memory behind
        // members survives the closing brace and lasts through create_guild.
        membersAllocator.emplace();
        members = static_cast<const Marshaling_C_API_GuildsCoreUserIds*>(
            Marshaling::ToPointer(memberCoreUserIds->MarshalingAllocMemory(*membersAllocator)));
    }
    MultiLevelStructAllocator paramsAllocator;
    const auto params = ByValue(creationParams, paramsAllocator);
    return api.create_guild(state, CText(context), CText(realm), members, params, GUILDS_CALLBACKS(CreateGuild));
}

// Takes the same record as CreateGuild and sends it whole, with nothing added to say which fields
// have changed.
std::int64_t Guilds::UpdateGuild(const std::int64_t guildId, const std::shared_ptr<Data::GuildsCreationParams>& creationParams,
                                 Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                 HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(UpdateGuild);
    MultiLevelStructAllocator allocator;
    const auto params = ByValue(creationParams, allocator);
    return api.update_guild(state, guildId, params, GUILDS_CALLBACKS(UpdateGuild));
}

// The success callback takes no arguments, because this operation has no guild to report. Its two
// C entry functions are therefore written by hand at the end, while those with a payload come from
// a table.
std::int64_t Guilds::LeaveGuild(const std::int64_t guildId, Data::GuildsSuccessCallback onSuccess,
                                Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(LeaveGuild);
    return api.leave_guild(state, guildId, GUILDS_CALLBACKS(LeaveGuild));
}

// Answers later through a callback, unlike GetMyGuild, which returns its result directly. An
// absent context reaches the native side as null.
std::int64_t Guilds::RequestMyGuild(const Text& context, Data::GuildsGuildSuccessCallback onSuccess,
                                    Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                    DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(RequestMyGuild);
    return api.request_my_guild(state, CText(context), GUILDS_CALLBACKS(RequestMyGuild));
}

std::int64_t Guilds::RequestMyGuilds(Data::GuildsGuildListSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                     HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(RequestMyGuilds);
    return api.request_my_guilds(state, GUILDS_CALLBACKS(RequestMyGuilds));
}

// Both ids are plain 64-bit integers, so the compiler cannot catch a swap; the guild comes first,
// then the invited user.
std::int64_t Guilds::SendInvite(const std::int64_t guildId, const std::int64_t toCoreUserId,
                                Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(SendInvite);
    return api.send_invite(state, guildId, toCoreUserId, GUILDS_CALLBACKS(SendInvite));
}

// Defines a whole method for operations that need just a guild id. With AcceptInvite and
// accept_invite, it defines Guilds::AcceptInvite, which registers under
// RuvoGuildsApiAcceptInviteOnSuccessId and calls api.accept_invite(state, guildId, ...). Name
// drives the ids and C functions, while the native entry is given separately and has to be matched
// by hand.
#define GUILDS_BY_GUILD(Name, entry, SuccessType)                                                      \
    std::int64_t Guilds::Name(const std::int64_t guildId, Data::SuccessType onSuccess,                  \
                              Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler, \
                              DispatcherPtr callbackThreadDispatcher) {                                \
        GUILDS_BEGIN(Name);                                                                            \
        return api.entry(state, guildId, GUILDS_CALLBACKS(Name));                                      \
    }
// Takes no SuccessType, because the operations built from it all answer with a guild. The guild id
// comes before the user id, here and in the native call.
#define GUILDS_BY_GUILD_AND_USER(Name, entry)                                                          \
    std::int64_t Guilds::Name(const std::int64_t guildId, const std::int64_t coreUserId,                \
                              Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure, \
                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) { \
        GUILDS_BEGIN(Name);                                                                            \
        return api.entry(state, guildId, coreUserId, GUILDS_CALLBACKS(Name));                          \
    }
// The context goes through CText, so these operations also accept an absent one and pass null.
#define GUILDS_BY_CONTEXT(Name, entry, SuccessType)                                                    \
    std::int64_t Guilds::Name(const Text& context, Data::SuccessType onSuccess, Data::GuildsFailureCallback onFailure, \
                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) { \
        GUILDS_BEGIN(Name);                                                                            \
        return api.entry(state, CText(context), GUILDS_CALLBACKS(Name));                               \
    }
// For operations that send nothing but the state and the callbacks.
#define GUILDS_NO_ARGUMENTS(Name, entry, SuccessType)                                                  \
    std::int64_t Guilds::Name(Data::SuccessType onSuccess, Data::GuildsFailureCallback onFailure,       \
                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) { \
        GUILDS_BEGIN(Name);                                                                            \
        return api.entry(state, GUILDS_CALLBACKS(Name));                                               \
    }

// Invites are accepted or rejected by guild id, not by the invite's own id, and SendApplication
// and CancelApplication likewise name the guild. Each line is a complete function definition and
// so ends without a semicolon. The success type must match the payload record of the same
// operation, since that record is what the boxed callback receives.
GUILDS_BY_GUILD(AcceptInvite, accept_invite, GuildsGuildSuccessCallback)
GUILDS_BY_GUILD(RejectInvite, reject_invite, GuildsGuildSuccessCallback)
GUILDS_BY_CONTEXT(RequestMyInvites, request_my_invites, GuildsInviteListSuccessCallback)
GUILDS_NO_ARGUMENTS(RequestAllMyInvites, request_all_my_invites, GuildsInviteListSuccessCallback)
GUILDS_BY_GUILD(SendApplication, send_application, GuildsGuildSuccessCallback)
GUILDS_BY_GUILD(CancelApplication, cancel_application, GuildsGuildSuccessCallback)
GUILDS_BY_GUILD_AND_USER(AcceptApplication, accept_application)
GUILDS_BY_GUILD_AND_USER(RejectApplication, reject_application)
GUILDS_BY_GUILD(RequestApplications, request_applications, GuildsApplicationListSuccessCallback)
GUILDS_BY_CONTEXT(RequestMyApplications, request_my_applications, GuildsMyApplicationListSuccessCallback)
GUILDS_NO_ARGUMENTS(RequestAllMyApplications, request_all_my_applications, GuildsMyApplicationListSuccessCallback)
GUILDS_BY_GUILD(RequestGuild, request_guild, GuildsGuildSuccessCallback)
GUILDS_BY_GUILD_AND_USER(BanMember, ban_member)
GUILDS_BY_GUILD_AND_USER(UnbanMember, unban_member)
GUILDS_BY_GUILD_AND_USER(KickMember, kick_member)
GUILDS_BY_GUILD_AND_USER(TransferOwnership, transfer_ownership)
GUILDS_NO_ARGUMENTS(RequestCommonGuildSettings, request_common_guild_settings, GuildsCommonGuildSettingsSuccessCallback)

std::int64_t Guilds::ChangeMemberStatus(const std::int64_t guildId, const std::int64_t coreUserId,
                                        const Data::GuildsMemberStatusType status, Data::GuildsGuildSuccessCallback onSuccess,
                                        Data::GuildsFailureCallback onFailure, HandlerPtr& nativeAllocationsHandler,
                                        DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(ChangeMemberStatus);
    // The enum crosses the C boundary as its 32-bit number, so its values must agree with those
    // the native side expects.
    return api.change_member_status(state, guildId, coreUserId, static_cast<std::int32_t>(status),
                                    GUILDS_CALLBACKS(ChangeMemberStatus));
}

// Sends only the guild and a category number; the signature has no place for a text or for a
// particular member.
std::int64_t Guilds::ReportAbusiveContent(const std::int64_t guildId, const Data::GuildsAbuseType guildAbuseType,
                                          Data::GuildsGuildSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                          HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(ReportAbusiveContent);
    return api.report_abusive_content(state, guildId, static_cast<std::int32_t>(guildAbuseType),
                                      GUILDS_CALLBACKS(ReportAbusiveContent));
}

// Shares its success type with SuggestGuilds but takes a different record: only the search
// parameters have a search string and a minimum member level.
std::int64_t Guilds::SearchGuilds(const std::shared_ptr<Data::GuildsSearchParams>& searchParams,
                                  Data::GuildsSearchSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                  HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(SearchGuilds);
    // Holds the search text and property list that params points to, so it has to outlive the
    // native call below.
    MultiLevelStructAllocator allocator;
    const auto params = ByValue(searchParams, allocator);
    return api.search_guilds(state, params, GUILDS_CALLBACKS(SearchGuilds));
}

std::int64_t Guilds::SuggestGuilds(const std::shared_ptr<Data::GuildsSuggestParams>& suggestParams,
                                   Data::GuildsSearchSuccessCallback onSuccess, Data::GuildsFailureCallback onFailure,
                                   HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    GUILDS_BEGIN(SuggestGuilds);
    MultiLevelStructAllocator allocator;
    const auto params = ByValue(suggestParams, allocator);
    return api.suggest_guilds(state, params, GUILDS_CALLBACKS(SuggestGuilds));
}

// Returns a record independent of native memory, without a callback or handler. The native getter
// runs first, as an argument, and ReadAndDiscard then copies and releases its answer. State,
// getter and discard entry come from the same Native() result, so the pointer goes back to where
// it came from.
std::shared_ptr<Data::GuildsGuild> Guilds::GetMyGuild(const Text& context) {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsGuild>(native.state, native.api.get_my_guild(native.state, CText(context)),
                                             native.api.discard_guild);
}
// The discard entry follows the type of the answer, not the getter's name: a guild list needs
// discard_guild_list, while the two getters that return a single guild share discard_guild.
std::shared_ptr<Data::GuildsGuildList> Guilds::GetMyGuilds() {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsGuildList>(native.state, native.api.get_my_guilds(native.state),
                                                 native.api.discard_guild_list);
}
std::shared_ptr<Data::GuildsInviteList> Guilds::GetMyInvites(const Text& context) {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsInviteList>(native.state, native.api.get_my_invites(native.state, CText(context)),
                                                  native.api.discard_invite_list);
}
// Differs from GetMyInvites only in taking no context; both answers have the same type and the
// same discard entry.
std::shared_ptr<Data::GuildsInviteList> Guilds::GetAllMyInvites() {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsInviteList>(native.state, native.api.get_all_my_invites(native.state),
                                                  native.api.discard_invite_list);
}
// The list pairs each application with its guild, so it is a different type from the one
// RequestApplications delivers and has its own discard entry.
std::shared_ptr<Data::GuildsMyApplicationList> Guilds::GetMyApplications(const Text& context) {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsMyApplicationList>(native.state, native.api.get_my_applications(native.state, CText(context)),
                                                         native.api.discard_my_application_list);
}
std::shared_ptr<Data::GuildsMyApplicationList> Guilds::GetAllMyApplications() {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsMyApplicationList>(native.state, native.api.get_all_my_applications(native.state),
                                                         native.api.discard_my_application_list);
}
std::shared_ptr<Data::GuildsGuild> Guilds::GetGuild(const std::int64_t guildId) {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsGuild>(native.state, native.api.get_guild(native.state, guildId),
                                             native.api.discard_guild);
}
std::shared_ptr<Data::GuildsCommonGuildSettings> Guilds::GetCommonGuildSettings() {
    const auto native = Native();
    return ReadAndDiscard<Data::GuildsCommonGuildSettings>(native.state, native.api.get_common_guild_settings(native.state),
                                                           native.api.discard_common_guild_settings);
}

// Forwards the handle to the native side and does nothing else. The handler that the operation
// gave its caller, with the C++ callbacks on it, is not touched here.
void Guilds::UnsubscribeCallback(const std::int64_t callbackHandle) {
    const auto native = Native();
    native.api.unsubscribe_callback(native.state, callbackHandle);
}

// Defines the two C functions for one table row. For a row named JoinGuild, the success function
// passes the label Guilds.RuvoGuildsApiJoinGuildOnSuccess, the success id and a function that
// reads the payload; the failure function does the same with the failure id and the result code.
// They are noexcept because native code calls them, and an exception must not unwind through C
// frames; one that escaped would end the process.
#define GUILDS_ENTRY_DEFINITIONS(Name, k, Payload)                                                     \
    void Guilds::RuvoGuildsApi##Name##OnSuccess(const Data::Payload::Native* payload, void* userData) noexcept { \
        Deliver("Guilds.RuvoGuildsApi" #Name "OnSuccess", userData, RuvoGuildsApi##Name##OnSuccessId,       \
                PayloadOf<Data::Payload>(payload));                                                    \
    }                                                                                                  \
    void Guilds::RuvoGuildsApi##Name##OnFailure(std::int32_t resultCode, void* userData) noexcept {    \
        Deliver("Guilds.RuvoGuildsApi" #Name "OnFailure", userData, RuvoGuildsApi##Name##OnFailureId, ResultOf(resultCode)); \
    }
// Writes the function pairs for all rows of the table. A new asynchronous method needs a row here
// or a pair written by hand, since GUILDS_CALLBACKS takes the addresses of both functions.
GUILDS_ASYNC_TABLE(GUILDS_ENTRY_DEFINITIONS)

void Guilds::RuvoGuildsApiLeaveGuildOnSuccess(void* userData) noexcept {
    // The empty function stands where the others read a payload and returns nothing, which fits a
    // success callback without parameters.
    Deliver("Guilds.RuvoGuildsApiLeaveGuildOnSuccess", userData, RuvoGuildsApiLeaveGuildOnSuccessId, [] {});
}
void Guilds::RuvoGuildsApiLeaveGuildOnFailure(std::int32_t resultCode, void* userData) noexcept {
    // Failure carries a result code here as in the other operations, so ResultOf is reused and
    // only the success side is special.
    Deliver("Guilds.RuvoGuildsApiLeaveGuildOnFailure", userData, RuvoGuildsApiLeaveGuildOnFailureId, ResultOf(resultCode));
}

}  // namespace Vesk::RUVO::Guilds::API
