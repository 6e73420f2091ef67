/*
 * Expands the guild records' field tables into their definitions in this one translation unit,
 * then pins the C structs used for marshaling to fixed byte sizes and offsets. The second half
 * emits no code: a failed check stops the build, before a shifted field could be read from the
 * wrong place at run time. The numbers depend on 8-byte pointers and natural alignment. Changing a
 * field in a C struct therefore means working out the new padding and updating the sizes of the
 * structs that embed it.
 */
#include "Vesk/RUVO/Guilds/Data/GuildsRecords.hpp"

#include <cstddef>

#include "ruvo_guilds.h"

namespace Vesk::RUVO::Guilds::Data {

// The second argument is itself a macro, passed by name so that the definitions macro can apply
// its own row handler to the fields. A record must be paired with its own table.
GUILDS_RECORD_DEFINITIONS(GuildsProperty, GUILDS_PROPERTY_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsMinMaxConstraints, GUILDS_MIN_MAX_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsApplication, GUILDS_APPLICATION_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsApplicationList, GUILDS_APPLICATION_LIST_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsInvite, GUILDS_INVITE_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsInviteList, GUILDS_INVITE_LIST_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsGuildMember, GUILDS_GUILD_MEMBER_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsGuild, GUILDS_GUILD_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsGuildList, GUILDS_GUILD_LIST_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsGuildSearchResult, GUILDS_SEARCH_RESULT_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsGuildSearchResultList, GUILDS_SEARCH_RESULT_LIST_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsMyApplication, GUILDS_MY_APPLICATION_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsMyApplicationList, GUILDS_MY_APPLICATION_LIST_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsCommonGuildSettings, GUILDS_COMMON_SETTINGS_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsConfig, GUILDS_CONFIG_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsCoreUserIds, GUILDS_CORE_USER_IDS_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsCreationParams, GUILDS_CREATION_PARAMS_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsProperties, GUILDS_PROPERTIES_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsSearchParams, GUILDS_SEARCH_PARAMS_FIELDS)
GUILDS_RECORD_DEFINITIONS(GuildsSuggestParams, GUILDS_SUGGEST_PARAMS_FIELDS)

// The C twins' layouts.
static_assert(sizeof(Marshaling_C_API_GuildsApplication) == 40);
// Sixteen bytes is what a list twin needs: an 8-byte pointer, a 4-byte count and 4 bytes of tail
// padding.
static_assert(sizeof(Marshaling_C_API_GuildsApplicationList) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsCommonGuildSettings) == 32);
static_assert(offsetof(Marshaling_C_API_GuildsCommonGuildSettings, properties) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsConfig) == 8);
static_assert(sizeof(Marshaling_C_API_GuildsCoreUserIds) == 16);
static_assert(sizeof(Marshaling_C_API_GuildsCreationParams) == 48);
static_assert(offsetof(Marshaling_C_API_GuildsCreationParams, minMemberLevel) == 20);
static_assert(offsetof(Marshaling_C_API_GuildsCreationParams, propertiesCount) == 40);
static_assert(sizeof(Marshaling_C_API_GuildsGuild) == 136);
// Offset 41 is followed by 44 because a 4-byte field has to start on a multiple of four, which
// leaves padding after the flag.
static_assert(offsetof(Marshaling_C_API_GuildsGuild, isAutoCreated) == 41);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, maxNumMembers) == 44);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, expirationTimestampMs) == 56);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, members) == 72);
static_assert(offsetof(Marshaling_C_API_GuildsGuild, membersCount) == 80);
// The two embedded lists take 16 bytes apiece, so 88 + 16 = 104 and 104 + 16 = 120, where
// properties starts. Its count at 128 ends at 132, and padding brings the struct to 136.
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
// The guild is embedded by value: 40 + 136 = 176. Growing GuildsGuild therefore breaks the size
// check above as well as its own.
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
// This checks the total alone, so exchanging two members of equal size would still pass.
static_assert(sizeof(GuildsModule) == 368);

}  // namespace Vesk::RUVO::Guilds::Data
