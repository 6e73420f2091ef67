#pragma once
// The guilds module's twenty records, each generated from its field table (declared
// order, which equality, hash and marshaling follow). Text is optional; nested records
// and lists are shared pointers that the value constructors fill and the readers always set.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Vesk/RUVO/Guilds/Data/GuildsEnums.hpp"
#include "Vesk/RUVO/Guilds/Data/GuildsRecordMacros.hpp"
#include "ruvo_guilds.h"

namespace Vesk::RUVO::Guilds::Data {

#define GUILDS_PROPERTY_FIELDS(X) \
    X(TEXT, , Name, name) X(TEXT, , Value, value) X(ENUM, GuildsPropertyType, PropertyType, propertyType)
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
    static constexpr std::int64_t RUVO_GUILDS_INVALID_GUILD_ID = 0;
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

// The C twins' layouts.
static_assert(sizeof(Marshaling_C_API_GuildsApplication) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsApplicationList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsCommonGuildSettings) == 32);
static_assert(offsetof(Marshaling_C_API_GuildsCommonGuildSettings, properties) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsConfig) == 8);
static_assert(sizeof(Marshaling_C_API_GuildsCoreUserIds) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsCreationParams) == 48);
static_assert(offsetof(Marshaling_C_API_GuildsCreationParams, minMemberLevel) == 20);
static_assert(offsetof(Marshaling_C_API_GuildsCreationParams, propertiesCount) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsGuild) == 136);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, isAutoCreated) == 41);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, maxNumMembers) == 44);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, expirationTimestampMs) == 56);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, members) == 72);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, membersCount) == 80);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, inviteList) == 88);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, applicationList) == 104);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, properties) == 120);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, propertiesCount) == 128);
static_assert(sizeof(Marshaling_C_API_GuildsGuildList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsGuildMember) == 32);
static_assert(offsetof(Marshaling_C_API_GuildsGuildMember, properties) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsGuildSearchResult) == 80);
static_assert(offsetof(Marshaling_C_API_GuildsGuildSearchResult, autoJoinLimit) == 56);
static_assert(offsetof(Marshaling_C_API_GuildsGuildSearchResult, properties) == 64);
static_assert(sizeof(Marshaling_C_API_GuildsGuildSearchResultList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsInvite) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsInviteList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsMinMaxConstraints) == 8);
static_assert(sizeof(Marshaling_C_API_GuildsMyApplication) == 176);
static_assert(offsetof(Marshaling_C_API_GuildsMyApplication, guild) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsMyApplicationList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsProperties) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsProperty) == 24);
static_assert(sizeof(Marshaling_C_API_GuildsSearchParams) == 56);
static_assert(offsetof(Marshaling_C_API_GuildsSearchParams, realm) == 16);
static_assert(offsetof(Marshaling_C_API_GuildsSearchParams, canIncludeOwnGuild) == 32);
static_assert(offsetof(Marshaling_C_API_GuildsSearchParams, properties) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsSuggestParams) == 40);
static_assert(offsetof(Marshaling_C_API_GuildsSuggestParams, properties) == 24);
static_assert(sizeof(GuildsModule) == 368);

}  // namespace Vesk::RUVO::Guilds::Data
