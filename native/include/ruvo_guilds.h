/*
 * Declares the C interface for guild requests, the records they exchange, and the module that
 * carries both. A caller instantiates the module and passes its state to the table's entries. The
 * request entries take a success callback, a failure callback and a userData pointer, and deliver
 * their result through one of the callbacks. The get entries take no callbacks and return a record
 * directly, which goes back through the discard entry for its type. Lists are a pointer with a
 * signed count, and records nest by value, so a change to one struct moves the fields of those
 * that embed it.
 */
#ifndef RUVO_GUILDS_H
#define RUVO_GUILDS_H
/* libruvo-guilds: guilds, their members, invites and applications. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Passed by value to the table's entries; both pointers are opaque to the caller. */
typedef struct GuildsState {
    void* impl;
    void* internalRuvoData;
} GuildsState;

typedef struct Marshaling_C_API_GuildsProperty {
    const char* name;
    const char* value;
    /* Four bytes of padding follow, so with 8-byte pointers an array of properties advances by 24
       bytes and not 20. */
    int32_t propertyType;
} Marshaling_C_API_GuildsProperty;

/* Two int32 values, 8 bytes in all, embedded twice at the head of the common settings. */
typedef struct Marshaling_C_API_GuildsMinMaxConstraints {
    int32_t min;
    int32_t max;
} Marshaling_C_API_GuildsMinMaxConstraints;

/* Names the applicant but no receiver, since the application is addressed to the guild in guildId.
   With 8-byte pointers it takes 40 bytes. */
typedef struct Marshaling_C_API_GuildsApplication {
    int64_t id;
    int64_t guildId;
    const char* context;
    int64_t fromCoreUserId;
    int64_t creationTimestampMs;
} Marshaling_C_API_GuildsApplication;

/* Holds the address of the first element of a contiguous array. The elements are not separate
   allocations, so a list is handled as one record. */
typedef struct Marshaling_C_API_GuildsApplicationList {
    Marshaling_C_API_GuildsApplication* applications;
    int32_t applicationsCount;
} Marshaling_C_API_GuildsApplicationList;

/* Has the same 40-byte size as an application, but its last field is a user id where the
   application has a timestamp. Reading one as the other would give plausible-looking nonsense
   instead of a crash. */
typedef struct Marshaling_C_API_GuildsInvite {
    int64_t id;
    int64_t guildId;
    const char* context;
    int64_t fromCoreUserId;
    int64_t toCoreUserId;
} Marshaling_C_API_GuildsInvite;

typedef struct Marshaling_C_API_GuildsInviteList {
    Marshaling_C_API_GuildsInvite* invites;
    int32_t invitesCount;
} Marshaling_C_API_GuildsInviteList;

/* Carries its own property array, so a guild holds properties at two levels: one set for each
   member and one for the guild itself. */
typedef struct Marshaling_C_API_GuildsGuildMember {
    int64_t coreUserId;
    int32_t memberStatus;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsGuildMember;

/* members comes before the two nested lists. */
typedef struct Marshaling_C_API_GuildsGuild {
    int64_t guildId;
    const char* context;
    const char* realm;
    const char* name;
    const char* description;
    /* The two one-byte flags sit together at offsets 40 and 41, and two bytes of padding bring
       maxNumMembers to 44. A binding that maps them to 4-byte booleans shifts the fields that
       follow. */
    uint8_t isApplicationRequired;
    uint8_t isAutoCreated;
    int32_t maxNumMembers;
    int32_t minMemberLevel;
    /* In milliseconds, like the application's creation time. It needs 8-byte alignment, so four
       bytes of padding separate it from minMemberLevel and it starts at offset 56. */
    int64_t expirationTimestampMs;
    int32_t autoJoinLimit;
    Marshaling_C_API_GuildsGuildMember* members;
    int32_t membersCount;
    /* Embedded by value and not pointed to, so the list's pointer and count lie inside the guild
       at offset 88, and applicationList follows at 104. */
    Marshaling_C_API_GuildsInviteList inviteList;
    Marshaling_C_API_GuildsApplicationList applicationList;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsGuild;

typedef struct Marshaling_C_API_GuildsGuildList {
    Marshaling_C_API_GuildsGuild* guilds;
    int32_t guildsCount;
} Marshaling_C_API_GuildsGuildList;

/* A flatter view than the full guild: it has numMembers in place of the member array, and no
   invites, applications, expiry or auto-created flag. The offsets differ too, so neither struct
   can be cast to the other. */
typedef struct Marshaling_C_API_GuildsGuildSearchResult {
    int64_t guildId;
    const char* context;
    const char* realm;
    const char* name;
    const char* description;
    uint8_t isApplicationRequired;
    int32_t maxNumMembers;
    int32_t minMemberLevel;
    int32_t numMembers;
    int32_t autoJoinLimit;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsGuildSearchResult;

typedef struct Marshaling_C_API_GuildsGuildSearchResultList {
    Marshaling_C_API_GuildsGuildSearchResult* guildSearchResults;
    int32_t guildSearchResultsCount;
} Marshaling_C_API_GuildsGuildSearchResultList;

/* Joins an application to the full record of its guild, both by value. The guild starts at offset
   40, and with its 136 bytes each array element takes 176. */
typedef struct Marshaling_C_API_GuildsMyApplication {
    Marshaling_C_API_GuildsApplication application;
    Marshaling_C_API_GuildsGuild guild;
} Marshaling_C_API_GuildsMyApplication;

typedef struct Marshaling_C_API_GuildsMyApplicationList {
    Marshaling_C_API_GuildsMyApplication* applications;
    int32_t applicationsCount;
} Marshaling_C_API_GuildsMyApplicationList;

/* The two constraint pairs fill the first 16 bytes, so the properties pointer starts at offset 16. */
typedef struct Marshaling_C_API_GuildsCommonGuildSettings {
    Marshaling_C_API_GuildsMinMaxConstraints minMaxNameConstraints;
    Marshaling_C_API_GuildsMinMaxConstraints minMaxDescriptionConstraints;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsCommonGuildSettings;

/* A single 8-byte value, passed by value to instantiate and not by pointer. */
typedef struct Marshaling_C_API_GuildsConfig {
    uint64_t cacheSize;
} Marshaling_C_API_GuildsConfig;

/* Input for create_guild, which takes this one by const pointer while its creation parameters go
   by value. */
typedef struct Marshaling_C_API_GuildsCoreUserIds {
    int64_t* coreUserIds;
    int32_t coreUserIdsCount;
} Marshaling_C_API_GuildsCoreUserIds;

/* Used both to create and to update a guild. It has no mask of changed fields, so the struct
   itself cannot tell a value left alone from one being set. */
typedef struct Marshaling_C_API_GuildsCreationParams {
    const char* name;
    const char* description;
    uint8_t isApplicationRequired;
    int32_t minMemberLevel;
    int64_t expirationTimestampMs;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsCreationParams;

/* Wraps a property array so that it can be passed as one argument; auto_join_suggested_guild takes
   two of them side by side. */
typedef struct Marshaling_C_API_GuildsProperties {
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsProperties;

/* The order differs from the suggest parameters: minMemberLevel stands between context and realm,
   which puts realm at offset 16 here and at 8 there. */
typedef struct Marshaling_C_API_GuildsSearchParams {
    const char* context;
    int32_t minMemberLevel;
    const char* realm;
    const char* searchString;
    uint8_t canIncludeOwnGuild;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsSearchParams;

/* Narrower than a search, with no text and no minimum level, yet its results arrive in the same
   search result list. */
typedef struct Marshaling_C_API_GuildsSuggestParams {
    const char* context;
    const char* realm;
    uint8_t canIncludeOwnGuild;
    Marshaling_C_API_GuildsProperty* properties;
    int32_t propertiesCount;
} Marshaling_C_API_GuildsSuggestParams;

/* Carries no record, only userData; leave_guild is the one entry that uses it. */
typedef void (*Marshaling_C_API_GuildsSuccessCallback)(void* userData);
/* The record arrives as a pointer to const, while the discard entries take non-const pointers.
   Those entries pair with the get calls, and a record received here is not the callback's to
   discard. */
typedef void (*Marshaling_C_API_GuildsGuildSuccessCallback)(const Marshaling_C_API_GuildsGuild* guild, void* userData);
typedef void (*Marshaling_C_API_GuildsGuildListSuccessCallback)(const Marshaling_C_API_GuildsGuildList* guildList, void* userData);
typedef void (*Marshaling_C_API_GuildsInviteListSuccessCallback)(const Marshaling_C_API_GuildsInviteList* inviteList, void* userData);
typedef void (*Marshaling_C_API_GuildsApplicationListSuccessCallback)(const Marshaling_C_API_GuildsApplicationList* applicationList, void* userData);
typedef void (*Marshaling_C_API_GuildsMyApplicationListSuccessCallback)(const Marshaling_C_API_GuildsMyApplicationList* applicationList, void* userData);
typedef void (*Marshaling_C_API_GuildsCommonGuildSettingsSuccessCallback)(const Marshaling_C_API_GuildsCommonGuildSettings* settings, void* userData);
typedef void (*Marshaling_C_API_GuildsSearchSuccessCallback)(const Marshaling_C_API_GuildsGuildSearchResultList* guildSearchResultList, void* userData);
/* Shared by the request entries whatever their success type, so a single failure handler can serve
   them and tell requests apart by userData. */
typedef void (*Marshaling_C_API_GuildsFailureCallback)(int32_t resultCode, void* userData);

/* Expands to three parameters, so each use below adds onSuccess, onFailure and userData to the
   signature. Only the success type varies, and the macro is undefined again after the table to
   keep it out of including files. */
#define RUVO_GUILDS_CALLBACKS(SuccessType) SuccessType onSuccess, Marshaling_C_API_GuildsFailureCallback onFailure, void* userData

/* The position of each entry is part of the binary interface. The table has 44 entries, or 352
   bytes with 8-byte pointers, and inserting one in the middle would make a binding call the wrong
   function for those after it. */
typedef struct GuildsApi {
    int64_t (*auto_join_guild)(GuildsState state, const char* context, const char* realm, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* The two property sets have the same type: the first is for the suggestion, the second for
       creation. Swapping them compiles without complaint. */
    int64_t (*auto_join_suggested_guild)(GuildsState state, const char* context, const char* realm, Marshaling_C_API_GuildsProperties suggestProperties, Marshaling_C_API_GuildsProperties createProperties, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*join_guild)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*create_guild)(GuildsState state, const char* context, const char* realm, const Marshaling_C_API_GuildsCoreUserIds* memberCoreUserIds, Marshaling_C_API_GuildsCreationParams creationParams, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* Takes the guild by id, with the same parameter struct as create_guild, but without context,
       realm or initial members. */
    int64_t (*update_guild)(GuildsState state, int64_t guildId, Marshaling_C_API_GuildsCreationParams creationParams, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*leave_guild)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsSuccessCallback));
    int64_t (*request_my_guild)(GuildsState state, const char* context, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* Returns its record directly with no result code, so the caller learns of a failure only
       through the pointer. The record goes back through discard_guild. */
    Marshaling_C_API_GuildsGuild* (*get_my_guild)(GuildsState state, const char* context);
    void (*discard_guild)(GuildsState state, Marshaling_C_API_GuildsGuild* guild);
    int64_t (*request_my_guilds)(GuildsState state, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildListSuccessCallback));
    Marshaling_C_API_GuildsGuildList* (*get_my_guilds)(GuildsState state);
    /* Takes the list as a whole. The guilds in it are elements of one array, so they are not to be
       passed to discard_guild one by one. */
    void (*discard_guild_list)(GuildsState state, Marshaling_C_API_GuildsGuildList* guildList);
    int64_t (*send_invite)(GuildsState state, int64_t guildId, int64_t toCoreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* Names the invite by its guild and not by the invite's own id, and so does reject_invite. */
    int64_t (*accept_invite)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*reject_invite)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*request_my_invites)(GuildsState state, const char* context, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsInviteListSuccessCallback));
    Marshaling_C_API_GuildsInviteList* (*get_my_invites)(GuildsState state, const char* context);
    int64_t (*request_all_my_invites)(GuildsState state, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsInviteListSuccessCallback));
    Marshaling_C_API_GuildsInviteList* (*get_all_my_invites)(GuildsState state);
    /* Serves both get_my_invites and get_all_my_invites, since they return the same list type. */
    void (*discard_invite_list)(GuildsState state, Marshaling_C_API_GuildsInviteList* inviteList);
    int64_t (*send_application)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*cancel_application)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* The application is identified by guild and applicant, not by its own id. Both arguments are
       int64_t, so their order needs care here and in the member calls below. */
    int64_t (*accept_application)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*reject_application)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* Has no matching get entry, so a guild's application list on its own comes only through the
       callback; the guild record also embeds one. */
    int64_t (*request_applications)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsApplicationListSuccessCallback));
    int64_t (*request_my_applications)(GuildsState state, const char* context, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsMyApplicationListSuccessCallback));
    Marshaling_C_API_GuildsMyApplicationList* (*get_my_applications)(GuildsState state, const char* context);
    int64_t (*request_all_my_applications)(GuildsState state, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsMyApplicationListSuccessCallback));
    Marshaling_C_API_GuildsMyApplicationList* (*get_all_my_applications)(GuildsState state);
    void (*discard_my_application_list)(GuildsState state, Marshaling_C_API_GuildsMyApplicationList* applicationList);
    int64_t (*request_guild)(GuildsState state, int64_t guildId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* Has no discard entry of its own; the record is the same type that get_my_guild returns and
       discard_guild takes. */
    Marshaling_C_API_GuildsGuild* (*get_guild)(GuildsState state, int64_t guildId);
    int64_t (*ban_member)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*unban_member)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*kick_member)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* The status is a plain int32_t, the same type as memberStatus in the member record, so the
       compiler does not check its range. */
    int64_t (*change_member_status)(GuildsState state, int64_t guildId, int64_t coreUserId, int32_t status, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*transfer_ownership)(GuildsState state, int64_t guildId, int64_t coreUserId, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    int64_t (*request_common_guild_settings)(GuildsState state, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsCommonGuildSettingsSuccessCallback));
    Marshaling_C_API_GuildsCommonGuildSettings* (*get_common_guild_settings)(GuildsState state);
    void (*discard_common_guild_settings)(GuildsState state, Marshaling_C_API_GuildsCommonGuildSettings* settings);
    int64_t (*report_abusive_content)(GuildsState state, int64_t guildId, int32_t guildAbuseType, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsGuildSuccessCallback));
    /* The parameters go by value and take 56 bytes with 8-byte pointers. A binding must declare
       them as a struct argument, not as a pointer. */
    int64_t (*search_guilds)(GuildsState state, Marshaling_C_API_GuildsSearchParams searchParams, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsSearchSuccessCallback));
    int64_t (*suggest_guilds)(GuildsState state, Marshaling_C_API_GuildsSuggestParams suggestParams, RUVO_GUILDS_CALLBACKS(Marshaling_C_API_GuildsSearchSuccessCallback));
    /* Takes a single int64_t, the type the request entries return. It serves them whatever their
       callback type, so there is no separate entry for each kind. */
    void (*unsubscribe_callback)(GuildsState state, int64_t callbackHandle);
} GuildsApi;

#undef RUVO_GUILDS_CALLBACKS

/* The state comes first, so the table starts at offset 16; a binding that reads entries by offset
   has to add that. */
typedef struct GuildsModule {
    GuildsState state;
    GuildsApi api;
} GuildsModule;

/* The seven dependencies are untyped pointers, so the compiler cannot catch two of them swapped. */
GuildsModule* ruvo_guilds_instantiate(void* logger, void* urlProvider, void* jsonRpc, void* cuidProvider, void* fileSystem,
                                      void* rootDirProvider, void* sessionKeyProvider, Marshaling_C_API_GuildsConfig guildsConfig);
/* Releases the module, while records from the get entries have discard calls that need its state,
   so discard them before this. */
void ruvo_guilds_free(GuildsModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_guilds_standin_fail_next_instantiate(void);
/* Takes no instance, so the count is not tied to one module and can be read after a free. */
int32_t ruvo_guilds_standin_free_count(void);
void ruvo_guilds_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* The user the calls act for (1 at first). */
void ruvo_guilds_standin_set_user(GuildsModule* instance, int64_t coreUserId);
/* Runs the requests under way to their end. */
void ruvo_guilds_standin_drain(GuildsModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_guilds_standin_dependency(const GuildsModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif
#endif
