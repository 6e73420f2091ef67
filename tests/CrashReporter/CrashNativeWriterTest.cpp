// The client over the real native crash writer, in child processes that crash.
#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/CrashReporter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::ReportFiles;
using CrashTest::TestConfiguration;

class CrashNativeWriterTest : public CrashTest::CrashFixture {
protected:
    // Runs body in a child and returns the signal that ended it (0 for a normal exit). The
    // writer re-raises the signal; under AddressSanitizer the handler it chains to reports
    // the crash and exits instead, which counts as SIGSEGV here.
    static int SignalOfChild(const std::function<void()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
#if defined(__SANITIZE_ADDRESS__)
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            return SIGSEGV;
        }
#endif
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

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
