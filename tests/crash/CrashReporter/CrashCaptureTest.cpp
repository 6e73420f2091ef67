/*
 * Drives a crash reporter with engine log messages and direct calls, then judges it by what it
 * leaves behind: report files, breadcrumbs, the unsynced count, the crashed flag and the
 * attributes sent to a recording mirror. Most tests build the reporter through MakeReporter, which
 * attaches a fresh writer and mirror. A message is captured only while a reporter exists and is
 * enabled, so each test builds it first and logs afterwards. Table-driven tests cover the log
 * criteria, version format and processor architecture.
 */
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>

#include <atomic>
#include <thread>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/Configuration/CrashReporterConfigurationImpl.hpp"
#include "Vesk/CrashAnalytics/CrashReporter.hpp"
#include "Vesk/CrashAnalytics/LocalCrashDataProvider.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::RecordingMirror;
using CrashTest::ReportFiles;
using CrashTest::TestConfiguration;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The writer and mirror members belong to the reporter made last, since each MakeReporter call
// replaces both.
class CrashCaptureTest : public CrashTest::CrashFixture {
protected:
    // The caller owns the reporter and must keep it alive while messages are logged. The fixture
    // shares the mirror, so a test can inspect it after the reporter has used it.
    std::unique_ptr<CrashReporter> MakeReporter(const TestConfiguration& config) {
        writer = std::make_shared<ManagedCrashWriter>();
        auto reporter = std::make_unique<CrashReporter>(config, writer);
        mirror = std::make_shared<RecordingMirror>();
        // Attached before the test logs anything, so the mirror sees the session attributes and
        // each later one. It starts empty, which lets CountAttribute be compared with exact
        // numbers.
        reporter->SetMirrorClient(mirror);
        return reporter;
    }

    // Each rule is a pattern followed by its do-not-report flag: true drops a matching message
    // entirely, false still reports it but does not let it count as the crash.
    static std::shared_ptr<const ISkipReportUtil> Rules(std::vector<SkipCrashConfig> rules) {
        auto configurations = std::make_shared<SkipCrashConfigurations>();
        configurations->crashConfigs = std::move(rules);
        return std::make_shared<SkipReportUtil>(configurations);
    }

    std::shared_ptr<ManagedCrashWriter> writer;
    std::shared_ptr<RecordingMirror> mirror;
};

struct CriteriaCase {
    const char* name;
    CrashCriteria criteria;
    Engine::LogType type;
    bool counts;
};

class CrashCriteriaTest : public CrashCaptureTest, public ::testing::WithParamInterface<CriteriaCase> {};

// The count, the files on disk and the crashed flag must agree, so a message that is counted but
// not written, or the other way round, fails.
TEST_P(CrashCriteriaTest, AMessageWritesAReportExactlyWhenItsTypeFlagIsSet) {
    TestConfiguration config;
    config.criteria = GetParam().criteria;
    const auto reporter = MakeReporter(config);

    Engine::Debug::Log(GetParam().type, "something failed");

    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), GetParam().counts ? 1 : 0);
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), GetParam().counts ? 1u : 0u);
    EXPECT_EQ(reporter->HasCrashed(), GetParam().counts);
}

// Even with the three flags together, Assert and Log messages do not count.
constexpr CrashCriteria All = CrashCriteria::WARNINGS | CrashCriteria::ERRORS | CrashCriteria::EXCEPTIONS;

// The flags are separate bits, not severity levels: ERRORS alone ignores an exception, and
// EXCEPTIONS alone ignores an error. The lambda turns each case's name into the test's name, so
// names must be unique and hold only characters valid there.
INSTANTIATE_TEST_SUITE_P(
    Table, CrashCriteriaTest,
    ::testing::Values(CriteriaCase{"DefaultIgnoresErrors", CrashCriteria::EXCEPTIONS, Engine::LogType::Error, false},
                      CriteriaCase{"DefaultCountsExceptions", CrashCriteria::EXCEPTIONS, Engine::LogType::Exception, true},
                      CriteriaCase{"ErrorsCountErrors", CrashCriteria::ERRORS, Engine::LogType::Error, true},
                      CriteriaCase{"ErrorsIgnoreExceptions", CrashCriteria::ERRORS, Engine::LogType::Exception, false},
                      CriteriaCase{"WarningsCountWarnings", CrashCriteria::WARNINGS, Engine::LogType::Warning, true},
                      CriteriaCase{"AssertNeverCounts", All, Engine::LogType::Assert, false},
                      CriteriaCase{"PlainLogNeverCounts", All, Engine::LogType::Log, false},
                      CriteriaCase{"NoneCountsNothing", CrashCriteria::NONE, Engine::LogType::Exception, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashCaptureTest, ASkipRuleWithDoNotReportLeavesNoTrace) {
    TestConfiguration config;
    // The pattern is found inside a longer message: "Shader water failed" matches although " to
    // compile" follows.
    config.skip = Rules({{"Shader .* failed", true}});
    const auto reporter = MakeReporter(config);

    Engine::Debug::Log(Engine::LogType::Exception, "Shader water failed to compile");

    // Not even a breadcrumb remains, and the attribute that marks a skipped crash is missing as
    // well, so the rule wins over every one of these records.
    EXPECT_TRUE(reporter->Breadcrumbs().empty());
    EXPECT_TRUE(ReportFiles(ReportsFolder()).empty());
    EXPECT_FALSE(reporter->HasCrashed());
    EXPECT_EQ(mirror->CountAttribute("vesk.IsZombie=true"), 0);
    EXPECT_EQ(mirror->CountAttribute("vesk.CrashSkipped=true"), 0);
}

TEST_F(CrashCaptureTest, ASkipRuleWithoutDoNotReportReportsButTheNextUnmatchedMessageIsStillTheFirstCrash) {
    TestConfiguration config;
    config.skip = Rules({{"timeout", false}});
    const auto reporter = MakeReporter(config);

    Engine::Debug::Log(Engine::LogType::Exception, "network timeout");

    // With the flag false the message takes the normal route: a breadcrumb, a report file and the
    // skipped attribute.
    EXPECT_THAT(reporter->Breadcrumbs(), ElementsAre(HasSubstr("Crashing on Engine Exception")));
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 1u);
    EXPECT_EQ(mirror->CountAttribute("vesk.CrashSkipped=true"), 1);
    // The skipped report does not use up the first crash, so the reporter is still waiting for
    // one.
    EXPECT_FALSE(reporter->HasCrashed());
    EXPECT_EQ(mirror->CountAttribute("vesk.IsZombie=true"), 0);

    // No rule matches this text, so it becomes the first crash and sets both the flag and the
    // zombie attribute.
    Engine::Debug::Log(Engine::LogType::Exception, "null reference");

    EXPECT_TRUE(reporter->HasCrashed());
    EXPECT_EQ(mirror->CountAttribute("vesk.IsZombie=true"), 1);
    // Two reports, each in its own file: the skipped one is not overwritten.
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 2u);
}

TEST_F(CrashCaptureTest, WithoutZombieReportingTheFirstExceptionCrashesAndASecondWritesNoReport) {
    // The default configuration counts exceptions and has zombie reporting off.
    const auto reporter = MakeReporter(TestConfiguration{});

    Engine::Debug::Log(Engine::LogType::Exception, "first");
    Engine::Debug::Log(Engine::LogType::Exception, "second");

    EXPECT_TRUE(reporter->HasCrashed());
    // The second exception arrives after the crash and is dropped, so the count stays at 1 and the
    // last report still carries "first".
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 1);
    const auto report = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "first");
    EXPECT_EQ(mirror->CountAttribute("vesk.IsZombie=true"), 1);
}

TEST_F(CrashCaptureTest, WithZombieReportingEveryExceptionIsReportedInItsOwnFileAndIsZombieIsSetOnce) {
    TestConfiguration config;
    config.zombie = true;
    const auto reporter = MakeReporter(config);

    for (const char* message : {"one", "two", "three"}) {
        Engine::Debug::Log(Engine::LogType::Exception, message);
    }

    // In zombie mode the run goes on, so the reporter does not call itself crashed however many
    // reports it writes.
    EXPECT_FALSE(reporter->HasCrashed());
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 3u);
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 3);
    // Three reports but one attribute: it marks the session, not the single exception.
    EXPECT_EQ(mirror->CountAttribute("vesk.IsZombie=true"), 1);
}

TEST_F(CrashCaptureTest, ZombieModeAndCriteriaChangesTakeEffectAtTheNextMessage) {
    const auto reporter = MakeReporter(TestConfiguration{});
    // Both settings are changed on a living reporter, without building a new one.
    reporter->SetZombieReportingEnabled(true);
    reporter->SetCrashCriteria(CrashCriteria::ERRORS);

    Engine::Debug::LogError("e1");
    Engine::Debug::Log(Engine::LogType::Exception, "ignored now");
    // The second error is counted only because zombie mode is on; otherwise e1 would have ended
    // reporting. The exception between them is ignored because the new criteria replace the old
    // ones and are not added to them, which makes 2.
    Engine::Debug::LogError("e2");

    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 2);
    EXPECT_FALSE(reporter->HasCrashed());
}

TEST_F(CrashCaptureTest, ACountedMessageWhileLoggingIsOffIsNotSeen) {
    const auto reporter = MakeReporter(TestConfiguration{});
    // A message logged while disabled is lost, not queued: after Enable the count goes from 0 to
    // 1, not to 2.
    reporter->Disable();
    Engine::Debug::Log(Engine::LogType::Exception, "while paused");
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 0);

    reporter->Enable();
    Engine::Debug::Log(Engine::LogType::Exception, "after resume");
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 1);
}

TEST_F(CrashCaptureTest, EightThreadsCrashingAtOnceCountExactlyOneFirstCrash) {
    for (const bool zombie : {false, true}) {
        SCOPED_TRACE(zombie ? "zombie" : "no zombie");
        // The second pass would otherwise also count the files of the first. The folder is cleared
        // before the new reporter is built.
        std::filesystem::remove_all(ReportsFolder());
        TestConfiguration config;
        config.zombie = zombie;
        const auto reporter = MakeReporter(config);
        std::atomic<int> firsts{0};
        std::atomic<int> calls{0};
        // The callback can run on several threads at once, so its counters are atomic. It captures
        // them by reference, which is sound because the threads are joined before the counters go
        // out of scope.
        reporter->Provider().SetCrashCallback([&](const bool isFirst, bool) {
            calls.fetch_add(1);
            if (isFirst) {
                firsts.fetch_add(1);
            }
        });
        // A starting gate: the threads spin until it opens, so that they reach the reporter at
        // nearly the same moment and really compete for the first crash.
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&, i] {
                while (!go.load()) {
                }
                for (int n = 0; n < 4; ++n) {
                    // Goes straight to the reporter instead of through the engine's log, so the
                    // race is between these calls alone.
                    reporter->ForceHandleExceptionLog("thread " + std::to_string(i), "stack");
                }
            });
        }
        go.store(true);
        // The results may only be read after every thread has finished.
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Holds in both modes: zombie mode changes how many crashes are reported, not how many are
        // first.
        EXPECT_EQ(firsts.load(), 1);
        // Without zombie mode only the first crash is reported; with it, every message,
        // each in its own file.
        const int expected = zombie ? 32 : 1;
        // 8 threads with 4 calls each give 32 callbacks in zombie mode. The same number of files
        // shows that no two threads wrote to the same one.
        EXPECT_EQ(calls.load(), expected);
        EXPECT_EQ(ReportFiles(ReportsFolder()).size(), static_cast<std::size_t>(expected));
    }
}

struct VersionCase {
    const char* version;
    bool accepted;
};

class CrashVersionTest : public CrashCaptureTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(CrashVersionTest, OnlyThreeDotSeparatedNumbersAreAccepted) {
    TestConfiguration config;
    config.appVersion = GetParam().version;
    if (GetParam().accepted) {
        // The constructor does the version check and, when it passes, creates the reports folder.
        EXPECT_NO_THROW(CrashReporter(config, std::make_shared<ManagedCrashWriter>()));
        EXPECT_TRUE(std::filesystem::is_directory(ReportsFolder()));
    } else {
        // Caught by hand because the start of the message is checked as well as the type.
        try {
            CrashReporter reporter(config, std::make_shared<ManagedCrashWriter>());
            FAIL() << "accepted " << GetParam().version;
        } catch (const CrashReporterException& error) {
            EXPECT_THAT(error.what(), StartsWith("AppVersion of ICrashReporterConfiguration must be in the format 'X.Y.Z'."));
        }
        // A refused version leaves no folder, so the check comes before anything is created on
        // disk.
        EXPECT_FALSE(std::filesystem::exists(ReportsFolder()));
    }
}

// The entry with a trailing newline guards against a match that stops just before the end of the
// text, and 10.20.30 shows that each part may have several digits.
INSTANTIATE_TEST_SUITE_P(Versions, CrashVersionTest,
                         ::testing::Values(VersionCase{"1.2", false}, VersionCase{"1.2.3.4", false},
                                           VersionCase{"1.2.x", false}, VersionCase{"1.2.3\n", false},
                                           VersionCase{"10.20.30", true}));

TEST_F(CrashCaptureTest, TheNativeCrashHookCallsTheCallbackOnce) {
    const auto reporter = MakeReporter(TestConfiguration{});
    int calls = 0;
    // A native crash is reported as the first crash and not as a skipped one.
    reporter->Provider().SetCrashCallback([&](const bool isFirst, const bool skip) {
        EXPECT_TRUE(isFirst);
        EXPECT_FALSE(skip);
        ++calls;
    });
    // The hook is static and takes no reporter; it reaches the provider that building the reporter
    // put in place. The second call finds the crash already handled and does not reach the
    // callback.
    LocalCrashDataProvider::OnNativeCrash("id");
    LocalCrashDataProvider::OnNativeCrash("id");
    EXPECT_EQ(calls, 1);
}

// Deliberately builds no reporter. It depends on earlier tests leaving no provider registered once
// their reporters are destroyed.
TEST_F(CrashCaptureTest, NativeHooksWithoutAProviderDoNothing) {
    // The hook answers with a readable text instead of a null pointer, so its caller can use the
    // result without a check.
    EXPECT_STREQ(LocalCrashDataProvider::LogCustomErrorId(), "ICrashDataProvider is null!");
    EXPECT_NO_THROW(LocalCrashDataProvider::OnNativeCrash("id"));
}

TEST_F(CrashCaptureTest, TheErrorIdHookAnswersAGuidAndLeavesItAsABreadcrumb) {
    const auto reporter = MakeReporter(TestConfiguration{});
    // Copied into a string at once, so the test does not depend on how long the returned
    // characters stay valid.
    const std::string id = LocalCrashDataProvider::LogCustomErrorId();
    // A GUID in text form has 32 hex digits and 4 hyphens, 36 characters in all.
    ASSERT_EQ(id.size(), 36u);
    // Compares the id with its own lower-cased copy, which is equal only if it has no capital
    // letters.
    EXPECT_EQ(id, [&] { std::string lower = id; for (char& c : lower) c = static_cast<char>(std::tolower(c)); return lower; }());
    EXPECT_THAT(reporter->Breadcrumbs(), ElementsAre(HasSubstr("Custom Error Id: " + id)));
}

TEST_F(CrashCaptureTest, ASimulatedHardCrashWritesAReportAndCountsAsTheRunsCrash) {
    const auto reporter = MakeReporter(TestConfiguration{});
    // The process survives this call, so the results can be checked right after it.
    reporter->ForceHardCrash();
    EXPECT_TRUE(reporter->HasCrashed());
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 1u);
}

TEST_F(CrashCaptureTest, TestOperationsThrowTheirExceptions) {
    const auto reporter = MakeReporter(TestConfiguration{});
    EXPECT_THROW(reporter->ForceSoftCrash(), std::bad_alloc);
    try {
        // The line after this one is reached only if nothing was thrown, and then fails the test.
        reporter->ForceIgnoredError();
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Exception will not crash");
    }
}

TEST_F(CrashCaptureTest, AnEmptyWorkingDirectoryIsCrashReporterUnderThePersistentDataPath) {
    auto asset = std::make_shared<CrashAnalyticsConfiguration>();
    const CrashReporterConfigurationImpl config(asset);
    // The configuration gives only a relative folder name. The reporter places it under the data
    // root and adds "reports", as checked at the end.
    EXPECT_EQ(config.WorkingDirectory(), "crashReporter");
    // The engine's own version text may not be X.Y.Z in every build: the folder is checked
    // through a configuration of that folder with a valid version.
    TestConfiguration same;
    same.workingDirectory = config.WorkingDirectory();
    const CrashReporter reporter(same, std::make_shared<ManagedCrashWriter>());
    EXPECT_EQ(reporter.WorkingDirectory(), (root_ / "crashReporter" / "reports").string());
}

// One row pairs a processor description with the build id and architecture expected from it.
struct ArchCase {
    const char* name;
    const char* processor;
    bool is64Bit;
    bool append;
    const char* buildId;
    const char* buildArch;  // empty: no entry
};

class CrashArchTest : public CrashCaptureTest, public ::testing::WithParamInterface<ArchCase> {};

TEST_P(CrashArchTest, TheBuildIdAndArchitectureFollowTheProcessor) {
    // Starts from the current values and changes only the two processor fields, so the rest of the
    // system description stays as it was.
    Engine::SystemInfoValues values = Engine::SystemInfo::Values();
    values.processorType = GetParam().processor;
    values.is64Bit = GetParam().is64Bit;
    // Must come before the configuration and the reporter are used, since both derive their
    // answers from these values.
    Engine::SystemInfo::Override(values);
    auto asset = std::make_shared<CrashAnalyticsConfiguration>();
    asset->DefaultBuildId = "1042";
    asset->AppendArchToBuildId = GetParam().append;
    // The suffix is joined without a separator, so "1042" becomes "1042arm64".
    EXPECT_EQ(CrashReporterConfigurationImpl(asset).BuildVersion(), GetParam().buildId);

    // This reporter has its own configuration, with build id 777, so of the values checked below
    // only the architecture varies with the processor.
    CrashReporter reporter(TestConfiguration{}, std::make_shared<ManagedCrashWriter>());
    const auto versions = reporter.Provider().GetCrashDataVersions();
    std::string arch;
    // Searched by key because the entry does not exist for a processor that is not ARM; arch then
    // stays empty, as that row expects.
    for (const auto& [key, value] : versions) {
        if (key == "buildArch") {
            arch = value;
        }
    }
    EXPECT_EQ(arch, GetParam().buildArch);
    // These two entries have fixed places at the front, so they are checked by index.
    EXPECT_EQ(versions[0], (std::pair<std::string, std::string>("Tiles", "1.2.3")));
    EXPECT_EQ(versions[1], (std::pair<std::string, std::string>("buildId", "777")));
}

// The process width matters as much as the name: "ARM64 cpu" in a 32-bit process gives armv7a, and
// no suffix is added although one was requested. The differing capitals in the rows show that the
// name is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Processors, CrashArchTest,
    ::testing::Values(ArchCase{"Arm64Appended", "ARMv8 (arm64)", true, true, "1042arm64", "arm64-v8a"},
                      ArchCase{"Arm64NotAsked", "arm64", true, false, "1042", "arm64-v8a"},
                      ArchCase{"Arm32Process", "ARM64 cpu", false, true, "1042", "armv7a"},
                      ArchCase{"NoArm", "Intel x86_64", true, true, "1042", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashCaptureTest, WithoutAMirrorClientMessagesAndExceptionsAreLoggedAsUnsupported) {
    // MakeReporter is avoided here because it would attach a mirror.
    auto writerOnly = std::make_shared<ManagedCrashWriter>();
    CrashReporter reporter(TestConfiguration{}, writerOnly);
    std::vector<std::string> warnings;
    // Kept as a named handler so that the very same object can be unsubscribed below.
    const Engine::Debug::MessageHandler capture([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Warning) {
            warnings.push_back(message);
        }
    });
    Engine::Debug::logMessageReceivedThreaded += capture;
    reporter.SendMessage("hello");
    reporter.SendException(std::runtime_error("bad"));
    // Setting an attribute without a mirror is silently ignored, so only the two send calls leave
    // a warning.
    reporter.SetMirrorCrashReportAttribute("a", "b");
    // The handler refers to the local list of warnings, so it must be detached before that list is
    // destroyed.
    Engine::Debug::logMessageReceivedThreaded -= capture;
    EXPECT_THAT(warnings, ElementsAre("Unable to send message, currently only supported through Mirror.",
                                      "Unable to send exception, currently only supported through Mirror."));
}

TEST_F(CrashCaptureTest, AMirrorClientGetsTheEnvironmentASessionIdAndMetrics) {
    const auto reporter = MakeReporter(TestConfiguration{});
    const auto attributes = mirror->Attributes();
    // Attaching the mirror is enough to send both attributes, environment first; nothing has been
    // logged yet.
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0], "vesk.environment=Test");
    EXPECT_THAT(attributes[1], StartsWith("vesk.crashreporter_session="));
    // The session id is different in each run, so only its length is checked: the prefix plus the
    // 36 characters of a GUID.
    EXPECT_EQ(attributes[1].size(), std::string("vesk.crashreporter_session=").size() + 36);
    EXPECT_TRUE(mirror->metricsOn);
}

}  // namespace
