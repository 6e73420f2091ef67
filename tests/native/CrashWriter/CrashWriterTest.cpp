#include <gmock/gmock.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <TestSupport/RuvoStandins.hpp>

#include <functional>
#include <thread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StandinCore/Delivery.hpp"
#include "crashwriter.h"
#include "crashwriter_testing.h"
#include "thread_signal_stack.h"

namespace {

namespace fs = std::filesystem;

// The writer's entry points, bound by name as its client binds them.
struct Writer {
    TestSupport::StandinLibrary library{"libcrashwriter"};
    decltype(&::InitializeCrashHandlers) Initialize = library.Get<decltype(&::InitializeCrashHandlers)>("InitializeCrashHandlers");
    decltype(&::Configure) Configure = library.Get<decltype(&::Configure)>("Configure");
    decltype(&::SaveCrashReport) Save = library.Get<decltype(&::SaveCrashReport)>("SaveCrashReport");
    decltype(&::AddBreadcrumb) AddBreadcrumb = library.Get<decltype(&::AddBreadcrumb)>("AddBreadcrumb");
    decltype(&::SimulateNativeCrash) Simulate = library.Get<decltype(&::SimulateNativeCrash)>("SimulateNativeCrash");
};

class CrashWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a '/': one folder per test, none left behind.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::path(::testing::TempDir()) / ("crashwriter-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writer_.library.Get<decltype(&::CrashWriterTestReset)>("CrashWriterTestReset")();
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string BasePath() const { return (folder_ / "CrashReport-202612271530abcdef.json").string(); }

    std::vector<std::string> Reports() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    nlohmann::json Read(const std::string& name) const {
        std::ifstream in(folder_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }

    fs::path folder_;
    Writer writer_;
};

TEST_F(CrashWriterTest, ASavedReportIsInPlaceWithEveryMemberWhenTheCallReturns) {
    writer_.Initialize(BasePath().c_str(), "2022.3.1", "33", "1.4.0", 0);
    writer_.AddBreadcrumb("\"[00:01:002](frame: 3) started\"");
    writer_.AddBreadcrumb("\"quote \\\" and \\u00e9\"");
    writer_.Save("NullReferenceException: boom \"x\"\n", "at Game.Update()");
    ASSERT_THAT(Reports(), ::testing::ElementsAre("CrashReport-202612271530abcdef.json"));
    const nlohmann::json report = Read("CrashReport-202612271530abcdef.json");
    std::vector<std::string> members;
    for (const auto& item : report.items()) {
        members.push_back(item.key());
    }
    EXPECT_THAT(members, ::testing::UnorderedElementsAre("TimeStampUtc", "OsVersion", "GameVersion", "EngineName",
                                                         "EngineVersion", "Message", "LoadAddress",
                                                         "EngineFrameworkLoadAddress", "NativeStackTrace",
                                                         "InternalStackTrace", "InternalMessage", "CustomFields",
                                                         "Breadcrumbs"));
    EXPECT_GT(report["TimeStampUtc"].get<std::uint64_t>(), 1700000000u);
    EXPECT_EQ(report["OsVersion"], "33");
    EXPECT_EQ(report["GameVersion"], "1.4.0");
    EXPECT_EQ(report["EngineVersion"], "2022.3.1");
    EXPECT_EQ(report["Message"], "NullReferenceException: boom \"x\"\n");
    EXPECT_EQ(report["InternalMessage"], report["Message"]);
    EXPECT_EQ(report["InternalStackTrace"], "at Game.Update()");
    EXPECT_EQ(report["NativeStackTrace"], "");
    EXPECT_THAT(report["Breadcrumbs"].get<std::vector<std::string>>(),
                ::testing::ElementsAre("[00:01:002](frame: 3) started", "quote \" and \xc3\xa9"));
}

// Every report of a run is handed the same path: a later one goes beside the stored one,
// which may still be waiting for its upload.
TEST_F(CrashWriterTest, ALaterReportOfTheRunNeverReplacesAStoredOne) {
    writer_.Initialize(BasePath().c_str(), "e", "s", "a", 0);
    writer_.Save("first", "");
    writer_.Save("second", "");
    writer_.Save("third", "");
    ASSERT_THAT(Reports(), ::testing::ElementsAre("CrashReport-202612271530abcdef-1.json",
                                                  "CrashReport-202612271530abcdef-2.json",
                                                  "CrashReport-202612271530abcdef.json"));
    EXPECT_EQ(Read("CrashReport-202612271530abcdef.json")["Message"], "first");
    EXPECT_EQ(Read("CrashReport-202612271530abcdef-2.json")["Message"], "third");
}

// Each resume initializes again: the later arguments replace the earlier ones.
TEST_F(CrashWriterTest, InitializingAgainReplacesThePathAndTheTexts) {
    writer_.Initialize(BasePath().c_str(), "e1", "30", "1.0", 0);
    writer_.Save("before", "");
    const std::string resumed = (folder_ / "CrashReport-202612271600resumed.json").string();
    writer_.Initialize(resumed.c_str(), "e2", "31", "2.0", 0);
    writer_.Save("after", "");
    ASSERT_THAT(Reports(), ::testing::ElementsAre("CrashReport-202612271530abcdef.json",
                                                  "CrashReport-202612271600resumed.json"));
    const nlohmann::json later = Read("CrashReport-202612271600resumed.json");
    EXPECT_EQ(later["Message"], "after");
    EXPECT_EQ(later["GameVersion"], "2.0");
    EXPECT_EQ(later["EngineVersion"], "e2");
    EXPECT_EQ(later["OsVersion"], "31");
}

// Texts that are no JSON literal, and literals too long for a slot, still make valid JSON;
// only the oldest breadcrumbs go once the ring is full.
TEST_F(CrashWriterTest, BreadcrumbsStayValidJsonAndTheOldestGoFirst) {
    writer_.Initialize(BasePath().c_str(), "e", "s", "a", 0);
    writer_.AddBreadcrumb("raw \"text\"\twith\x01 controls");
    writer_.AddBreadcrumb(("\"" + std::string(CRASHWRITER_BREADCRUMB_BYTES * 2, 'x') + "\"").c_str());
    writer_.AddBreadcrumb(("\"" + std::string(CRASHWRITER_BREADCRUMB_BYTES, 'y') + "\\u00e9\"").c_str());
    for (int i = 0; i < CRASHWRITER_BREADCRUMB_CAPACITY - 3; ++i) {
        writer_.AddBreadcrumb(("\"crumb " + std::to_string(i) + "\"").c_str());
    }
    writer_.Save("m", "");
    auto crumbs = Read("CrashReport-202612271530abcdef.json")["Breadcrumbs"].get<std::vector<std::string>>();
    ASSERT_EQ(crumbs.size(), static_cast<std::size_t>(CRASHWRITER_BREADCRUMB_CAPACITY));
    EXPECT_EQ(crumbs[0], "raw \"text\"\twith\x01 controls");
    EXPECT_EQ(crumbs[1].find_first_not_of('x'), std::string::npos);
    EXPECT_LE(crumbs[1].size(), static_cast<std::size_t>(CRASHWRITER_BREADCRUMB_BYTES));
    EXPECT_EQ(crumbs[2].find_first_not_of('y'), std::string::npos);  // cut before the escape, not inside it
    EXPECT_EQ(crumbs.back(), "crumb 96");
    // One more: the oldest goes.
    writer_.AddBreadcrumb("\"newest\"");
    writer_.Save("m2", "");
    crumbs = Read("CrashReport-202612271530abcdef-1.json")["Breadcrumbs"].get<std::vector<std::string>>();
    ASSERT_EQ(crumbs.size(), static_cast<std::size_t>(CRASHWRITER_BREADCRUMB_CAPACITY));
    EXPECT_EQ(crumbs[0].substr(0, 4), "xxxx");
    EXPECT_EQ(crumbs.back(), "newest");
}

struct Crash {
    const char* name;
    int signal;
    void (*cause)();
};

void WriteToAProtectedPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}
void Abort() { std::abort(); }
void RaiseFpe() { raise(SIGFPE); }
void RaiseBus() { raise(SIGBUS); }
void RaiseIll() { raise(SIGILL); }

// Recurses until the stack is gone (the flag is never cleared; the compiler cannot know);
// the frame's buffer keeps it from turning the recursion into a loop.
std::atomic<bool> keepRecursing{true};
int Overflow(const int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (!keepRecursing.load()) {
        return frame[0];
    }
    return Overflow(depth + 1) + frame[0];
}

// A thread the project would start: it enters through the signal-stack helper, then
// overflows its stack.
void OverflowAWorkerThread() {
    std::thread worker([] {
        const ThreadSignalStack::Scope signalStack;
        Overflow(0);
    });
    worker.join();
}

// The stand-ins' own worker thread (task queue and library workers) overflows.
void OverflowAStandinWorker() {
    StandinCore::Worker worker;
    worker.Post([] { Overflow(0); });
    worker.Drain();
}

// The writer re-raises, so the process dies of the signal itself. Under AddressSanitizer
// or ThreadSanitizer the handler it chains to for SIGSEGV, SIGBUS and SIGFPE reports the
// crash and exits with a failure code instead.
std::function<bool(int)> DiedOf(const int signal) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    if (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE) {
        return [](const int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
    }
#endif
    return ::testing::KilledBySignal(signal);
}

class CrashWriterDeathTest : public CrashWriterTest, public ::testing::WithParamInterface<Crash> {};

const char* NewErrorId() { return "error-id-42"; }
void OnNativeCrash(const char* id) {
    // Left behind for the parent when a handler calls the hook, which it must not.
    const char* const marker = std::getenv("CRASHWRITER_TEST_HOOK_FILE");
    if (marker != nullptr) {
        std::ofstream(marker) << id;
    }
}

// A real crash in a child process: the handler writes the report with its own error id,
// calls none of the client's hooks and re-raises, so the child dies of its signal.
TEST_P(CrashWriterDeathTest, ACrashingChildLeavesAReportAndDiesOfItsSignal) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps the parent's folder
    const std::string hookFile = (folder_ / "hook.txt").string();
    setenv("CRASHWRITER_TEST_HOOK_FILE", hookFile.c_str(), 1);
    EXPECT_EXIT(
        {
            writer_.Configure(&NewErrorId, &OnNativeCrash, nullptr, 1);
            writer_.Initialize(BasePath().c_str(), "2022.3.1", "33", "1.4.0", 1);
            writer_.AddBreadcrumb("\"before the crash\"");
            GetParam().cause();
        },
        DiedOf(GetParam().signal), "");
    unsetenv("CRASHWRITER_TEST_HOOK_FILE");
    ASSERT_THAT(Reports(), ::testing::Contains("CrashReport-202612271530abcdef.json"));
    const nlohmann::json report = Read("CrashReport-202612271530abcdef.json");
    EXPECT_THAT(report["Message"].get<std::string>(),
                ::testing::StartsWith(std::string("Native crash: ") + GetParam().name + " (signal " +
                                      std::to_string(GetParam().signal) + ")"));
    EXPECT_THAT(report["NativeStackTrace"].get<std::string>(), ::testing::StartsWith("#0 0x"));
    EXPECT_THAT(report["Breadcrumbs"].get<std::vector<std::string>>(), ::testing::ElementsAre("before the crash"));
    EXPECT_EQ(report["GameVersion"], "1.4.0");
    EXPECT_THAT(report["CustomFields"]["CustomErrorId"].get<std::string>(),
                ::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_FALSE(fs::exists(hookFile)) << "a signal handler called the client's crash hook";
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashWriterDeathTest,
                         ::testing::Values(Crash{"SIGSEGV", SIGSEGV, &WriteToAProtectedPage},
                                           Crash{"SIGABRT", SIGABRT, &Abort}, Crash{"SIGFPE", SIGFPE, &RaiseFpe},
                                           Crash{"SIGBUS", SIGBUS, &RaiseBus}, Crash{"SIGILL", SIGILL, &RaiseIll},
                                           Crash{"SIGSEGV", SIGSEGV, &OverflowAWorkerThread},
                                           Crash{"SIGSEGV", SIGSEGV, &OverflowAStandinWorker}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             if (info.param.cause == &OverflowAWorkerThread) {
                                 name += "StackOverflowOnAThreadOfOurs";
                             } else if (info.param.cause == &OverflowAStandinWorker) {
                                 name += "StackOverflowOnAStandinWorker";
                             }
                             return name;
                         });

TEST_F(CrashWriterTest, TheSimulatedCrashIsANativeCrash) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps the parent's folder
    EXPECT_EXIT(
        {
            writer_.Initialize(BasePath().c_str(), "e", "s", "a", 1);
            writer_.Simulate();
        },
        DiedOf(SIGSEGV), "");
    EXPECT_THAT(Read("CrashReport-202612271530abcdef.json")["Message"].get<std::string>(),
                ::testing::StartsWith("Native crash: SIGSEGV (signal 11)"));
}

// The handler's wait for the state lock is counted in the pauses it asks for, not spent. A
// pause past boundNs ends the child with code 3; the holder lets go at releaseAtNs of
// pauses, or never (0).
std::atomic<long long> pausedNs{0};
long long boundNs = 0;
long long releaseAtNs = 0;
decltype(&::CrashWriterTestReleaseStateLock) releaseStateLock = nullptr;

void CountPause(const timespec* const pause) {
    const long long total = pausedNs += pause->tv_sec * 1000000000LL + pause->tv_nsec;
    if (total > boundNs) {
        _exit(3);
    }
    if (releaseAtNs != 0 && total >= releaseAtNs) {
        releaseStateLock();
    }
}

struct LockWait {
    const char* name;
    bool heldByTheCrashingThread;
    long long releaseAtNs;
    long long boundNs;
    bool breadcrumbsKept;
};

class CrashWriterLockWaitTest : public CrashWriterTest, public ::testing::WithParamInterface<LockWait> {};

// The state lock is held when a crash comes. Held by another thread, the handler waits
// 200 ms for it at most: a lock let go within that is taken and the report keeps the
// breadcrumbs; one never let go is given up on, and the report is written without them.
// Held by the crashing thread itself (a crash inside the writer), it is not waited for.
TEST_P(CrashWriterLockWaitTest, TheHandlerWaitsAtMost200MillisecondsForTheStateLock) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child keeps the parent's folder
    EXPECT_EXIT(
        {
            const auto hold = writer_.library.Get<decltype(&::CrashWriterTestHoldStateLock)>("CrashWriterTestHoldStateLock");
            releaseStateLock =
                writer_.library.Get<decltype(&::CrashWriterTestReleaseStateLock)>("CrashWriterTestReleaseStateLock");
            writer_.library.Get<decltype(&::CrashWriterTestSetHandlerPause)>("CrashWriterTestSetHandlerPause")(&CountPause);
            releaseAtNs = GetParam().releaseAtNs;
            boundNs = GetParam().boundNs;
            writer_.Initialize(BasePath().c_str(), "e", "s", "a", 1);
            writer_.AddBreadcrumb("\"before the crash\"");
            if (GetParam().heldByTheCrashingThread) {
                hold();
                writer_.Simulate();
            }
            std::atomic<bool> held{false};
            std::thread holder([&] {
                hold();
                held = true;
                for (;;) {
                    ::pause();
                }
            });
            holder.detach();
            while (!held) {
            }
            writer_.Simulate();
        },
        DiedOf(SIGSEGV), "");
    const nlohmann::json report = Read("CrashReport-202612271530abcdef.json");
    EXPECT_THAT(report["Message"].get<std::string>(), ::testing::StartsWith("Native crash: SIGSEGV"));
    if (GetParam().breadcrumbsKept) {
        EXPECT_THAT(report["Breadcrumbs"].get<std::vector<std::string>>(), ::testing::ElementsAre("before the crash"));
    } else {
        EXPECT_THAT(report["Breadcrumbs"].get<std::vector<std::string>>(), ::testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, CrashWriterLockWaitTest,
                         ::testing::Values(LockWait{"LetsGoWithinTheBound", false, 150000000LL, 200000000LL, true},
                                           LockWait{"NeverLetsGo", false, 0, 200000000LL, false},
                                           LockWait{"IsTheCrashingThread", true, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer killed between creating its temporary and linking it leaves the temporary; the
// next initialization removes those of dead processes and keeps those of live ones.
TEST_F(CrashWriterTest, InitializingRemovesTheTemporariesOfDeadWriters) {
    const pid_t dead = fork();
    if (dead == 0) {
        _exit(0);
    }
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string stale = ".crashwriter-" + std::to_string(dead) + "-3.tmp";
    const std::string live = ".crashwriter-" + std::to_string(getppid()) + "-0.tmp";
    const std::string other = ".crashwriter-notes.tmp";
    for (const std::string& name : {stale, live, other}) {
        std::ofstream(folder_ / name) << "{";
    }
    writer_.Initialize(BasePath().c_str(), "e", "s", "a", 0);
    EXPECT_THAT(Reports(), ::testing::UnorderedElementsAre(live, other));
}

}  // namespace
