/*
 * Turns field tables into plain data records that travel between C++ callers and the C structs of
 * the native library. A table is a macro that takes another macro, X, and applies it once per
 * field with four arguments: the field's kind, its type, its capitalised name and its lower-case
 * name. GUILDS_RECORD or GUILDS_LIST_RECORD then expands a table into one record type. Records
 * that nest or list other records come after the ones they name. The callback aliases at the end
 * build on the finished types: they hand results to the caller as shared pointers, and failures as
 * a bare result code.
 */
#pragma once
// The guilds module's twenty records, each generated from its field table (declared
// order, which equality, hash and marshaling follow). Text is optional; nested records
// and lists are shared pointers that the value constructors fill and the readers always set.
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/Guilds/Data/GuildsEnums.hpp"
#include "Vesk/RUVO/Guilds/Data/GuildsRecordMacros.hpp"

// The C twins, complete only in the sources.
struct Marshaling_C_API_GuildsApplication;
// The names are a fixed prefix plus the record's own name. The declarations sit outside the
// namespace because the C structs are global; moved inside it, they would declare separate types
// that no longer match the C header.
struct Marshaling_C_API_GuildsApplicationList;
struct Marshaling_C_API_GuildsCommonGuildSettings;
// The Guilds constructor builds this one as a local and passes it by value, so the full definition
// must be visible there. A forward declaration is enough only for pointers, references and
// function declarations.
struct Marshaling_C_API_GuildsConfig;
// CreateGuild passes this struct by pointer, so a missing member list can be told apart from an
// empty one. The other argument structs in Guilds.cpp go by value and have no such null form.
struct Marshaling_C_API_GuildsCoreUserIds;
// Shared by CreateGuild and UpdateGuild, so a change to its fields affects both calls.
struct Marshaling_C_API_GuildsCreationParams;
// Getters return this by pointer, and the pointer goes back through discard_guild once the record
// has been copied out.
struct Marshaling_C_API_GuildsGuild;
struct Marshaling_C_API_GuildsGuildList;
struct Marshaling_C_API_GuildsGuildMember;
struct Marshaling_C_API_GuildsGuildSearchResult;
// Carries the answers of both SearchGuilds and SuggestGuilds, which share one success callback
// type.
struct Marshaling_C_API_GuildsGuildSearchResultList;
struct Marshaling_C_API_GuildsInvite;
// Used in two places: nested inside a guild, and as the whole answer of the invite getters. Only
// the whole answer is handed to discard_invite_list; a nested one goes back with its guild.
struct Marshaling_C_API_GuildsInviteList;
struct Marshaling_C_API_GuildsMinMaxConstraints;
struct Marshaling_C_API_GuildsMyApplication;
struct Marshaling_C_API_GuildsMyApplicationList;
// Wraps a bare property list as a record of its own, so AutoJoinSuggestedGuild can pass two of
// them by value, one for the suggestion and one for the creation.
struct Marshaling_C_API_GuildsProperties;
struct Marshaling_C_API_GuildsProperty;
struct Marshaling_C_API_GuildsSearchParams;
struct Marshaling_C_API_GuildsSuggestParams;

namespace Vesk::RUVO::Guilds::Data {

// VALUE, ENUM, NESTED and LIST name a type in the second argument, while TEXT, BOOL and IDS leave
// it empty. The empty slot keeps its comma, because X takes four arguments: X(TEXT, , Name, name)
// passes TEXT, nothing, Name and name. For LIST the type is that of one element, not of the
// container. A type containing a comma outside parentheses would be split into two arguments.
#define GUILDS_PROPERTY_FIELDS(X) \
    X(TEXT, , Name, name) X(TEXT, , Value, value) X(ENUM, GuildsPropertyType, PropertyType, propertyType)
// Comes first because later records, from the guild member to the suggest parameters, hold lists
// of it. GUILDS_LIST_RECORD replaces this macro where the table is a single LIST or IDS field; a
// record with one plain number, such as GuildsConfig, still uses GUILDS_RECORD.
GUILDS_RECORD(GuildsProperty, GUILDS_PROPERTY_FIELDS)

#define GUILDS_MIN_MAX_FIELDS(X) X(VALUE, std::int32_t, Min, min) X(VALUE, std::int32_t, Max, max)
GUILDS_RECORD(GuildsMinMaxConstraints, GUILDS_MIN_MAX_FIELDS)

#define GUILDS_APPLICATION_FIELDS(X)                                                              \
    X(VALUE, std::int64_t, Id, id) X(VALUE, std::int64_t, GuildId, guildId) X(TEXT, , Context, context) \
    X(VALUE, std::int64_t, FromCoreUserId, fromCoreUserId) X(VALUE, std::int64_t, CreationTimestampMs, creationTimestampMs)
GUILDS_RECORD(GuildsApplication, GUILDS_APPLICATION_FIELDS)

#define GUILDS_APPLICATION_LIST_FIELDS(X) X(LIST, GuildsApplication, Applications, applications)
GUILDS_LIST_RECORD(GuildsApplicationList, GUILDS_APPLICATION_LIST_FIELDS)

#define GUILDS_INVITE_FIELDS(X)                                                                   \
    X(VALUE, std::int64_t, Id, id) X(VALUE, std::int64_t, GuildId, guildId) X(TEXT, , Context, context) \
    X(VALUE, std::int64_t, FromCoreUserId, fromCoreUserId) X(VALUE, std::int64_t, ToCoreUserId, toCoreUserId)
GUILDS_RECORD(GuildsInvite, GUILDS_INVITE_FIELDS)

#define GUILDS_INVITE_LIST_FIELDS(X) X(LIST, GuildsInvite, Invites, invites)
GUILDS_LIST_RECORD(GuildsInviteList, GUILDS_INVITE_LIST_FIELDS)

#define GUILDS_GUILD_MEMBER_FIELDS(X)                                                             \
    X(VALUE, std::int64_t, CoreUserId, coreUserId) X(ENUM, GuildsMemberStatusType, MemberStatus, memberStatus) \
    X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsGuildMember, GUILDS_GUILD_MEMBER_FIELDS)

#define GUILDS_GUILD_FIELDS(X)                                                                    \
    X(VALUE, std::int64_t, GuildId, guildId) X(TEXT, , Context, context) X(TEXT, , Realm, realm)  \
    X(TEXT, , Name, name) X(TEXT, , Description, description)                                    \
    X(BOOL, , IsApplicationRequired, isApplicationRequired) X(BOOL, , IsAutoCreated, isAutoCreated) \
    X(VALUE, std::int32_t, MaxNumMembers, maxNumMembers) X(VALUE, std::int32_t, MinMemberLevel, minMemberLevel) \
    X(VALUE, std::int64_t, ExpirationTimestampMs, expirationTimestampMs)                          \
    X(VALUE, std::int32_t, AutoJoinLimit, autoJoinLimit) X(NESTED, GuildsInviteList, InviteList, inviteList) \
    X(NESTED, GuildsApplicationList, ApplicationList, applicationList)                            \
    X(LIST, GuildsGuildMember, Members, members) X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsGuild, GUILDS_GUILD_FIELDS)

#define GUILDS_GUILD_LIST_FIELDS(X) X(LIST, GuildsGuild, Guilds, guilds)
GUILDS_LIST_RECORD(GuildsGuildList, GUILDS_GUILD_LIST_FIELDS)

#define GUILDS_SEARCH_RESULT_FIELDS(X)                                                            \
    X(VALUE, std::int64_t, GuildId, guildId) X(TEXT, , Context, context) X(TEXT, , Realm, realm)  \
    X(TEXT, , Name, name) X(TEXT, , Description, description)                                    \
    X(BOOL, , IsApplicationRequired, isApplicationRequired)                                       \
    X(VALUE, std::int32_t, MaxNumMembers, maxNumMembers) X(VALUE, std::int32_t, MinMemberLevel, minMemberLevel) \
    X(VALUE, std::int32_t, NumMembers, numMembers) X(VALUE, std::int32_t, AutoJoinLimit, autoJoinLimit) \
    X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsGuildSearchResult, GUILDS_SEARCH_RESULT_FIELDS)

#define GUILDS_SEARCH_RESULT_LIST_FIELDS(X) X(LIST, GuildsGuildSearchResult, GuildSearchResults, guildSearchResults)
GUILDS_LIST_RECORD(GuildsGuildSearchResultList, GUILDS_SEARCH_RESULT_LIST_FIELDS)

#define GUILDS_MY_APPLICATION_FIELDS(X) \
    X(NESTED, GuildsApplication, Application, application) X(NESTED, GuildsGuild, Guild, guild)
GUILDS_RECORD(GuildsMyApplication, GUILDS_MY_APPLICATION_FIELDS)

#define GUILDS_MY_APPLICATION_LIST_FIELDS(X) X(LIST, GuildsMyApplication, Applications, applications)
GUILDS_LIST_RECORD(GuildsMyApplicationList, GUILDS_MY_APPLICATION_LIST_FIELDS)

#define GUILDS_COMMON_SETTINGS_FIELDS(X)                                                          \
    X(NESTED, GuildsMinMaxConstraints, MinMaxNameConstraints, minMaxNameConstraints)             \
    X(NESTED, GuildsMinMaxConstraints, MinMaxDescriptionConstraints, minMaxDescriptionConstraints) \
    X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsCommonGuildSettings, GUILDS_COMMON_SETTINGS_FIELDS)

#define GUILDS_CONFIG_FIELDS(X) X(VALUE, std::uint64_t, CacheSize, cacheSize)
GUILDS_RECORD(GuildsConfig, GUILDS_CONFIG_FIELDS)

#define GUILDS_CORE_USER_IDS_FIELDS(X) X(IDS, , CoreUserIds, coreUserIds)
GUILDS_LIST_RECORD(GuildsCoreUserIds, GUILDS_CORE_USER_IDS_FIELDS)

#define GUILDS_CREATION_PARAMS_FIELDS(X)                                                          \
    X(TEXT, , Name, name) X(TEXT, , Description, description)                                    \
    X(BOOL, , IsApplicationRequired, isApplicationRequired) X(VALUE, std::int32_t, MinMemberLevel, minMemberLevel) \
    X(VALUE, std::int64_t, ExpirationTimestampMs, expirationTimestampMs) X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsCreationParams, GUILDS_CREATION_PARAMS_FIELDS)

#define GUILDS_PROPERTIES_FIELDS(X) X(LIST, GuildsProperty, Properties, properties)
GUILDS_LIST_RECORD(GuildsProperties, GUILDS_PROPERTIES_FIELDS)

#define GUILDS_SEARCH_PARAMS_FIELDS(X)                                                            \
    X(TEXT, , Context, context) X(VALUE, std::int32_t, MinMemberLevel, minMemberLevel)          \
    X(TEXT, , Realm, realm) X(TEXT, , SearchString, searchString)                                \
    X(BOOL, , CanIncludeOwnGuild, canIncludeOwnGuild) X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsSearchParams, GUILDS_SEARCH_PARAMS_FIELDS)

#define GUILDS_SUGGEST_PARAMS_FIELDS(X)                                                           \
    X(TEXT, , Context, context) X(TEXT, , Realm, realm)                                          \
    X(BOOL, , CanIncludeOwnGuild, canIncludeOwnGuild) X(LIST, GuildsProperty, Properties, properties)
GUILDS_RECORD(GuildsSuggestParams, GUILDS_SUGGEST_PARAMS_FIELDS)

// Constants nothing in the system reads.
struct GuildsConstants {
    // Has the same 64-bit type as the GuildId fields, so comparing the two mixes no widths.
    static constexpr std::int64_t RUVO_GUILDS_INVALID_GUILD_ID = 0;
    // Builds a new record on each call, so changing one result cannot affect another. It returns
    // the record by value, while the Guilds constructor takes a shared pointer, so a caller has to
    // wrap it first. The argument is spelled as std::uint64_t to match the CacheSize field.
    static GuildsConfig GuildsDefaultConfig() { return GuildsConfig(std::uint64_t{16}); }
};

using GuildsGuildPtr = std::shared_ptr<GuildsGuild>;
using GuildsSuccessCallback = std::function<void()>;
using GuildsGuildSuccessCallback = std::function<void(std::shared_ptr<GuildsGuild> guild)>;
using GuildsGuildListSuccessCallback = std::function<void(std::shared_ptr<GuildsGuildList> guildList)>;
using GuildsInviteListSuccessCallback = std::function<void(std::shared_ptr<GuildsInviteList> inviteList)>;
using GuildsApplicationListSuccessCallback = std::function<void(std::shared_ptr<GuildsApplicationList> applicationList)>;
using GuildsMyApplicationListSuccessCallback = std::function<void(std::shared_ptr<GuildsMyApplicationList> applicationList)>;
using GuildsCommonGuildSettingsSuccessCallback = std::function<void(std::shared_ptr<GuildsCommonGuildSettings> settings)>;
using GuildsSearchSuccessCallback =
    std::function<void(std::shared_ptr<GuildsGuildSearchResultList> guildSearchResultList)>;
using GuildsFailureCallback = std::function<void(GuildsResultCode resultCode)>;

}  // namespace Vesk::RUVO::Guilds::Data
