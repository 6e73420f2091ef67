#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "ruvo_identity.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/CuidProvider/API/CuidProvider.hpp>
#include <Vesk/RUVO/Identity/API/Identity.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>
#include <Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using namespace Vesk::RUVO::Identity;
using Vesk::RUVO::Identity::API::HandlerPtr;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;

// A dispatcher that only counts what it is given, so a test sees which one a callback uses.
class CountingDispatcher final : public Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher {
public:
    // Runs the action at once on the calling thread instead of queuing it. That thread is the
    // library's for callbacks, which is why the counter is atomic while the test thread reads it.
    void Enqueue(std::function<void()> action) override {
        ++count;
        action();
    }
    // Nothing is ever held back by Enqueue, so the queue length is always zero.
    std::int32_t ExecutionQueueActionCount() const override { return 0; }
    std::atomic<int> count{0};
};

class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files. A leftover folder is removed first, because an old identity.json would
        // change which account a connect yields.
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("identity-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override {
        // The allocations manager is static, so handlers a test did not dispose, for example after
        // a failed ASSERT, are dropped here.
        Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager::ClearAll();
        std::filesystem::remove_all(folder_);
    }

    std::shared_ptr<RootDirProvider> MakeRootDir() const {
        const auto dir = [this](const char* name) { return (folder_ / name).string(); };
        // This also creates the parent folder. The other four directories are passed as paths
        // without being created; the account store lives in nonSynced.
        std::filesystem::create_directories(folder_ / "nonSynced");
        return std::make_shared<RootDirProvider>(nullptr, dir("cache"), dir("synced"), dir("nonSynced"), dir("assets"),
                                                 dir("shared"));
    }
    // Without a root directory the module gets no folder for its account, which suits tests that
    // do not look at the file. The dispatcher becomes the module's default for subscriptions that
    // name none of their own.
    std::unique_ptr<API::Identity> Make(const Vesk::RUVO::ModuleApiBase::IRuvoModule* rootDir = nullptr,
                                        API::DispatcherPtr dispatcher = nullptr) const {
        // A local passed by address, so the constructor must be done with it before Make returns.
        const Data::IdentityConfig config(false, 200, false, false);
        return std::make_unique<API::Identity>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, rootDir, nullptr, nullptr, nullptr, nullptr,
                                               4242, std::string("1.2.3"), &config, std::move(dispatcher));
    }
    const IdentityModule* Native(const API::Identity& module) const {
        return reinterpret_cast<const IdentityModule*>(module.NativeInstancePtr());
    }
    // Waits for the library's pending work. Values written by callbacks are plain variables in
    // most tests, so they may be read only after this has returned.
    void Drain(const API::Identity& module) const {
        library.Get<void (*)(const IdentityModule*)>("ruvo_identity_standin_drain")(Native(module));
    }

    // A fixture member outlives the locals of a test body, so the library is still loaded when a
    // module there is destroyed.
    TestSupport::StandinLibrary library{"libruvo-identity"};
    std::filesystem::path folder_;
};

TEST_F(IdentityTest, TheConfigReachesTheLibraryAsItsTwentyFourBytes) {
    auto module = Make();
    // Reads back the struct the library received, so this checks what crossed the boundary and not
    // the C++ config.
    const auto config =
        library.Get<Marshaling_C_API_IdentityConfig (*)(const IdentityModule*)>("ruvo_identity_standin_config")(
            Native(*module));
    EXPECT_EQ(config.retriesEnabled, 0);
    EXPECT_EQ(config.retryInterval, 200);
    EXPECT_EQ(config.cloudStorageEnabled, 0);
    EXPECT_EQ(config.accountImporterEnabled, 0);
    module->Dispose();
}

TEST_F(IdentityTest, ANullConfigFailsBeforeTheLibraryIsCalledAndANullBlockThrowsTheModuleText) {
    // The counter belongs to the library and not to one module, so earlier tests may have raised
    // it. It is therefore compared with this starting value instead of zero.
    const int frees = library.Get<int32_t (*)()>("ruvo_identity_standin_free_count")();
    // The last argument is the null config; the exception must come from the argument check.
    EXPECT_THROW(API::Identity(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, std::nullopt, nullptr),
                 Runtime::ArgumentNullException);
    // Arms a single failure: the next instantiate returns no module, and Make must turn that into
    // an exception.
    library.Get<void (*)()>("ruvo_identity_standin_fail_next_instantiate")();
    // A try block is used because EXPECT_THROW would check the type but not the text. FAIL also
    // leaves the test function when nothing is thrown.
    try {
        Make();
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Identity Module.");
    }
    // Neither attempt produced a native module, so there was nothing to free and the count must
    // not have moved.
    EXPECT_EQ(library.Get<int32_t (*)()>("ruvo_identity_standin_free_count")(), frees);
}

TEST_F(IdentityTest, ANullAuthenticationListIsNullAndStillDiscardedWithZero) {
    auto module = Make();
    library.Get<void (*)(const IdentityModule*, const Marshaling_C_API_IdentityAuthenticationInfo*, int32_t)>(
        "ruvo_identity_standin_set_authentication_infos")(Native(*module), nullptr, -1);
    EXPECT_FALSE(module->GetAuthenticationInfo().has_value());
    // The discard call is made even for a null list. A count of 1 together with a last pointer of
    // null shows that it was made with exactly that null.
    EXPECT_EQ(library.Get<int32_t (*)(const IdentityModule*)>("ruvo_identity_standin_discard_count")(Native(*module)), 1);
    EXPECT_EQ(library.Get<const void* (*)(const IdentityModule*)>("ruvo_identity_standin_last_discarded")(Native(*module)),
              nullptr);
    module->Dispose();
}

TEST_F(IdentityTest, AListOfThreeGivesCountThreeAndTheFirstEntryThenIsDiscarded) {
    auto module = Make();
    // Three distinct entries, so the result shows which one was read: {1, 1} is EMAIL_AND_PASSWORD
    // with status OK.
    const Marshaling_C_API_IdentityAuthenticationInfo infos[3] = {{1, 1}, {2, -2}, {3, -3}};
    library.Get<void (*)(const IdentityModule*, const Marshaling_C_API_IdentityAuthenticationInfo*, int32_t)>(
        "ruvo_identity_standin_set_authentication_infos")(Native(*module), infos, 3);
    // The native list is discarded before this call returns, so the result must hold its own copy
    // of the first entry.
    const auto list = module->GetAuthenticationInfo();
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->Count, 3);
    EXPECT_EQ(list->AuthInfos, (Data::IdentityAuthenticationInfo{
                                   Data::IdentityAuthenticationMethod::RUVO_IDENTITY_AUTHENTICATION_EMAIL_AND_PASSWORD,
                                   Data::IdentityLinkStatus::RUVO_IDENTITY_LINK_STATUS_OK}));
    EXPECT_EQ(library.Get<int32_t (*)(const IdentityModule*)>("ruvo_identity_standin_discard_count")(Native(*module)), 1);
    // A non-null pointer here shows that the real list was given back, unlike in the null case
    // above.
    EXPECT_NE(library.Get<const void* (*)(const IdentityModule*)>("ruvo_identity_standin_last_discarded")(Native(*module)),
              nullptr);
    module->Dispose();
}

TEST_F(IdentityTest, ConnectSuccessComesOnTheLibraryThreadWithTheDataAlreadyInPlace) {
    auto module = Make();
    HandlerPtr handler;
    // Written on the library's thread and read on this one after Drain. A default id stands for no
    // thread, so it also reveals a callback that never ran.
    std::thread::id callbackThread;
    Data::IdentityConnectionData seen;
    const std::int64_t handle = module->SubscribeToConnect(
        [&] {
            callbackThread = std::this_thread::get_id();
            // Since the data is read inside the success callback, the library must have stored it
            // before announcing success and must not hold a lock that this call needs.
            seen = module->GetConnectionData();  // re-entrant call from inside the callback
        },
        [](Data::IdentityResult) {}, handler);
    EXPECT_GT(handle, 0);
    module->AutomaticConnect();
    Drain(*module);
    EXPECT_NE(callbackThread, std::thread::id{});
    // The binding was given no dispatcher, so the callback is expected on another thread than the
    // test's.
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_GT(seen.CoreUserId, 0);
    EXPECT_EQ(seen.ConnectionState, Data::IdentityConnectionState::RUVO_IDENTITY_CONNECTED);
    ASSERT_TRUE(seen.SessionKey.has_value());
    EXPECT_EQ(seen.SessionKey->size(), 64u);
    handler->Dispose();
    module->Dispose();
}

TEST_F(IdentityTest, EachConnectIssuesAFreshSessionKeyAndTheAccountIsKeptInTheNonSyncedFolder) {
    const auto rootDir = MakeRootDir();
    auto module = Make(rootDir.get());
    // Two connects on one module must keep the account id while replacing the session key.
    module->AutomaticConnect();
    Drain(*module);
    const auto first = module->GetConnectionData();
    module->AutomaticConnect();
    Drain(*module);
    const auto second = module->GetConnectionData();
    EXPECT_EQ(first.CoreUserId, second.CoreUserId);
    EXPECT_NE(first.SessionKey, second.SessionKey);
    // The first module is disposed before the file is examined and before the second module opens
    // the same store.
    module->Dispose();

    const std::filesystem::path store = folder_ / "nonSynced" / "identity.json";
    ASSERT_TRUE(std::filesystem::exists(store));
    std::ifstream in(store);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The id is searched for as plain digits, so this does not depend on how the JSON is laid out.
    EXPECT_NE(text.find(std::to_string(first.CoreUserId)), std::string::npos);
    EXPECT_EQ(text.find(*first.SessionKey), std::string::npos) << "the session key is never stored";

    // The next start connects the same account.
    auto again = Make(rootDir.get());
    again->AutomaticConnect();
    Drain(*again);
    // The second module shares nothing with the first except the folder, so an equal id can only
    // have come from the file.
    EXPECT_EQ(again->GetConnectionData().CoreUserId, first.CoreUserId);
    again->Dispose();
    rootDir->Dispose();
}

// A damaged account store (a wrong-typed id included) is kept aside and a new account is
// made, with a warning; one that cannot be read is left alone and the account of this
// session lives in memory.
TEST_F(IdentityTest, ADamagedStoreIsKeptAsideBeforeANewAccountIsMade) {
    const auto rootDir = MakeRootDir();
    const std::filesystem::path store = folder_ / "nonSynced" / "identity.json";
    // Three kinds of damage: JSON cut off before its closing brace, an id given as text, and a
    // number far beyond the range of a 64-bit integer.
    for (const std::string damaged : {R"({"coreUserId": 12)", R"({"coreUserId":"12"})", R"({"coreUserId":1e300})"}) {
        // Truncation replaces the good store the previous pass left behind, so each pass starts
        // from exactly the damaged text.
        std::ofstream(store, std::ios::trunc) << damaged;
        ::testing::internal::CaptureStderr();
        auto module = Make(rootDir.get());
        module->AutomaticConnect();
        Drain(*module);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_GT(module->GetConnectionData().CoreUserId, 0) << damaged;
        EXPECT_NE(log.find(store.string() + ": damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("a new account is made"), std::string::npos) << log;
        module->Dispose();
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the name varies, which lets several damaged files lie side by side.
        if (entry.path().filename().string().rfind("identity.json.damaged-", 0) == 0) {
            std::ifstream in(entry.path());
            kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // Directory order is unspecified, hence the unordered match. All three texts must be present
    // byte for byte, so a later damaged file may not overwrite an earlier one.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre(R"({"coreUserId": 12)", R"({"coreUserId":"12"})",
                                                       R"({"coreUserId":1e300})"));
    rootDir->Dispose();
}

TEST_F(IdentityTest, AStoreThatCannotBeReadIsLeftAsItIsAndTheAccountLivesInMemory) {
    const auto rootDir = MakeRootDir();
    const std::filesystem::path store = folder_ / "nonSynced" / "identity.json";
    // A directory in the file's place exists but cannot be read as a file, and unlike removed
    // permissions this also holds when the tests run as root.
    std::filesystem::create_directory(store);
    ::testing::internal::CaptureStderr();
    auto module = Make(rootDir.get());
    module->AutomaticConnect();
    Drain(*module);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(module->GetConnectionData().CoreUserId, 0);
    EXPECT_NE(log.find(store.string() + ": cannot be read"), std::string::npos) << log;
    EXPECT_NE(log.find("held in memory"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_directory(store));
    // The only entry in the folder is the directory made above: no set-aside copy and no temporary
    // file was created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(store.parent_path()), {}), 1) << "nothing beside it";
    module->Dispose();
    rootDir->Dispose();
}

// An account that cannot be saved is never handed out: each start would make another. The
// connect fails with INTERNAL_ERROR, and once the file can be written the same account is
// saved and kept from then on.
TEST_F(IdentityTest, AnAccountThatCannotBeSavedFailsTheConnectUntilItIsSaved) {
    const auto rootDir = MakeRootDir();
    const std::filesystem::path store = folder_ / "nonSynced" / "identity.json";
    // A non-empty directory occupies the temporary path, so it can neither be opened as a file for
    // writing nor be replaced by one.
    std::filesystem::create_directories(store.string() + ".tmp/blocked");  // every write fails
    // Runs one connect with its own subscription and returns the failure, or nullopt if none was
    // reported. Nullopt does not by itself prove success, so the callers also check the account
    // id. The handler is disposed before returning because its lambda refers to the local
    // `failure`.
    const auto connect = [this](API::Identity& module) {
        HandlerPtr handler;
        std::optional<Data::IdentityResult> failure;
        module.SubscribeToConnect([] {}, [&](Data::IdentityResult error) { failure = error; }, handler);
        module.AutomaticConnect();
        Drain(module);
        handler->Dispose();
        return failure;
    };
    // Two separate starts show that the failure repeats and that no start slips an unsaved account
    // through.
    for (int start = 0; start < 2; ++start) {
        ::testing::internal::CaptureStderr();
        auto module = Make(rootDir.get());
        EXPECT_EQ(connect(*module), Data::IdentityResult::RUVO_IDENTITY_RESULT_INTERNAL_ERROR) << start;
        // An id of 0 is what the connection data holds while no account has been given out.
        EXPECT_EQ(module->GetConnectionData().CoreUserId, 0) << "no account handed out";
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(store.string() + ": not saved"), std::string::npos);
        module->Dispose();
    }
    // One module now lives through both states: it fails while the path is blocked and succeeds
    // after the block is removed, without being rebuilt.
    auto module = Make(rootDir.get());
    EXPECT_EQ(connect(*module), Data::IdentityResult::RUVO_IDENTITY_RESULT_INTERNAL_ERROR);
    std::filesystem::remove_all(store.string() + ".tmp");
    EXPECT_EQ(connect(*module), std::nullopt);
    const std::int64_t account = module->GetConnectionData().CoreUserId;
    EXPECT_GT(account, 0);
    module->Dispose();
    auto next = Make(rootDir.get());
    EXPECT_EQ(connect(*next), std::nullopt);
    // A later start reads the same id back, so the id handed out after the recovery was really the
    // one written.
    EXPECT_EQ(next->GetConnectionData().CoreUserId, account) << "the account made is the one kept";
    next->Dispose();
    rootDir->Dispose();
}

TEST_F(IdentityTest, AUserNameThatCannotBeSavedFailsAndTheOldNameStays) {
    const auto rootDir = MakeRootDir();
    const std::filesystem::path store = folder_ / "nonSynced" / "identity.json";
    auto module = Make(rootDir.get());
    HandlerPtr handler;
    // Successes are recorded as nullopt and failures as their result, so one list shows both the
    // kind and the order of the answers.
    std::vector<std::optional<Data::IdentityResult>> answers;
    module->SubscribeToUpdateUserNameReceived([&] { answers.emplace_back(std::nullopt); },
                                              [&](Data::IdentityResult error) { answers.emplace_back(error); }, handler);
    module->AutomaticConnect();
    // Connect and rename are issued back to back and drained together. The rename must take effect
    // after the connect, since it needs an account.
    module->UpdateUserName(std::string("Robin"));
    Drain(*module);
    // The block is put in place after "Robin" has been saved, so the failure below hits the second
    // rename alone.
    std::filesystem::create_directories(store.string() + ".tmp/blocked");
    ::testing::internal::CaptureStderr();
    // The warning this failure prints is captured to keep it out of the test output, and its text
    // is not checked.
    module->UpdateUserName(std::string("Sky"));
    Drain(*module);
    (void)::testing::internal::GetCapturedStderr();
    EXPECT_THAT(answers, ::testing::ElementsAre(std::nullopt, Data::IdentityResult::RUVO_IDENTITY_RESULT_INTERNAL_ERROR));
    // The refused "Sky" must not remain in memory, or the account would show a name the file does
    // not have.
    EXPECT_EQ(module->GetCurrentAccount().Name, std::optional<std::string>("Robin"));
    std::filesystem::remove_all(store.string() + ".tmp");
    // Had "Sky" stayed in memory, this save would write it, and the next module would then read it
    // instead of "Robin".
    module->LogoutAsAnonymous();  // a later save writes what memory holds
    Drain(*module);
    module->Dispose();
    auto next = Make(rootDir.get());
    next->AutomaticConnect();
    Drain(*next);
    EXPECT_EQ(next->GetCurrentAccount().Name, std::optional<std::string>("Robin")) << "memory was as the file is";
    next->Dispose();
    handler->Dispose();
    rootDir->Dispose();
}

TEST_F(IdentityTest, AFailedConnectReportsItsResultToTheFailureCallback) {
    auto module = Make();
    HandlerPtr handler;
    std::optional<Data::IdentityResult> failure;
    bool succeeded = false;
    module->SubscribeToConnect([&] { succeeded = true; }, [&](Data::IdentityResult error) { failure = error; }, handler);
    // Arms one failure with code 5, which must arrive as CONNECTIVITY_ERROR in the failure
    // callback.
    library.Get<void (*)(const IdentityModule*, int32_t)>("ruvo_identity_standin_fail_next_connect")(Native(*module), 5);
    module->AutomaticConnect();
    Drain(*module);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure, Data::IdentityResult::RUVO_IDENTITY_RESULT_CONNECTIVITY_ERROR);
    handler->Dispose();
    module->Dispose();
}

TEST_F(IdentityTest, BothConnectCallbacksUseTheGivenDispatcherOrTheModuleDefault) {
    const auto fallback = std::make_shared<CountingDispatcher>();
    const auto given = std::make_shared<CountingDispatcher>();
    // The fallback is the module's default dispatcher; the first subscription names none and uses
    // it, while the second brings its own.
    auto module = Make(nullptr, fallback);
    HandlerPtr first;
    HandlerPtr second;
    module->SubscribeToConnect([] {}, [](Data::IdentityResult) {}, first);
    module->SubscribeToConnect([] {}, [](Data::IdentityResult) {}, second, given);
    module->AutomaticConnect();
    Drain(*module);
    // The first connect succeeded and this one fails, so both the success and the failure callback
    // of each subscription get dispatched.
    library.Get<void (*)(const IdentityModule*, int32_t)>("ruvo_identity_standin_fail_next_connect")(Native(*module), 1);
    module->AutomaticConnect();
    Drain(*module);
    // One success plus one failure makes 2 per dispatcher. A failure callback that ignored its
    // dispatcher would leave 1, and mixing the two up would give uneven counts.
    EXPECT_EQ(fallback->count.load(), 2);
    EXPECT_EQ(given->count.load(), 2);
    first->Dispose();
    second->Dispose();
    module->Dispose();
}

TEST_F(IdentityTest, ASuccessAfterTheHandlerWasDisposedReachesNobody) {
    auto module = Make();
    HandlerPtr handler;
    int calls = 0;
    module->SubscribeToConnect([&] { ++calls; }, [](Data::IdentityResult) {}, handler);
    // Only the handler is disposed; the subscription is not cancelled. The library may still call
    // its C entry, which then has to find no callback and return quietly.
    handler->Dispose();
    module->AutomaticConnect();
    Drain(*module);
    EXPECT_EQ(calls, 0);
    module->Dispose();
}

TEST_F(IdentityTest, AMergeConflictRoutesItsThreeCallbacksThroughOneHandler) {
    auto module = Make();
    // A merge concerns an existing account, so the module is connected before any conflict is
    // raised.
    module->AutomaticConnect();
    Drain(*module);
    HandlerPtr handler;
    HandlerPtr statusHandler;
    std::pair<std::int64_t, std::int64_t> conflict{};
    int successes = 0;
    std::optional<Data::IdentityResult> failure;
    std::optional<Data::IdentityAuthenticationMergeStatusData> status;
    // One handler carries the conflict, success and failure callbacks of this subscription, while
    // the merge status is a separate subscription with its own handler.
    module->SubscribeToSolveMergeConflict([&](std::int64_t source, std::int64_t target) { conflict = {source, target}; },
                                          [&] { ++successes; }, [&](Data::IdentityResult error) { failure = error; },
                                          handler);
    module->SubscribeToAuthenticationMergeStatus(
        [&](const Data::IdentityAuthenticationMergeStatusData& data) { status = data; }, statusHandler);
    const auto raise = library.Get<void (*)(const IdentityModule*, int64_t, int64_t)>(
        "ruvo_identity_standin_raise_merge_conflict");

    // 11 is the source and 22 the target; distinct values would expose swapped arguments.
    raise(Native(*module), 11, 22);
    Drain(*module);
    EXPECT_EQ(conflict, (std::pair<std::int64_t, std::int64_t>{11, 22}));
    // Cancelling counts as a failure with CANCELLED and must not also trigger the success
    // callback.
    module->SolveMergeConflict(Data::MergeConflictResolution::RUVO_IDENTITY_MERGE_CANCEL);
    Drain(*module);
    EXPECT_EQ(failure, Data::IdentityResult::RUVO_IDENTITY_RESULT_CANCELLED);
    EXPECT_EQ(successes, 0);

    // The cancelled conflict is finished, so a new one is raised before it can be solved
    // differently.
    raise(Native(*module), 11, 22);
    Drain(*module);
    module->SolveMergeConflict(Data::MergeConflictResolution::RUVO_IDENTITY_MERGE_TARGET);
    Drain(*module);
    EXPECT_EQ(successes, 1);
    ASSERT_TRUE(status.has_value());
    // Choosing the target makes 22 the account, and the merge status and the connection data have
    // to agree on it.
    EXPECT_EQ(status->NewCuid, 22);
    EXPECT_EQ(module->GetConnectionData().CoreUserId, 22);
    handler->Dispose();
    statusHandler->Dispose();
    module->Dispose();
}

TEST_F(IdentityTest, UpdatingTheUserNameShowsInTheCurrentAccount) {
    auto module = Make();
    HandlerPtr handler;
    int successes = 0;
    module->SubscribeToUpdateUserNameReceived([&] { ++successes; }, [](Data::IdentityResult) {}, handler);
    module->AutomaticConnect();
    module->UpdateUserName(std::string("Robin"));
    Drain(*module);
    EXPECT_EQ(successes, 1);
    const auto account = module->GetCurrentAccount();
    EXPECT_EQ(account.Name, std::optional<std::string>("Robin"));
    // The account and the connection data come from different calls but must name the same user.
    EXPECT_EQ(account.UserId, module->GetConnectionData().CoreUserId);
    handler->Dispose();
    module->Dispose();
}

TEST_F(IdentityTest, AConnectHandsTheCoreUserIdAndSessionKeyToTheirProvidersBeforeTheSuccessComes) {
    // The providers are declared before the module that receives their addresses, so they outlive
    // it, and they are disposed after it below.
    Vesk::RUVO::CuidProvider::API::CuidProvider cuid(nullptr);
    Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider keys(nullptr);
    const Data::IdentityConfig config(false, 200, false, false);
    API::Identity module(nullptr, &cuid, &keys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, 1, std::nullopt, &config);
    HandlerPtr handler;
    // The start value -1 differs from any valid id, so a callback that never ran cannot pass
    // unnoticed.
    std::int64_t seenByProvider = -1;
    // Reading the provider inside the success callback proves the order: the id must already have
    // been handed over when success is announced.
    module.SubscribeToConnect([&] { seenByProvider = cuid.Get(); }, [](Data::IdentityResult) {}, handler);
    module.AutomaticConnect();
    Drain(module);
    const Data::IdentityConnectionData data = module.GetConnectionData();
    EXPECT_GT(data.CoreUserId, 0);
    EXPECT_EQ(seenByProvider, data.CoreUserId);
    // Provider and connection data must hold the same key, since each connect issues a new one.
    EXPECT_EQ(keys.Get(), data.SessionKey);
    handler->Dispose();
    module.Dispose();
    keys.Dispose();
    cuid.Dispose();
}

TEST_F(IdentityTest, OperationsAfterDisposeThrowInsteadOfReachingFreedMemory) {
    auto module = Make();
    module->Dispose();
    // Dispose leaves the C++ object alive without its native instance. A later operation must
    // detect this and throw before it calls into the library.
    EXPECT_FALSE(module->IsNativeInstanceAvailable());
    EXPECT_THROW(module->AutomaticConnect(), std::exception);
}

}  // namespace
