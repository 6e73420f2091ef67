// The client over the real native crash writer, in child processes that crash.
#include <gmock/gmock.h>

#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/CrashReporter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::ReportFiles;
using CrashTest::TestConfiguration;

class CrashNativeWriterTest : public CrashTest::CrashFixture {
protected:
    // Runs body in a child and returns the signal that ended it (0 for a normal exit). The
    // writer re-raises the signal; under AddressSanitizer or ThreadSanitizer the handler it
    // chains to reports the crash and exits instead, which counts as SIGSEGV here.
    static int SignalOfChild(const std::function<void()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            return SIGSEGV;
        }
#endif
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

// How a child that was made to crash ended.
struct CrashOutcome {
    bool crashed = false;  // it reached the crash
    int signal = 0;        // the signal that ended it; 0 for a normal exit or none in time
    bool inTime = false;   // it ended within ten seconds of reaching the crash
};

// Runs body in a child with the real reporter, its native writer and the client's hooks
// (the facade's crash callback set). body reports through ready() just before it makes
// the crash; the child must then die within ten seconds. One that hangs is killed.
CrashOutcome CrashChild(const std::function<void(const std::function<void()>& ready)>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        CrashReporter reporter(TestConfiguration{});
        reporter.LogBreadcrumb("before the crash");
        body([fd = pipeFds[1]] {
            const char byte = 'c';
            static_cast<void>(::write(fd, &byte, 1));
        });
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    CrashOutcome outcome;
    char byte = 0;
    outcome.crashed = ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
    // Generous, so a loaded machine never fails it: a handler that deadlocks never ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        ::poll(nullptr, 0, 2);
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return outcome;
    }
    outcome.inTime = true;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

// Keeps the optimiser from dropping an allocation, or a write into one, that nothing reads.
void Escape(void* const pointer) { asm volatile("" : : "r"(pointer) : "memory"); }

// Allocates and frees blocks too large for the thread cache, so most of its time is spent
// inside malloc and free holding its arena's lock.
void ChurnTheAllocator(std::atomic<int>& rounds, const std::atomic<bool>& stop) {
    std::vector<void*> blocks(32);
    while (!stop.load(std::memory_order_relaxed)) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            blocks[i] = std::malloc(2048 + i * 96);
        }
        Escape(blocks.data());
        for (void* block : blocks) {
            std::free(block);
        }
        rounds.fetch_add(1, std::memory_order_relaxed);
    }
}

// A fault delivered to a thread while it allocates: the handler must not call the hooks,
// which allocate and would wait for the lock the interrupted malloc holds.
TEST_F(CrashNativeWriterTest, AFaultInsideMallocEndsTheProcessWithAReportEveryTime) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator and its SIGSEGV handler replace the ones under test";
#endif
    for (int trial = 0; trial < 30; ++trial) {
        std::filesystem::remove_all(ReportsFolder());
        const CrashOutcome outcome = CrashChild([](const std::function<void()>& ready) {
            std::atomic<int> rounds{0};
            std::atomic<bool> stop{false};
            std::thread churn(ChurnTheAllocator, std::ref(rounds), std::cref(stop));
            while (rounds.load() < 50) {
                std::this_thread::yield();
            }
            ready();
            ::pthread_kill(churn.native_handle(), SIGSEGV);
            churn.join();
        });
        ASSERT_TRUE(outcome.crashed) << "trial " << trial;
        ASSERT_TRUE(outcome.inTime) << "trial " << trial << ": the child hung after the fault";
        ASSERT_EQ(outcome.signal, SIGSEGV) << "trial " << trial;
        ASSERT_EQ(ReportFiles(ReportsFolder()).size(), 1u) << "trial " << trial;
    }
}

// A real heap corruption, caught by glibc inside malloc with the arena locked (a second
// thread makes glibc lock): the abort it raises ends the process with a report.
TEST_F(CrashNativeWriterTest, AHeapCorruptionCaughtByTheAllocatorEndsTheProcessWithAReport) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator replaces the one that detects the corruption";
#endif
    const CrashOutcome outcome = CrashChild([](const std::function<void()>& ready) {
        std::atomic<bool> stop{false};
        std::thread idle([&stop] {
            while (!stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // A block cut from the top chunk, then the top chunk's size field overwritten.
        auto* const block = static_cast<unsigned char*>(std::malloc(0x10000));
        std::size_t corrupt = ~static_cast<std::size_t>(0xf);
        std::memcpy(block + 0x10008, &corrupt, sizeof(corrupt));
        Escape(block);
        ready();
        void* const next = std::malloc(0x18000);  // from the top: "malloc(): corrupted top size"
        Escape(next);
        stop = true;
        idle.join();
        std::free(next);
    });
    ASSERT_TRUE(outcome.crashed);
    ASSERT_TRUE(outcome.inTime) << "the child hung after the corruption was caught";
    EXPECT_EQ(outcome.signal, SIGABRT);
    ASSERT_EQ(ReportFiles(ReportsFolder()).size(), 1u);
}

TEST_F(CrashNativeWriterTest, ALoggedExceptionIsWrittenByTheNativeWriter) {
    CrashReporter reporter(TestConfiguration{});
    reporter.LogBreadcrumb("before");
    Engine::Debug::Log(Engine::LogType::Exception, "native writer report");
    const auto report = reporter.GetLastCrashReportDto();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "native writer report");
    EXPECT_THAT(report->Breadcrumbs, ::testing::Contains(::testing::EndsWith(": before")));
}

// The writer's signal handlers stay installed when the reporter goes, so its library must
// stay loaded: a later crash still leaves its report and ends the process with its signal.
TEST_F(CrashNativeWriterTest, ACrashAfterTheReporterHasGoneIsStillReported) {
    const int signal = SignalOfChild([] {
        { CrashReporter reporter(TestConfiguration{}); }
        std::raise(SIGSEGV);
    });
    EXPECT_EQ(signal, SIGSEGV);
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 1u);
}

}  // namespace
