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
#include <fstream>
#include <iterator>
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

// Gives the value that the native entries receive as user data, so a test can call an entry by
// hand as the library would.
void* UserDataOf(const HandlerPtr& handler) { return ToPointer(NativeAllocationsManager::GetAddress(handler)); }

// Everything but the name is fixed, so two creations with the same name clash on that name alone.
std::shared_ptr<GuildsCreationParams> Params(const char* name) {
    return std::make_shared<GuildsCreationParams>(Text(name), Text("a guild"), false, 0, 0);
}

class GuildsModuleTest : public ::testing::Test {
protected:
    // Runs before the fixture's destructor, so the handlers go before the module. The exit hook is
    // cleared first because it is set through a static call and captures locals of the finished
    // test.
    void TearDown() override {
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        for (auto& handler : handlers_) {
            // A slot stays empty when the call it was meant for did not hand out a handler.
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
    // Adds an empty slot that TearDown will dispose. The reference is good only until the next
    // call, because the vector may move its elements when it grows, so a test finishes with one
    // slot before it asks for another.
    HandlerPtr& Handler() { return handlers_.emplace_back(); }

    // Keeps the stand-in's one worker inside an earlier request's callback until released,
    // so that the requests made meanwhile are answered only after the test has acted on them.
    class WorkerHold {
    public:
        // The success and the failure callback wait on the same future, so the worker is held
        // whichever answer the request gets. Each callback keeps its own copy of the shared
        // future, so it does not depend on this object's members.
        explicit WorkerHold(GuildsModuleTest& test) {
            const std::shared_future<void> released = release_.get_future().share();
            test.module_.RequestGuild(-1, [released](GuildsGuildPtr) { released.wait(); },
                                      [released](GuildsResultCode) { released.wait(); }, test.Handler());
        }
        // Frees the worker even when a failed assertion leaves the test early; otherwise the
        // worker would stay blocked in the callback.
        ~WorkerHold() { Release(); }
        void Release() {
            // Setting a promise twice throws, and the destructor runs after an explicit Release,
            // so the flag makes the second call do nothing.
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
        // Stays null when the request fails, so callers test the result for null. The failure code
        // is written only on failure, so a success leaves an earlier code in the caller's variable
        // untouched.
        GuildsGuildPtr answer;
        start([&](GuildsGuildPtr guild) { answer = std::move(guild); },
              [failure](GuildsResultCode code) {
                  if (failure != nullptr) {
                      *failure = code;
                  }
              },
              Handler());
        // The success callback writes to a local of this function, so the answer has to arrive
        // before the return.
        Drain();
        return answer;
    }

    // The order of these members matters: the handlers are destroyed first, then the module, and
    // the library object last.
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    Guilds module_{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16})};
    std::vector<HandlerPtr> handlers_;

public:
    // Disposes the module after TearDown has disposed the handlers, and before the members
    // themselves are destroyed.
    ~GuildsModuleTest() override { module_.Dispose(); }
};

TEST_F(GuildsModuleTest, OperationsRegisterTheirIdPairOnTheHandler) {
    HandlerPtr& first = Handler();
    module_.AutoJoinGuild(Text("c"), Text("r"), [](GuildsGuildPtr) {}, [](GuildsResultCode) {}, first);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(first, 0));
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(first, 1));
    // Id 2 belongs to another operation, so the handler carries only the pair of the one it was
    // used for.
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(first, 2));

    HandlerPtr& last = Handler();
    module_.SuggestGuilds(std::make_shared<GuildsSuggestParams>(Text("c"), Text("r"), true),
                          [](std::shared_ptr<GuildsGuildSearchResultList>) {}, [](GuildsResultCode) {}, last);
    // The pair follows the same pattern as the first: 58 for success and 59 for failure, which is
    // the thirtieth pair when counting from 0 and 1.
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(last, 58));
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(last, 59));
    EXPECT_FALSE(NativeAllocationsManager::GetCallback(last, 0));
    EXPECT_EQ(Guilds::RuvoGuildsApiJoinGuildOnSuccessId, 4);
    EXPECT_EQ(Guilds::RuvoGuildsApiRequestMyGuildsOnSuccessId, 14);
    // The requests are still open at this point; draining lets them finish before teardown starts
    // disposing their handlers.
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

    // The request has already been answered with a failure, yet calling the success entry by hand
    // still works: an answer does not remove the callbacks, only disposing the handler does.
    Guilds::RuvoGuildsApiLeaveGuildOnSuccess(UserDataOf(handler));
    EXPECT_TRUE(left);
    // The entry takes the raw number and turns it into the enum: 27 arrives as the invalid session
    // code.
    Guilds::RuvoGuildsApiLeaveGuildOnFailure(27, UserDataOf(handler));
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[1], GuildsResultCode::RUVO_GUILDS_RESULT_INVALID_SESSION);
    // Another operation's entry finds no callback under its id on this handler.
    Guilds::RuvoGuildsApiJoinGuildOnFailure(1, UserDataOf(handler));
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(GuildsModuleTest, ACallbackAfterTheHandlerIsDisposedDoesNothing) {
    int calls = 0;
    // Must come before the request below. Without it the worker could answer before Dispose, and
    // the test would count a call that was legitimate.
    WorkerHold hold(*this);
    HandlerPtr& handler = Handler();
    module_.RequestGuild(1, [&](GuildsGuildPtr) { ++calls; }, [&](GuildsResultCode) { ++calls; }, handler);
    // Read while the handler is still alive, because it stands for the value the native side goes
    // on holding after Dispose.
    void* const userData = UserDataOf(handler);
    handler->Dispose();
    hold.Release();
    Drain();
    Guilds::RuvoGuildsApiRequestGuildOnSuccess(nullptr, userData);
    Guilds::RuvoGuildsApiRequestGuildOnFailure(29, userData);
    EXPECT_EQ(calls, 0);
}

TEST_F(GuildsModuleTest, ANullPayloadReachesOnSuccessAsNull) {
    bool called = false;
    // Starts out as a real guild, so the null seen at the end can only have been put there by the
    // callback.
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
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { names.push_back(info); });
    HandlerPtr& handler = Handler();
    module_.LeaveGuild(1, [] { throw Runtime::InvalidOperationException("boom"); }, [](GuildsResultCode) {}, handler);
    Drain();
    Guilds::RuvoGuildsApiLeaveGuildOnSuccess(UserDataOf(handler));
    ASSERT_EQ(names.size(), 1u);
    // The hook is told which native entry the exception came out of, as class and method, so a
    // report can point to the operation.
    EXPECT_EQ(names[0], "Guilds.RuvoGuildsApiLeaveGuildOnSuccess");
}

// Death tests restart the test program; their suite's name says so, so legs that cannot
// restart it (the emulated 64-bit ARM run) can leave them out.
using GuildsModuleDeathTest = GuildsModuleTest;

TEST_F(GuildsModuleDeathTest, AThrowingCallbackWithoutAHookEndsTheProcess) {
    // In this style the child process runs the test from the start and does not continue from a
    // plain fork, which matters because the fixture already has a worker thread running.
    // EXPECT_DEATH matches its pattern against what the child writes to stderr.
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

TEST_F(GuildsModuleTest, NullRecordByValueThrowsAfterTheHandlerIsHandedOut) {
    HandlerPtr& handler = Handler();
    EXPECT_THROW(module_.UpdateGuild(1, nullptr, [](GuildsGuildPtr) {}, [](GuildsResultCode) {}, handler),
                 Runtime::NullReferenceException);
    ASSERT_NE(handler, nullptr);
    // Id 8 is the success id of this operation. It is already registered when the null record is
    // found, so the caller owns a live handler despite the exception and has to dispose it.
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(handler, 8));
}

TEST_F(GuildsModuleTest, ANullConfigThrowsBeforeAnyNativeCall) {
    // The first seven arguments are null in the fixture as well, so the null config in the last
    // place is what causes the exception.
    EXPECT_THROW(Guilds(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                 Runtime::NullReferenceException);
}

TEST_F(GuildsModuleTest, AFailedInstantiateThrowsTheModulesText) {
    // The fixture's own module is already built, so the failure armed here hits the next one.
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
    module_.UnsubscribeCallback(request);
    hold.Release();
    Drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(NativeAllocationsManager::GetCallback(handler, Guilds::RuvoGuildsApiRequestGuildOnFailureId));
}

// Create (with no member list: a null pointer), invite, accept as the invitee, read back, leave.
TEST_F(GuildsModuleTest, CreateInviteAcceptReadBackLeave) {
    // Await supplies the two callbacks and a handler slot, and the lambda adds the arguments of
    // the operation under test.
    const GuildsGuildPtr created = Await([&](auto ok, auto fail, HandlerPtr& h) {
        module_.CreateGuild(Text("main"), Text("eu"), nullptr, Params("Knights"), ok, fail, h);
    });
    ASSERT_NE(created, nullptr);
    ASSERT_EQ(created->Members->size(), 1u);
    EXPECT_EQ((*created->Members)[0]->CoreUserId, 1);
    EXPECT_EQ((*created->Members)[0]->MemberStatus, GuildsMemberStatusType::RUVO_GUILDS_MEMBER_STATUS_OWNER);
    EXPECT_EQ(created->Name, Text("Knights"));
    const std::int64_t id = created->GuildId;

    const GuildsGuildPtr invited =
        Await([&](auto ok, auto fail, HandlerPtr& h) { module_.SendInvite(id, 2, ok, fail, h); });
    ASSERT_NE(invited, nullptr);
    ASSERT_EQ(invited->InviteList->Invites->size(), 1u);
    EXPECT_EQ((*invited->InviteList->Invites)[0]->ToCoreUserId, 2);

    // From here on the calls act as user 2. AcceptInvite takes only the guild id, so the invitee
    // is whoever is the current user.
    SetUser(2);
    const auto invites = module_.GetMyInvites(Text("main"));
    ASSERT_NE(invites, nullptr);
    ASSERT_EQ(invites->Invites->size(), 1u);
    const GuildsGuildPtr joined = Await([&](auto ok, auto fail, HandlerPtr& h) { module_.AcceptInvite(id, ok, fail, h); });
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->Members->size(), 2u);
    // Accepting uses the invite up; it does not stay listed next to the new member.
    EXPECT_TRUE(joined->InviteList->Invites->empty());

    const auto mine = module_.GetMyGuild(Text("main"));
    ASSERT_NE(mine, nullptr);
    // The joined guild from the callback and the one fetched afterwards are separate objects, so
    // they are compared by value.
    EXPECT_TRUE(mine->Equals(*joined));

    std::optional<GuildsResultCode> failure;
    bool left = false;
    // The success callback of LeaveGuild takes no guild, so it does not fit Await and the request
    // is drained by hand.
    module_.LeaveGuild(id, [&] { left = true; }, [&](GuildsResultCode code) { failure = code; }, Handler());
    Drain();
    EXPECT_TRUE(left);
    EXPECT_FALSE(failure.has_value());
    EXPECT_EQ(module_.GetMyGuild(Text("main")), nullptr);
    const auto after = module_.GetGuild(id);
    ASSERT_NE(after, nullptr);
    // User 2 has left and user 1 remains, so the guild outlives a member's departure and can still
    // be fetched by id.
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
    // The two listed members, 7 and 8, plus the creator, who is added without being in the list.
    EXPECT_EQ(created->Members->size(), 3u);

    std::optional<GuildsResultCode> failure;
    // User 9 belongs to no guild, so the refusal below is about the taken name and not about an
    // existing membership.
    SetUser(9);
    EXPECT_EQ(Await([&](auto ok, auto fail, HandlerPtr& h) { module_.CreateGuild(Text("side"), Text("eu"), nullptr, Params("Rangers"), ok, fail, h); },
                    &failure),
              nullptr);
    EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_GUILD_NAME_ALREADY_USED);
    EXPECT_EQ(Await([&](auto ok, auto fail, HandlerPtr& h) { module_.KickMember(created->GuildId, 7, ok, fail, h); }, &failure),
              nullptr);
    // User 9 is no member of the guild and may not remove user 7 from it. The variable still held
    // the name clash code, so this also shows that it was overwritten.
    EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_NOT_AUTHORISED);
}

// The store lives under the SDK's non-synced folder: a second instance over the same
// folders sees the guild the first one made.
TEST(GuildsStore, GuildsOutliveTheInstance) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    // The process id keeps parallel runs apart. The folder is cleared first because an id can come
    // round again and an earlier run may have stopped before its cleanup.
    const std::string root = (std::filesystem::path(::testing::TempDir()) / ("guilds-store-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    const auto drain = library.Get<void (*)(void*)>("ruvo_guilds_standin_drain");
    std::int64_t id = 0;
    {
        RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
        Guilds first(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
        HandlerPtr handler;
        first.CreateGuild(Text("main"), Text("eu"), nullptr, Params("Keepers"), [&](GuildsGuildPtr g) { id = g->GuildId; },
                          [](GuildsResultCode) {}, handler);
        // The creation is answered by the worker, so the drain has to come before both the use of
        // the id and the disposal of the module.
        drain(reinterpret_cast<void*>(first.NativeInstancePtr()));
        handler->Dispose();
        first.Dispose();
        // Disposed after the module, which was given a pointer to it.
        folders.Dispose();
    }
    ASSERT_NE(id, 0);
    EXPECT_TRUE(std::filesystem::exists(root + "/nonSynced/guilds.json"));
    RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
    Guilds second(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
    // The second instance has made no guild of its own, so this one can only have come from the
    // file.
    const auto guild = second.GetGuild(id);
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->Name, Text("Keepers"));
    ASSERT_EQ(guild->Members->size(), 1u);
    second.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(root);
}

// A guild entry the reader cannot take (a limit past int32) is kept, with a warning, and
// written back on the next save; ids continue after a store lost to damage.
TEST(GuildsStore, AnEntryItCannotTakeIsKeptAndIdsAreNeverReused) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    const std::string root =
        (std::filesystem::path(::testing::TempDir()) / ("guilds-kept-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/nonSynced");
    const std::string store = root + "/nonSynced/guilds.json";
    // 5000000000 is larger than 2147483647, the int32 limit. The rewritten file is later searched
    // for exactly this text, so its key order and spacing have to match what the store writes.
    const std::string odd = R"({"context":"main","id":9,"maxMembers":5000000000,"name":"Odd"})";
    std::ofstream(store) << R"({"applications":[],"guilds":[)" + odd + R"(],"invites":[],"nextId":10})";
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    const auto drain = library.Get<void (*)(void*)>("ruvo_guilds_standin_drain");
    // Creates a guild, waits for the answer and returns its id. It uses another context than the
    // odd entry, and returns 0 if the creation is refused.
    const auto create = [&](Guilds& guilds) {
        std::int64_t id = 0;
        HandlerPtr handler;
        guilds.CreateGuild(Text("other"), Text("eu"), nullptr, Params("Keepers"), [&](GuildsGuildPtr g) { id = g->GuildId; },
                           [](GuildsResultCode) {}, handler);
        drain(reinterpret_cast<void*>(guilds.NativeInstancePtr()));
        handler->Dispose();
        return id;
    };
    std::int64_t first = 0;
    {
        RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
        ::testing::internal::CaptureStderr();
        Guilds guilds(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
        // The capture ends right after construction, so the store must have been read and the
        // entry reported by then, before a request is made.
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("guilds entry " + odd + " cannot be taken"));
        first = create(guilds);
        guilds.Dispose();
        folders.Dispose();
    }
    std::ifstream in(store);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The creation above caused a save, so the odd entry has passed through a full rewrite of the
    // file.
    EXPECT_THAT(text, ::testing::HasSubstr(odd));
    // Keeps only the first 20 characters, which cuts the JSON off in mid-object. The temporary
    // stream closes at the end of this statement, so the damaged file is complete before the next
    // module opens it.
    std::ofstream(store, std::ios::trunc) << text.substr(0, 20);
    RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets", root + "/shared");
    Guilds again(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
    // The damaged text no longer holds the next id, so the count must be recoverable from
    // somewhere else, or ids would start over and repeat.
    EXPECT_GT(create(again), first);
    again.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(root);
}

}  // namespace

namespace {

// A guild stored with `members` members and, when given, its own member limit; a user who
// belongs to no guild then asks to join it, or has applied and the owner accepts.
struct JoinAtTheLimitCase {
    const char* name;
    int members;
    std::optional<int> storedLimit;
    bool joins;
    // Defaults to false so that cases for a direct join can leave it out.
    bool byApplication = false;
};

// GoogleTest finds this overload by argument type and shows the case's name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const JoinAtTheLimitCase& c, std::ostream* os) { *os << c.name; }

class GuildsJoinLimit : public ::testing::TestWithParam<JoinAtTheLimitCase> {};

// Builds the store file for one case. Users are numbered from 1, the first with status 2 as the
// owner and the rest with status 1, so two members give
// {"user":1,"status":2},{"user":2,"status":1}. The newcomer, user 1000, lies outside that range
// and appears only as the sender of an application.
std::string StoredGuild(const JoinAtTheLimitCase& c) {
    std::string members;
    for (int user = 1; user <= c.members; ++user) {
        members += (user > 1 ? "," : "") + std::string("{\"user\":") + std::to_string(user) + ",\"status\":" +
                   (user == 1 ? "2" : "1") + "}";
    }
    const std::string limit = c.storedLimit ? ",\"maxMembers\":" + std::to_string(*c.storedLimit) : "";
    const std::string applications =
        c.byApplication ? "{\"id\":1,\"guildId\":1,\"context\":\"main\",\"from\":1000,\"created\":1}" : "";
    return "{\"nextId\":2,\"guilds\":[{\"id\":1,\"context\":\"main\",\"realm\":\"eu\",\"name\":\"Full House\","
           "\"description\":\"\",\"applicationRequired\":" +
           std::string(c.byApplication ? "true" : "false") + ",\"autoCreated\":false" + limit + ",\"members\":[" +
           members + "],\"banned\":[]}],\"invites\":[],\"applications\":[" + applications + "]}";
}

// Reads in binary mode so that a comparison of two results is a comparison of the file's exact
// bytes.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_P(GuildsJoinLimit, AJoinIsRefusedExactlyAtTheGuildsLimitAndStoresNothing) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    const JoinAtTheLimitCase& c = GetParam();
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("guilds-limit-" + std::to_string(getpid()) + "-" + c.name);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "nonSynced");
    const std::filesystem::path file = root / "nonSynced" / "guilds.json";
    std::ofstream(file, std::ios::binary) << StoredGuild(c);
    // Taken before the module opens the store, so a rewrite during loading would show up as a
    // difference too.
    const std::string before = ReadAll(file);

    TestSupport::StandinLibrary library{"libruvo-guilds"};
    RootDirProvider folders(nullptr, (root / "cache").string(), (root / "synced").string(), (root / "nonSynced").string(),
                            (root / "assets").string(), (root / "shared").string());
    Guilds module(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
    void* const instance = reinterpret_cast<void*>(module.NativeInstancePtr());
    // The newcomer is user 1000; the owner, user 1, answers an application.
    library.Get<void (*)(void*, std::int64_t)>("ruvo_guilds_standin_set_user")(instance, c.byApplication ? 1 : 1000);

    HandlerPtr handler;
    GuildsGuildPtr joined;
    std::optional<GuildsResultCode> failure;
    const auto ok = [&](GuildsGuildPtr guild) { joined = std::move(guild); };
    const auto fail = [&](GuildsResultCode code) { failure = code; };
    // The two paths reach the same limit check from different sides: the owner accepts user 1000,
    // or user 1000 joins directly. That is why the current user was chosen by the same flag.
    if (c.byApplication) {
        module.AcceptApplication(1, 1000, ok, fail, handler);
    } else {
        module.JoinGuild(1, ok, fail, handler);
    }
    library.Get<void (*)(void*)>("ruvo_guilds_standin_drain")(instance);

    // Asks the module afresh and does not rely on the answer, so the stored membership is checked
    // as well as what the callback was told.
    const auto guild = module.GetGuild(1);
    ASSERT_NE(guild, nullptr);
    if (c.joins) {
        ASSERT_NE(joined, nullptr);
        EXPECT_FALSE(failure.has_value());
        EXPECT_EQ(guild->Members->size(), static_cast<std::size_t>(c.members + 1));
    } else {
        EXPECT_EQ(joined, nullptr);
        EXPECT_EQ(failure, GuildsResultCode::RUVO_GUILDS_RESULT_CODE_GUILD_IS_FULL);
        EXPECT_EQ(guild->Members->size(), static_cast<std::size_t>(c.members));
        // The whole file is compared, so even a rewrite that keeps the member list but changes
        // something else fails the case.
        EXPECT_EQ(ReadAll(file), before) << "a refused join stores nothing";
    }
    handler->Dispose();
    module.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(root);
}

// A join or a create that cannot be saved is undone and answered with ERROR, never with
// success: memory stays as the file is, and the next start finds the same guilds. A new id
// that cannot be reserved fails its create the same way (the id could repeat).
enum class Blocked { Store, Ids };

class GuildsFailedSave : public ::testing::TestWithParam<Blocked> {};

TEST_P(GuildsFailedSave, IsAnsweredWithAnErrorAndChangesNothing) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                       ("guilds-failed-" + std::to_string(getpid()) + "-" +
                                        std::to_string(static_cast<int>(GetParam())));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "nonSynced");
    const std::filesystem::path file = root / "nonSynced" / "guilds.json";
    // Two members with a limit of three leave one place free, so the join could only fail because
    // of the save.
    std::ofstream(file, std::ios::binary) << StoredGuild(JoinAtTheLimitCase{"Open", 2, 3, true});
    const std::filesystem::path blocker =
        GetParam() == Blocked::Store ? root / "nonSynced" / "guilds.json.tmp" / "blocked" : root / "nonSynced" / "guilds.json.ids";
    std::filesystem::create_directories(blocker);

    TestSupport::StandinLibrary library{"libruvo-guilds"};
    const auto drain = library.Get<void (*)(void*)>("ruvo_guilds_standin_drain");
    // Both are optional so that the test can rebuild them over the same folder. The module is
    // declared second because it keeps a pointer to the provider and must be destroyed first.
    std::optional<RootDirProvider> folders;
    std::optional<Guilds> module;
    const auto open = [&] {
        // The old module has to go before the emplace below replaces the provider it points to.
        module.reset();
        folders.emplace(nullptr, (root / "cache").string(), (root / "synced").string(), (root / "nonSynced").string(),
                        (root / "assets").string(), (root / "shared").string());
        module.emplace(nullptr, nullptr, nullptr, nullptr, nullptr, &*folders, nullptr,
                       std::make_shared<GuildsConfig>(std::uint64_t{16}));
        library.Get<void (*)(void*, std::int64_t)>("ruvo_guilds_standin_set_user")(
            reinterpret_cast<void*>(module->NativeInstancePtr()), 1000);
    };
    open();
    std::vector<std::optional<GuildsResultCode>> answers;  // nothing for a success
    const auto ok = [&](GuildsGuildPtr) { answers.emplace_back(std::nullopt); };
    const auto fail = [&](GuildsResultCode code) { answers.emplace_back(code); };
    HandlerPtr joinHandler;
    HandlerPtr createHandler;
    ::testing::internal::CaptureStderr();
    module->CreateGuild(Text("other"), Text("eu"), nullptr, Params("Keepers"), ok, fail, createHandler);
    module->JoinGuild(1, ok, fail, joinHandler);
    drain(reinterpret_cast<void*>(module->NativeInstancePtr()));
    // The blocked names begin with the store's own path, so this one check matches a warning about
    // either of them.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(file.string()));
    constexpr auto Error = GuildsResultCode::RUVO_GUILDS_RESULT_CODE_ERROR;
    if (GetParam() == Blocked::Store) {
        // The answers come in the order of the requests, create first and join second.
        EXPECT_THAT(answers, ::testing::ElementsAre(Error, Error));
        EXPECT_EQ(module->GetGuild(1)->Members->size(), 2u) << "the join is undone";
    } else {
        EXPECT_THAT(answers, ::testing::ElementsAre(Error, std::nullopt)) << "a join takes no new id";
    }
    // The stored file has nextId 2, so 2 is the id the failed creation would have used.
    EXPECT_EQ(module->GetGuild(2), nullptr) << "the create is undone";
    HandlerPtr applyHandler;
    HandlerPtr inviteHandler;
    if (GetParam() == Blocked::Store) {
        // An application (from user 1000, no member since the join was undone) and an invite
        // (from the owner) that cannot be saved are undone the same way.
        answers.clear();
        module->SendApplication(1, ok, fail, applyHandler);
        // An invite has to come from the owner, so the user changes here. There is no drain in
        // between, so the application counts on belonging to the user who was set when it was
        // requested.
        library.Get<void (*)(void*, std::int64_t)>("ruvo_guilds_standin_set_user")(
            reinterpret_cast<void*>(module->NativeInstancePtr()), 1);
        module->SendInvite(1, 2000, ok, fail, inviteHandler);
        drain(reinterpret_cast<void*>(module->NativeInstancePtr()));
        EXPECT_THAT(answers, ::testing::ElementsAre(Error, Error));
        EXPECT_TRUE(module->GetGuild(1)->ApplicationList->Applications->empty()) << "the application is undone";
        EXPECT_TRUE(module->GetGuild(1)->InviteList->Invites->empty()) << "the invite is undone";
        applyHandler->Dispose();
        inviteHandler->Dispose();
    }
    joinHandler->Dispose();
    createHandler->Dispose();
    module->Dispose();
    folders->Dispose();

    // The blocker of the Store case is the entry inside the directory, so its parent is what has
    // to go; in the other case the blocker is the directory itself.
    std::filesystem::remove_all(GetParam() == Blocked::Store ? blocker.parent_path() : blocker);
    open();
    // After reopening, the members come from the file alone: still 2 where the save was blocked,
    // and 2 + 1 = 3 where only the ids were blocked and the join was saved.
    EXPECT_EQ(module->GetGuild(1)->Members->size(), GetParam() == Blocked::Store ? 2u : 3u) << "memory was as the file is";
    module->Dispose();
    folders->Dispose();
    std::filesystem::remove_all(root);
}

// A store that could not be read at start is left alone and the guilds live in memory.
TEST(GuildsStore, AStoreUnreadableAtStartRunsInMemory) {
    using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("guilds-unreadable-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // A directory with the store's name exists at the path but cannot be read as a file, which
    // makes the load fail in a way that differs from a missing store.
    std::filesystem::create_directories(root / "nonSynced" / "guilds.json");
    TestSupport::StandinLibrary library{"libruvo-guilds"};
    RootDirProvider folders(nullptr, (root / "cache").string(), (root / "synced").string(), (root / "nonSynced").string(),
                            (root / "assets").string(), (root / "shared").string());
    ::testing::internal::CaptureStderr();
    Guilds module(nullptr, nullptr, nullptr, nullptr, nullptr, &folders, nullptr, std::make_shared<GuildsConfig>(std::uint64_t{16}));
    std::int64_t id = 0;
    HandlerPtr handler;
    module.CreateGuild(Text("main"), Text("eu"), nullptr, Params("Keepers"), [&](GuildsGuildPtr g) { id = g->GuildId; },
                       [](GuildsResultCode) {}, handler);
    library.Get<void (*)(void*)>("ruvo_guilds_standin_drain")(reinterpret_cast<void*>(module.NativeInstancePtr()));
    (void)::testing::internal::GetCapturedStderr();
    // The creation succeeds here, while a save that fails later is answered with an error: a store
    // given up at start no longer takes part in a request.
    EXPECT_NE(id, 0);
    EXPECT_NE(module.GetGuild(id), nullptr);
    // The directory is still in place, so the module did not replace it with a file of its own.
    EXPECT_TRUE(std::filesystem::is_directory(root / "nonSynced" / "guilds.json"));
    handler->Dispose();
    module.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(root);
}

// The generator gives each case a readable suffix; GoogleTest accepts only letters, digits and
// underscores there, and the suffixes must be unique.
INSTANTIATE_TEST_SUITE_P(Paths, GuildsFailedSave, ::testing::Values(Blocked::Store, Blocked::Ids),
                         [](const auto& info) { return info.param == Blocked::Store ? "Store" : "Ids"; });

// The cases come in pairs on both sides of a limit: 50 stored members are refused and 49 admitted,
// which puts the default at 50, and with a stored limit of 3 it is 3 against 2. The names also
// become part of each case's folder, so they must differ and suit a path.
INSTANTIATE_TEST_SUITE_P(Limits, GuildsJoinLimit,
                         ::testing::Values(JoinAtTheLimitCase{"DefaultLimitReached", 50, std::nullopt, false},
                                           JoinAtTheLimitCase{"DefaultLimitOneFree", 49, std::nullopt, true},
                                           JoinAtTheLimitCase{"SmallLimitReached", 3, 3, false},
                                           JoinAtTheLimitCase{"SmallLimitOneFree", 2, 3, true},
                                           JoinAtTheLimitCase{"AcceptedApplicationAtTheLimit", 3, 3, false, true},
                                           JoinAtTheLimitCase{"AcceptedApplicationOneFree", 2, 3, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
