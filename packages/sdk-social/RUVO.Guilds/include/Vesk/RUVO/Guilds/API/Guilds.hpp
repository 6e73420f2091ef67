/*
 * Declares the concrete guilds module: an override for every IGuilds operation and, for the
 * asynchronous ones, a pair of callback ids and a pair of static entry points. One table feeds
 * both the ids and the entries, so an operation's number, name and payload type cannot drift
 * apart. Register takes the caller's callbacks and returns the handler that holds them. LeaveGuild
 * is written out by hand beside the table, because its success entry carries no payload.
 */
#pragma once
// The module over libruvo-guilds. The k-th asynchronous operation registers its success
// callback under id 2k and its failure callback under 2k+1 on a new handler the caller
// owns; the handler's address is the user data the native entry calls back with.
#include <cstdint>
#include <string_view>

#include "Vesk/RUVO/Guilds/API/IGuilds.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// Declared at global scope so that ::GuildsModule in the descriptor finds it; the name is enough
// here, no layout is needed.
struct GuildsModule;

namespace Vesk::RUVO::Guilds::API {

// Compile-time description of the native library, given to NativeModule as its template argument,
// so nothing here is stored per instance.
struct GuildsDescriptor {
    using Block = ::GuildsModule;
    static constexpr std::string_view ModuleName = "Guilds";
    static constexpr const char* LibraryName = "libruvo-guilds";
    static constexpr const char* InstantiateSymbol = "ruvo_guilds_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_guilds_free";
    // The same seven modules, in the same order, as the constructor's Dependency parameters; a
    // change to one list needs the same change in the other.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,       ModuleApiBase::ModuleType::UrlProvider,
        ModuleApiBase::ModuleType::JsonRpc,      ModuleApiBase::ModuleType::CuidProvider,
        ModuleApiBase::ModuleType::FileSystem,   ModuleApiBase::ModuleType::RootDirProvider,
        ModuleApiBase::ModuleType::SessionKeyProvider};
};

// Asynchronous operations with their payload record, in id order (LeaveGuild has none).
#define GUILDS_ASYNC_TABLE(X)                                                                        \
    X(AutoJoinGuild, 0, GuildsGuild) X(AutoJoinSuggestedGuild, 1, GuildsGuild) X(JoinGuild, 2, GuildsGuild) \
    X(CreateGuild, 3, GuildsGuild) X(UpdateGuild, 4, GuildsGuild) X(RequestMyGuild, 6, GuildsGuild)  \
    X(RequestMyGuilds, 7, GuildsGuildList) X(SendInvite, 8, GuildsGuild) X(AcceptInvite, 9, GuildsGuild) \
    X(RejectInvite, 10, GuildsGuild) X(RequestMyInvites, 11, GuildsInviteList)                       \
    X(RequestAllMyInvites, 12, GuildsInviteList) X(SendApplication, 13, GuildsGuild)                 \
    X(CancelApplication, 14, GuildsGuild) X(AcceptApplication, 15, GuildsGuild)                      \
    X(RejectApplication, 16, GuildsGuild) X(RequestApplications, 17, GuildsApplicationList)          \
    X(RequestMyApplications, 18, GuildsMyApplicationList) X(RequestAllMyApplications, 19, GuildsMyApplicationList) \
    X(RequestGuild, 20, GuildsGuild) X(BanMember, 21, GuildsGuild) X(UnbanMember, 22, GuildsGuild)   \
    X(KickMember, 23, GuildsGuild) X(ChangeMemberStatus, 24, GuildsGuild) X(TransferOwnership, 25, GuildsGuild) \
    X(RequestCommonGuildSettings, 26, GuildsCommonGuildSettings) X(ReportAbusiveContent, 27, GuildsGuild) \
    X(SearchGuilds, 28, GuildsGuildSearchResultList) X(SuggestGuilds, 29, GuildsGuildSearchResultList)

// JoinGuild has k = 2, so it gets success id 4 and failure id 5. The parentheses around k keep the
// product right if a row ever holds an expression.
#define GUILDS_IDS(Name, k, Payload)                                                                 \
    static constexpr std::int32_t RuvoGuildsApi##Name##OnSuccessId = 2 * (k);                        \
    static constexpr std::int32_t RuvoGuildsApi##Name##OnFailureId = 2 * (k) + 1;
// Static because a C callback has no object to call on; the context arrives through userData. They
// are noexcept, so an exception that escaped one would end the process instead of unwinding into
// native frames.
#define GUILDS_ENTRIES(Name, k, Payload)                                                             \
    static void RuvoGuildsApi##Name##OnSuccess(const Data::Payload::Native* payload, void* userData) noexcept; \
    static void RuvoGuildsApi##Name##OnFailure(std::int32_t resultCode, void* userData) noexcept;

// The handler's address travels as a bare void*, which owns nothing, so the caller has to keep the
// handler alive for as long as the native side can still answer.
class Guilds : public ModuleApiBase::Bindings::NativeModule<GuildsDescriptor>, public IGuilds {
public:
    using Descriptor = GuildsDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;

    GUILDS_ASYNC_TABLE(GUILDS_IDS)
    static constexpr std::int32_t RuvoGuildsApiLeaveGuildOnSuccessId = 10;
    // LeaveGuild is operation 5, the number the table skips, hence 2 * 5 = 10 and 2 * 5 + 1 = 11.
    // A new table row must not take 5.
    static constexpr std::int32_t RuvoGuildsApiLeaveGuildOnFailureId = 11;

    // A null config throws NullReferenceException before any native call; no instance
    // throws "Unable to instantiate Guilds Module.".
    Guilds(Dependency logger, Dependency urlProvider, Dependency jsonRpc, Dependency cuidProvider, Dependency fileSystem,
           Dependency rootDirProvider, Dependency sessionKeyProvider, const std::shared_ptr<Data::GuildsConfig>& guildsConfig,
           DispatcherPtr callbackThreadDispatcher = nullptr);

    // The empty third argument drops the word virtual and the fourth adds override, so a signature
    // that stops matching the interface fails to compile.
    GUILDS_DECLARE_OPERATIONS(GUILDS_DECLARE_ASYNC, GUILDS_DECLARE_GETTER, , override)
    void UnsubscribeCallback(std::int64_t callbackHandle) override;

    // Expands to typed entries, so each payload record named in the table must offer a Native
    // type.
    GUILDS_ASYNC_TABLE(GUILDS_ENTRIES)
    static void RuvoGuildsApiLeaveGuildOnSuccess(void* userData) noexcept;
    // Failure entries share one shape whatever the operation: a result code and no payload.
    static void RuvoGuildsApiLeaveGuildOnFailure(std::int32_t resultCode, void* userData) noexcept;

private:
    // Only the success id is passed in; for every operation the failure id is that number plus
    // one, as with 4 and 5 for JoinGuild.
    HandlerPtr Register(std::int32_t successId, ModuleApiBase::Callbacks::ActionMultiParams success,
                        Data::GuildsFailureCallback failure, DispatcherPtr dispatcher) const;
};

#undef GUILDS_IDS
#undef GUILDS_ENTRIES

}  // namespace Vesk::RUVO::Guilds::API
