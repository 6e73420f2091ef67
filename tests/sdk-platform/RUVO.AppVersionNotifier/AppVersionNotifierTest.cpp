/*
 * Tests AppVersionNotifier, which compares the version it is given with a stored one and reports a
 * new install or an update to subscribers. An event found at construction is cached until
 * FlushCachedEvents, while the test library can also fire events directly at an instance. Tests
 * that need the store pass a RootDirProvider with folders under a root of their own; the others
 * pass null. The remaining tests cover dispatching, exceptions in subscribers, disposed handlers,
 * unsubscribing while a listener runs, and reading the version by two calls.
 */
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/AppVersionNotifier/API/AppVersionNotifier.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <atomic>
#include <cstdint>
#include <latch>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Vesk::RUVO::AppVersionNotifier::API::AppVersionNotifier;
using Vesk::RUVO::AppVersionNotifier::API::HandlerPtr;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher;
using Vesk::RUVO::RootDirProvider::API::RootDirProvider;
using Vesk::RUVO::TaskQueue::Data::TaskQueueHandlerType;
using Text = std::optional<std::string>;

constexpr auto Game = TaskQueueHandlerType::RUVO_TASK_QUEUE_GAME_HANDLER;

// Counts what it runs, and runs it at once.
class CountingDispatcher final : public IThreadDispatcher {
public:
    // Running the action before returning lets a test check the count and the effect right after
    // firing an event, with no waiting.
    void Enqueue(std::function<void()> action) override {
        ++count;
        action();
    }
    // Nothing is ever held back here, so the queue is always empty.
    std::int32_t ExecutionQueueActionCount() const override { return 0; }
    int count = 0;
};

class AppVersionNotifierTest : public ::testing::Test {
protected:
    void TearDown() override {
        // UINT64_MAX means that no size is forced and the library reports the real one. The
        // setting is shared by all instances, so it must not outlast the test.
        SetSizes(UINT64_MAX, UINT64_MAX);
        // The hook is static and may hold a lambda that refers to locals of a finished test.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        std::error_code error;
        // The error_code overload does not throw, and a root that was never created is not an
        // error, which is the case in tests without folders.
        std::filesystem::remove_all(root_, error);
    }
    void SetSizes(std::uint64_t first, std::uint64_t second) const {
        library.Get<void (*)(std::uint64_t, std::uint64_t)>("ruvo_app_version_notifier_standin_set_size_answers")(first,
                                                                                                                  second);
    }
    void FireInstall(const AppVersionNotifier& module, const char* version) const {
        library.Get<void (*)(void*, const char*)>("ruvo_app_version_notifier_standin_fire_install")(
            reinterpret_cast<void*>(module.NativeInstancePtr()), version);
    }
    void FireUpdate(const AppVersionNotifier& module, const char* before, const char* after) const {
        library.Get<void (*)(void*, const char*, const char*)>("ruvo_app_version_notifier_standin_fire_update")(
            reinterpret_cast<void*>(module.NativeInstancePtr()), before, after);
    }
    // Copies the text at once, so the result does not depend on how long the library keeps its
    // pointer.
    std::string Cached(const AppVersionNotifier& module) const {
        return library.Get<const char* (*)(void*)>("ruvo_app_version_notifier_standin_cached")(
            reinterpret_cast<void*>(module.NativeInstancePtr()));
    }
    std::int32_t Frees() const { return library.Get<std::int32_t (*)()>("ruvo_app_version_notifier_standin_free_count")(); }
    std::int32_t Fills() const {
        return library.Get<std::int32_t (*)()>("ruvo_app_version_notifier_standin_filled_count")();
    }
    std::string Root() const { return root_.string(); }

    TestSupport::StandinLibrary library{"libruvo-app-version-notifier"};
    // The process id and the test name keep the folders of parallel runs and of different tests
    // apart. Without that, a version stored by one test could turn another's install into an
    // update.
    std::filesystem::path root_ = std::filesystem::path(::testing::TempDir()) /
                                  ("app-version-" + std::to_string(getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Starts with the SDK folders under the test's root, subscribes to both events, flushes,
// and answers what reached the subscribers.
std::vector<std::string> StartAndFlush(const std::string& root, const std::string& version) {
    // Both modules live only for this call, so the files under the root are what carries over to
    // the next start. Calling it twice with the same root therefore acts as a restart of the
    // application.
    RootDirProvider folders(nullptr, root + "/cache", root + "/synced", root + "/nonSynced", root + "/assets",
                            root + "/shared");
    AppVersionNotifier module(nullptr, &folders, nullptr, nullptr, nullptr, version);
    std::vector<std::string> seen;
    HandlerPtr install;
    HandlerPtr update;
    module.SubscribeOnNewInstall([&](Text v) { seen.push_back("install " + v.value_or("<null>")); }, Game, install);
    module.SubscribeOnAppUpdate(
        [&](Text before, Text after) { seen.push_back("update " + before.value_or("<null>") + " " + after.value_or("<null>")); },
        Game, update);
    // The events go to Game subscribers, whose calls must be finished when this returns, because
    // the list is handed back without waiting.
    module.FlushCachedEvents();
    // The callbacks refer to the local list, so their handlers are disposed before it is returned.
    install->Dispose();
    update->Dispose();
    module.Dispose();
    folders.Dispose();
    return seen;
}

TEST_F(AppVersionNotifierTest, FirstStartIsAnInstallAndAChangedBuildAnUpdate) {
    // Three starts on one root: with nothing stored, 1.0.0 is an install; the same version again
    // gives no event; 1.1.0 against the stored 1.0.0 gives an update that carries both versions.
    EXPECT_THAT(StartAndFlush(Root(), "1.0.0"), ::testing::ElementsAre("install 1.0.0"));
    EXPECT_THAT(StartAndFlush(Root(), "1.0.0"), ::testing::IsEmpty());
    EXPECT_THAT(StartAndFlush(Root(), "1.1.0"), ::testing::ElementsAre("update 1.0.0 1.1.0"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(Root()) / "nonSynced" / "appVersion.json"));
}

// A stored version of the wrong kind is damage: the file is kept aside with a warning and
// the start counts as an install; a store that cannot be read is left as it is.
TEST_F(AppVersionNotifierTest, ADamagedStoreIsKeptAsideAndAnUnreadableOneLeftAsItIs) {
    const std::filesystem::path store = root_ / "nonSynced" / "appVersion.json";
    std::filesystem::create_directories(store.parent_path());
    // The version is a number where a string is expected, so the JSON parses but its content is of
    // the wrong kind. The temporary stream closes at the end of the statement, so the text is on
    // disk before the module starts.
    std::ofstream(store) << R"({"version":10})";
    ::testing::internal::CaptureStderr();
    EXPECT_THAT(StartAndFlush(Root(), "1.0.0"), ::testing::ElementsAre("install 1.0.0"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(store.string() + ": damaged"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // Two names are expected: the damaged file under its new name and a fresh store written by the
    // same start.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("appVersion.json", ::testing::StartsWith("appVersion.json.damaged-")));

    std::filesystem::remove(store);
    // A directory in the store's place exists but cannot be read as a file. It must still be a
    // directory afterwards, neither renamed nor replaced.
    std::filesystem::create_directory(store);
    ::testing::internal::CaptureStderr();
    StartAndFlush(Root(), "1.1.0");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(store.string() + ": cannot be read"));
    EXPECT_TRUE(std::filesystem::is_directory(store));
}

TEST_F(AppVersionNotifierTest, EventsWaitForTheFlush) {
    RootDirProvider folders(nullptr, Root() + "/c", Root() + "/s", Root() + "/n", Root() + "/a", Root() + "/h");
    AppVersionNotifier module(nullptr, &folders, nullptr, nullptr, nullptr, "2.0");
    // The cached entry holds the kind and the version. The flush empties it even though nobody has
    // subscribed.
    EXPECT_EQ(Cached(module), "install:2.0");
    module.FlushCachedEvents();
    EXPECT_EQ(Cached(module), "");
    module.Dispose();
    folders.Dispose();
}

TEST_F(AppVersionNotifierTest, AnEventFromTheControlApiReachesTheSubscriberOnItsOwnDispatcher) {
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1");
    // Only the install subscription gets this dispatcher, so a count of 1 after two fired events
    // shows that the update did not pass through it.
    auto own = std::make_shared<CountingDispatcher>();
    Text installed;
    std::vector<std::string> updates;
    HandlerPtr install;
    HandlerPtr update;
    const std::int64_t id = module.SubscribeOnNewInstall([&](Text v) { installed = v; }, Game, install, own);
    // The earlier version may be absent and has a fallback text. The later one is dereferenced
    // directly, so it must be present, as it is in the event fired below.
    module.SubscribeOnAppUpdate([&](Text before, Text after) { updates.push_back(before.value_or("<null>") + ">" + *after); },
                                Game, update);
    EXPECT_GT(id, 0);
    FireInstall(module, "3.1");
    FireUpdate(module, nullptr, "3.2");
    EXPECT_EQ(installed, Text("3.1"));
    EXPECT_EQ(own->count, 1);  // the update subscription keeps the module's dispatcher
    EXPECT_THAT(updates, ::testing::ElementsAre("<null>>3.2"));
    // The first call removes the subscription and uses up its id, so the second finds nothing and
    // answers false.
    EXPECT_TRUE(module.UnsubscribeOnNewInstall(id));
    EXPECT_FALSE(module.UnsubscribeOnNewInstall(id));
    install->Dispose();
    update->Dispose();
    module.Dispose();
}

TEST_F(AppVersionNotifierTest, AThrowingSubscriberReachesTheExitHookWithTheEntryName) {
    std::vector<std::string> names;
    // The hook takes the exceptions that leave a subscriber, so the firing calls below return
    // normally. It is set before any event is fired, and the names arrive in firing order:
    // install, then update.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { names.push_back(info); });
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1");
    HandlerPtr install;
    HandlerPtr update;
    module.SubscribeOnNewInstall([](Text) { throw std::runtime_error("subscriber"); }, Game, install);
    module.SubscribeOnAppUpdate(nullptr, Game, update);  // a null callback fails only when called
    FireInstall(module, "1");
    FireUpdate(module, "1", "2");
    EXPECT_THAT(names, ::testing::ElementsAre(
                           "AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnNewInstallListenerCallback",
                           "AppVersionNotifier.RuvoAppVersionNotifierApiSubscribeOnAppUpdateListenerCallback"));
    install->Dispose();
    update->Dispose();
    module.Dispose();
}

TEST_F(AppVersionNotifierTest, AnEventAfterTheHandlerIsDisposedIsDropped) {
    // Capturing starts before the module exists, so the message about the missing handler cannot
    // be missed.
    TestSupport::SafeLogCapture log;
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1");
    int calls = 0;
    HandlerPtr install;
    module.SubscribeOnNewInstall([&](Text) { ++calls; }, Game, install);
    // The id is read while the handler is still alive, because the expected log text contains it.
    const std::int32_t id = install->Id();
    // Only the handler goes away; the subscription itself is not cancelled. The event therefore
    // still arrives, finds no handler under that id and is logged instead of delivered.
    install->Dispose();
    FireInstall(module, "1");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("No handler with request Id " + std::to_string(id) + " was found."));
    module.Dispose();
}

// Background listeners run later, on the library's worker. The first holds the worker
// while the second is unsubscribed; the second's call, already handed to the worker,
// must not run once its unsubscribe has returned.
TEST_F(AppVersionNotifierTest, NoBackgroundListenerIsCalledAfterItsUnsubscribeReturned) {
    RootDirProvider folders(nullptr, Root() + "/cache", Root() + "/synced", Root() + "/nonSynced", Root() + "/assets",
                            Root() + "/shared");
    AppVersionNotifier module(nullptr, &folders, nullptr, nullptr, nullptr, "1.0.0");  // caches an install
    constexpr auto Background = TaskQueueHandlerType::RUVO_TASK_QUEUE_BACKGROUND_HANDLER;
    // Three latches fix the order between the test thread and the worker: the first listener has
    // started, it may go on, and the last listener has been reached.
    std::latch running(1);
    std::latch release(1);
    std::latch done(1);
    // Atomic because the listener would run on the worker while the test thread reads the count.
    std::atomic<int> unsubscribedCalls{0};
    HandlerPtr holding;
    HandlerPtr unsubscribed;
    HandlerPtr last;
    module.SubscribeOnNewInstall(
        [&](Text) {
            running.count_down();
            release.wait();
        },
        Background, holding);
    const std::int64_t id = module.SubscribeOnNewInstall([&](Text) { ++unsubscribedCalls; }, Background, unsubscribed);
    module.SubscribeOnNewInstall([&](Text) { done.count_down(); }, Background, last);
    module.FlushCachedEvents();
    // From here on the worker is inside the first listener, so the second one's call cannot have
    // begun when it is unsubscribed.
    running.wait();
    EXPECT_TRUE(module.UnsubscribeOnNewInstall(id));
    // Must follow the unsubscribe; released earlier, the worker could call the second listener
    // legitimately and the count would prove nothing.
    release.count_down();
    // The third listener was subscribed after the second, so once it runs the worker has already
    // passed the second one's turn. Without this wait, a count of 0 could merely mean that the
    // call was still to come.
    done.wait();
    EXPECT_EQ(unsubscribedCalls.load(), 0);
    module.Dispose();
    folders.Dispose();
    holding->Dispose();
    unsubscribed->Dispose();
    last->Dispose();
}

TEST_F(AppVersionNotifierTest, ANullInstanceThrowsTheModulesText) {
    // Only the next instantiation fails, so no other module may be created between this line and
    // the constructor below.
    library.Get<void (*)()>("ruvo_app_version_notifier_standin_fail_next_instantiate")();
    try {
        AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1");
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate AppVersionNotifier Module.");
    }
}

TEST_F(AppVersionNotifierTest, DisposeTwiceFreesOnce) {
    // The counter spans all instances in the library, so the test compares it with its value from
    // before and expects exactly one more.
    const std::int32_t before = Frees();
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1");
    module.Dispose();
    module.Dispose();
    EXPECT_EQ(Frees(), before + 1);
}

// One row of the GetVersion table: the version given to the module, the sizes its two native calls
// report, and the outcome.
struct VersionCase {
    const char* name;
    std::string version;
    // Size forced on the first call, the one that asks how much room is needed; UINT64_MAX leaves
    // the real size.
    std::uint64_t first;
    // Size forced on the second call, the one that fills the buffer. It has to agree with the
    // first.
    std::uint64_t second;
    Text expected;  // none: the "Failed to assign" exception
};

// Adds the parameter to the common fixture, so the forced sizes are also reset after each case.
class GetVersionTest : public AppVersionNotifierTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(GetVersionTest, ReadsTheVersionByTwoCalls) {
    const VersionCase& c = GetParam();
    SetSizes(c.first, c.second);
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, c.version);
    // Begins with a value, so that a success must overwrite it and a failure must clear it.
    Text buffer("stale");
    if (c.expected) {
        module.GetVersion(buffer);
        EXPECT_EQ(buffer, c.expected);
    } else {
        try {
            module.GetVersion(buffer);
            FAIL() << "no exception";
        } catch (const Runtime::InvalidOperationException& error) {
            EXPECT_STREQ(error.what(), "Failed to assign \"buffer\".");
        }
        EXPECT_EQ(buffer, std::nullopt);
    }
    module.Dispose();
}

// Sizes are in bytes and include the terminating zero: "1.2.3" needs 6, an empty version 1, and
// the ten-byte text 11. In SixThenSeven the second answer of 7 contradicts the first, so the call
// throws and the buffer ends absent. In ZeroAnswersEmpty the forced 0 gives an empty text although
// the module does hold a version.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GetVersionTest,
    ::testing::Values(VersionCase{"Plain", "1.2.3", UINT64_MAX, UINT64_MAX, Text("1.2.3")},
                      VersionCase{"EmptyReportsOne", "", UINT64_MAX, UINT64_MAX, Text("")},
                      // Two-byte characters: 5 code points in 10 bytes.
                      VersionCase{"NonAscii", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", UINT64_MAX, UINT64_MAX,
                                  Text("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9")},
                      VersionCase{"SixThenSeven", "1.2.3", 6, 7, std::nullopt},
                      VersionCase{"ZeroAnswersEmpty", "1.2.3", 0, 0, Text("")}),
    [](const auto& info) { return std::string(info.param.name); });

// A size query of 0 is answered without a second call.
TEST_F(AppVersionNotifierTest, ASizeOfZeroMakesNoSecondCall) {
    SetSizes(0, 0);
    AppVersionNotifier module(nullptr, nullptr, nullptr, nullptr, nullptr, "1.2.3");
    // Taken after construction, so that only calls made by GetVersion could change it.
    const std::int32_t fills = Fills();
    Text buffer;
    module.GetVersion(buffer);
    EXPECT_EQ(buffer, Text(""));
    EXPECT_EQ(Fills(), fills);
    module.Dispose();
}

}  // namespace
