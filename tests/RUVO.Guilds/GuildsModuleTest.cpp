#include <gmock/gmock.h>

#include <Engine/Debug.hpp>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Guilds/API/Guilds.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Vesk::RUVO::Guilds::Data;
using Vesk::RUVO::Guilds::API::Guilds;
using Vesk::RUVO::Guilds::API::HandlerPtr;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Marshaling::ToPointer;

// Gives the same opaque pointer that the native side passes back, so a test can call an entry as
// if the library had answered this request.
void* UserDataOf(const HandlerPtr& handler) { return ToPointer(NativeAllocationsManager::GetAddress(handler)); }

std::shared_ptr<GuildsCreationParams> Params(const char* name) {
    return std::make_shared<GuildsCreationParams>(Text(name), Text("a guild"), false, 0, 0);
}

class GuildsModuleTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hook is static and may capture a test's locals by reference. Those are gone once the
        // test body has ended, so it must not stay set.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        for (auto& handler : handlers_) {
            // An entry stays null when a test took a slot but no request filled it.
            if (handler) {
                handler->Dispose();
            }
        }
    }
    void* Instance() const { return reinterpret_cast<void*>(module_.NativeInstancePtr()); }
    void Drain() const { library.Get<void (*)(void*)>("ruvo_guilds_standin_drain")(Instance()); }
    void SetUser(const std::int64_t id) const {
        library.Get<void (*)(void*, std::int64_t)>("ruvo_guilds_standin_set_user")(Instance(), id);
    }
    // The reference points into the vector. Another call may reallocate it, so a reference from an
    // earlier call must not be used after a later one.
    HandlerPtr& Handler() { return handlers_.emplace_back(); }

    // Keeps the stand-in's one worker inside an earlier request's callback until released,
    // so that the requests made meanwhile are answered only after the test has acted on them.
    class WorkerHold {
    public:
        // Both outcomes wait on the same shared future, so the worker is held whether the request
        // for guild -1 succeeds or fails.
        explicit WorkerHold(GuildsModuleTest& test) {
            const std::shared_future<void> released = release_.get_future().share();
            test.module_.RequestGuild(-1, [released](GuildsGuildPtr) { released.wait(); },
                                      [released](GuildsResultCode) { released.wait(); }, test.Handler());
        }
        // Releasing on destruction frees the worker even when a failed ASSERT leaves the test
        // early; otherwise it would wait forever.
        ~WorkerHold() { Release(); }
        void Release() {
            // Setting a promise twice throws, and both the test and the destructor call this, so
            // the flag lets only the first call through.
            if (!released_) {
                released_ = true;
                release_.set_value();
            }
        }

    private:
        std::promise<void> release_;
        bool released_ = false;
    };

    // Runs a guild request to its end: the guild, or the failure code.
    template <typename Start>
    GuildsGuildPtr Await(Start&& start, std::optional<GuildsResultCode>* failure = nullptr) {
        // The success callback writes to this local by reference, so Drain has to come before the
        // return. A refused request leaves it null, which is how callers recognise a refusal.
        GuildsGuildPtr answer;
        start([&](GuildsGuildPtr guild) { answer = std::move(guild); },
              [failure](GuildsResultCode code) {
                  if (failure != nullptr) {
                      *failure = code;
                  }
              },
              Handler());
        Drain();
        return answer;
    }

    // Members are destroyed in reverse order, so declaring the library first keeps it loaded until
    // the handlers and the module are gone.
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    Guilds module_{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16})};
    std::vector<HandlerPtr> handlers_;

public:
    // Runs after TearDown, so the handlers are already disposed when the module goes.
    ~GuildsModuleTest() override { module_.Dispose(); }
};

// An operation owns two consecutive callback ids, success first and failure next: 0 and 1 for
// auto-join, 58 and 59 for suggest. The ids are part of the contract with the native entries, so
// reordering operations would break these numbers.
TEST_F(GuildsModuleTest, OperationsRegisterTheirIdPairOnTheHandler) {
    HandlerPtr& first = Handler();
    module_.AutoJoinGuild(Text("c"), Text("r"), [](GuildsGuildPtr) {}, [](GuildsResultCode) {}, first);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(first, 0));
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(first, 1));
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(first, 2));

    HandlerPtr& last = Handler();
    module_.SuggestGuilds(std::make_shared<GuildsSuggestParams>(Text("c"), Text("r"), true),
                          [](std::shared_ptr<GuildsGuildSearchResultList>) {}, [](GuildsResultCode) {}, last);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(last, 58));
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(last, 59));
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(last, 0));
    EXPECT_EQ(Guilds::RuvoGuildsApiJoinGuildOnSuccessId, 4);
    EXPECT_EQ(Guilds::RuvoGuildsApiRequestMyGuildsOnSuccessId, 14);
    Drain();
}

// The user data a native entry is called with is the handler's id: the entry reaches that
// request's callbacks and no other's.
TEST_F(GuildsModuleTest, EntriesFindTheRequestByItsUserData) {
    std::vector<GuildsResultCode> codes;
    bool left = false;
    HandlerPtr& handler = Handler();
    module_.LeaveGuild(12345, [&] { left = true; }, [&](GuildsResultCode code) { codes.push_back(code); }, handler);
    Drain();  // the stand-in answers GUILD_NOT_FOUND
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], GuildsResultCode::RUVO_GUILDS_RESULT_GUILD_NOT_FOUND);

    // The callbacks stay registered after the first answer, so the entries can be called again by
    // hand on the same handler.
    Guilds::RuvoGuildsApiLeaveGuildOnSuccess(UserDataOf(handler));
    EXPECT_TRUE(left);
    // The raw native code 27 arrives as the matching enum value.
    Guilds::RuvoGuildsApiLeaveGuildOnFailure(27, UserDataOf(handler));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1], GuildsResultCode::RUVO_GUILDS_RESULT_INVALID_SESSION);
    // Another operation's entry finds no callback under its id on this handler.
    Guilds::RuvoGuildsApiJoinGuildOnFailure(1, UserDataOf(handler));
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(GuildsModuleTest, ACallbackAfterTheHandlerIsDisposedDoesNothing) {
    int calls = 0;
    WorkerHold hold(*this);
    HandlerPtr& handler = Handler();
    module_.RequestGuild(1, [&](GuildsGuildPtr) { ++calls; }, [&](GuildsResultCode) { ++calls; }, handler);
    // Taken while the handler is still live, because the late calls below need the value after it
    // has been disposed.
    void* const userData = UserDataOf(handler);
    handler->Dispose();
    hold.Release();
    Drain();
    // Both entries now receive user data whose handler is gone. The lookup has to come up empty
    // instead of reaching the captured counter.
    Guilds::RuvoGuildsApiRequestGuildOnSuccess(nullptr, userData);
    Guilds::RuvoGuildsApiRequestGuildOnFailure(29, userData);
    EXPECT_EQ(calls, 0);
}

TEST_F(GuildsModuleTest, ANullPayloadReachesOnSuccessAsNull) {
    bool called = false;
    // Starts as a real guild, so a null at the end can only have come from the callback.
    GuildsGuildPtr seen = std::make_shared<GuildsGuild>();
    HandlerPtr& handler = Handler();
    module_.RequestGuild(1, [&](GuildsGuildPtr guild) { called = true; seen = std::move(guild); }, [](GuildsResultCode) {}, handler);
    Drain();
    Guilds::RuvoGuildsApiRequestGuildOnSuccess(nullptr, UserDataOf(handler));
    EXPECT_TRUE(called);
    EXPECT_EQ(seen, nullptr);
}

TEST_F(GuildsModuleTest, AThrowingCallbackReachesTheExitHook) {
    std::vector<std::string> names;
    // An exception must not unwind into native code, so the entry catches it and hands it to this
    // hook along with its own name, prefixed by the module's.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { names.push_back(info); });
    HandlerPtr& handler = Handler();
    module_.LeaveGuild(1, [] { throw Runtime::InvalidOperationException("boom"); }, [](GuildsResultCode) {}, handler);
    Drain();
    Guilds::RuvoGuildsApiLeaveGuildOnSuccess(UserDataOf(handler));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "Guilds.RuvoGuildsApiLeaveGuildOnSuccess");
}

TEST_F(GuildsModuleTest, AThrowingCallbackWithoutAHookEndsTheProcess) {
    // The threadsafe style re-executes the test binary for the child process, which matters here
    // because the fixture already has a worker thread running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine::Debug::SetConsoleOutput(true);
            HandlerPtr handler;
            module_.JoinGuild(1, [](GuildsGuildPtr) { throw Runtime::InvalidOperationException("boom"); },
                              [](GuildsResultCode) {}, handler);
            Guilds::RuvoGuildsApiJoinGuildOnSuccess(nullptr, UserDataOf(handler));
        },
        "NativeAllocationsManager has no CallbackExceptionExitHandler set\\.(.|\n)*Application now terminates\\.");
}

// The handler is assigned and its callbacks registered before the null record is read. The caller
// therefore owns a live handler despite the exception, and TearDown disposes it. Id 8 is the
// update's success callback.
TEST_F(GuildsModuleTest, NullRecordByValueThrowsAfterTheHandlerIsHandedOut) {
    HandlerPtr& handler = Handler();
    EXPECT_THROW(module_.UpdateGuild(1, nullptr, [](GuildsGuildPtr) {}, [](GuildsResultCode) {}, handler),
                 Runtime::NullReferenceException);
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(handler, 8));
}

TEST_F(GuildsModuleTest, ANullConfigThrowsBeforeAnyNativeCall) {
    // The config is the one argument that may not be null here; the fixture passes null for the
    // other seven and still gets a working module.
    EXPECT_THROW(Guilds(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                 Runtime::NullReferenceException);
}

TEST_F(GuildsModuleTest, AFailedInstantiateThrowsTheModulesText) {
    // The fixture's own module is already built by now, so the forced failure hits the instance
    // created below.
    library.Get<void (*)()>("ruvo_guilds_standin_fail_next_instantiate")();
    try {
        Guilds failing(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{1}));
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Guilds Module.");
    }
}

// The stand-in's request id is the handle: unsubscribing drops the answer and leaves the
// handler's callbacks registered. The worker is held so the answer cannot come first.
TEST_F(GuildsModuleTest, UnsubscribeDropsTheAnswerAndKeepsTheHandler) {
    int calls = 0;
    WorkerHold hold(*this);
    HandlerPtr& handler = Handler();
    const std::int64_t request =
        module_.RequestGuild(1, [&](GuildsGuildPtr) { ++calls; }, [&](GuildsResultCode) { ++calls; }, handler);
    // The argument is the request id returned by the call, not the handler; the two have separate
    // lifetimes.
    module_.UnsubscribeCallback(request);
    hold.Release();
    Drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(handler, Guilds::RuvoGuildsApiRequestGuildOnFailureId));
}

// Create (with no member list: a null pointer), invite, accept as the invitee, read back, leave.
TEST_F(GuildsModuleTest, CreateInviteAcceptReadBackLeave) {
    const GuildsGuildPtr created = Await([&](auto ok, auto fail, HandlerPtr& h) {
        module_.CreateGuild(Text("main"), Text("eu"), nullptr, Params("Knights"), ok, fail, h);
    });
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Members->size(), 1u);
    // User 1 is the account in effect until SetUser changes it, and the creator becomes owner
    // without being listed.
    EXPECT_EQ((*created->Members)[0]->CoreUserId, 1);
    EXPECT_EQ((*created->Members)[0]->MemberStatus, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_OWNER);
    EXPECT_EQ(created->Name, Text("Knights"));
    const std::int64_t id = created->GuildId;

    const GuildsGuildPtr invited =
        Await([&](auto ok, auto fail, HandlerPtr& h) { module_.SendInvite(id, 2, ok, fail, h); });
    ASSERT_NE(invited, nullptr);
    ASSERT_EQ(invited->InviteList->Invites->size(), 1u);
    EXPECT_EQ((*invited->InviteList->Invites)[0]->ToCoreUserId, 2);

    // Switches the current account, so the invite lookup, the acceptance and the leave below all
    // act as the invitee.
    SetUser(2);
    const auto invites = module_.GetMyInvites(Text("main"));
    ASSERT_NE(invites, nullptr);
    ASSERT_EQ(invites->Invites->size(), 1u);
    const GuildsGuildPtr joined = Await([&](auto ok, auto fail, HandlerPtr& h) { module_.AcceptInvite(id, ok, fail, h); });
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->Members->size(), 2u);
    // Accepting moves the user from the invite list to the members: two members and no invites
    // left.
    EXPECT_TRUE(joined->InviteList->Invites->empty());

    const auto mine = module_.GetMyGuild(Text("main"));
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->Equals(*joined));

    std::optional<GuildsResultCode> failure;
    bool left = false;
    // The success callback of a leave carries no guild, so Await does not fit and the outcome is
    // recorded by hand.
    module_.LeaveGuild(id, [&] { left = true; }, [&](GuildsResultCode code) { failure = code; }, Handler());
    Drain();
    EXPECT_TRUE(left);
    EXPECT_FALSE(failure.has_value());
    // User 2 no longer has a guild, but the guild itself remains with its owner as the single
    // member.
    EXPECT_EQ(module_.GetMyGuild(Text("main")), nullptr);
    const auto after = module_.GetGuild(id);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Members->size(), 1u);

    // A second leave is refused with the library's code.
    module_.LeaveGuild(id, [] {}, [&](GuildsResultCode code) { failure = code; }, Handler());
    Drain();
    EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_NOT_MEMBER);
}

TEST_F(GuildsModuleTest, CreateWithMembersAndRefusals) {
    auto members = std::make_shared<GuildsCoreUserIds>();
    members->CoreUserIds->assign({7, 8});
    const GuildsGuildPtr created = Await([&](auto ok, auto fail, HandlerPtr& h) {
        module_.CreateGuild(Text("side"), Text("eu"), members, Params("Rangers"), ok, fail, h);
    });
    ASSERT_NE(created, nullptr);
    // The creator is added to the two ids passed in, which makes three.
    EXPECT_EQ(created->Members->size(), 3u);

    std::optional<GuildsResultCode> failure;
    // User 9 reuses the name in the same pair of texts and is refused. Still as user 9, the kick
    // fails too, since that account holds no role in the guild.
    SetUser(9);
    EXPECT_EQ(Await([&](auto ok, auto fail, HandlerPtr& h) { module_.CreateGuild(Text("side"), Text("eu"), nullptr, Params("Rangers"), ok, fail, h); },
                    &failure),
              nullptr);
    EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_GUILD_NAME_ALREADY_USED);
    EXPECT_EQ(Await([&](auto ok, auto fail, HandlerPtr& h) { module_.KickMember(created->GuildId, 7, ok, fail, h); }, &failure),
              nullptr);
    EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_NOT_AUTHORISED);
}

// The store lives under the SDK's non-synced folder: a second instance over the same
// folders sees the guild the first one made.
TEST(GuildsStore, GuildsOutliveTheInstance) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    // The process id keeps test processes running at the same time out of each other's folder, and
    // the removal below clears anything left under a reused id.
    const std::string root = (std::filesystem::path(::testing::TempDir()) / ("guilds-store-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    const auto drain = library.Get<void (*)(void*)>("ruvo_guilds_standin_drain");
    std::int64_t id = 0;
    {
        // The folders provider is passed by pointer, so it is created before the module and
        // disposed after it.
        RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
        Guilds first(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
        HandlerPtr handler;
        first.CreateGuild(Text("main"), Text("eu"), nullptr, Params("Keepers"), [&](GuildsGuildPtr g) { id = g->GuildId; },
                          [](GuildsResultCode) {}, handler);
        // The answer writes id through a reference, so it must have been delivered before the
        // handler is disposed and the id is checked.
        drain(reinterpret_cast<void*>(first.NativeInstancePtr()));
        handler->Dispose();
        first.Dispose();
        folders.Dispose();
    }
    // Zero is the starting value, so it would mean that no guild was ever delivered.
    ASSERT_NE(id, 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/nonSynced/guilds.json"));
    RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
    Guilds second(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
    // Nothing was created through this instance, so the guild can only come from the file the
    // first one left behind.
    const auto guild = second.GetGuild(id);
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->Name, Text("Keepers"));
    ASSERT_EQ(guild->Members->size(), 1u);
    second.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(root);
}

}  // namespace
