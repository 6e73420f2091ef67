/*
 * Tests the path from breadcrumbs to stored report files and back. Breadcrumb texts are checked
 * first, then the reporter with its local provider and managed writer working on a real folder,
 * and last the report's JSON by itself. Most of the folder tests write files under chosen names
 * before making the reporter, then check which report it returns, which files remain and how many
 * it counts. The provider keeps a list of names and the last report read, so the folder and its
 * answers can differ until a refresh or cleanup.
 */
#include <gmock/gmock.h>

#include <Engine/Engine.hpp>
#include <Engine/Time.hpp>
#include <Runtime/SaveFile.hpp>

#include <fstream>
#include <thread>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/BreadcrumbsProvider.hpp"
#include "Vesk/CrashAnalytics/CrashReporter.hpp"
#include "Vesk/CrashAnalytics/LocalCrashDataProvider.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::ReportFiles;
using CrashTest::TestConfiguration;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// --- Breadcrumbs ---

TEST(BreadcrumbTest, BackslashQuoteAndLineFeedAreEscapedOnceEach) {
    // Escaping must not work on its own output: if the backslash were replaced after the quote,
    // the one added for the quote would be doubled. The tab and the carriage return pass
    // unchanged.
    EXPECT_EQ(Breadcrumb::Escape("a\\b\"c\nd\te\r"), "a\\\\b\\\"c\\nd\te\r");
}

struct TimeCase {
    float seconds;
    const char* text;
};

class BreadcrumbTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(BreadcrumbTimeTest, TheTimeTextRoundsSecondsAndHundredthsSeparately) {
    EXPECT_EQ(Breadcrumb::TimeText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, BreadcrumbTimeTest,
                         ::testing::Values(TimeCase{125.456f, "[02:05:046]"}, TimeCase{59.7f, "[00:60:070]"},
                                           TimeCase{65.3f, "[01:05:030]"}, TimeCase{0.0f, "[00:00:000]"},
                                           TimeCase{3600.5f, "[60:00:050]"}));

TEST(BreadcrumbTest, AMainThreadBreadcrumbCarriesTimeAndFrame) {
    EXPECT_EQ(Breadcrumb::OnMainThread("Level \"1\" loaded", 125.456f, 7000).ToString(),
              "[02:05:046](frame: 7000): Level \\\"1\\\" loaded");
}

TEST(BreadcrumbTest, AWorkerThreadBreadcrumbCarriesOnlyTheThreadId) {
    EXPECT_EQ(Breadcrumb::OnThread("x", 12).ToString(), "Thread Id: 12: x");
    BreadcrumbsProvider provider;
    // Joined before the texts are read. The thread's id differs between runs, so only the
    // beginning and end of the text are compared.
    std::thread([&] { provider.LogBreadcrumb("from worker"); }).join();
    const auto texts = provider.GetBreadcrumbs();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], StartsWith("Thread Id: "));
    EXPECT_THAT(texts[0], ::testing::EndsWith(": from worker"));
}

TEST(BreadcrumbTest, TheProviderUsesTheEngineClockOnTheMainThreadAndStartsEmpty) {
    // Starts the engine clock afresh, so three steps of 0.5 seconds end at 1.5 seconds and frame
    // 3. The reset at the end keeps that time from reaching later tests.
    Engine::Reset();
    BreadcrumbsProvider provider;
    EXPECT_THAT(provider.GetBreadcrumbs(), IsEmpty());
    Engine::StepFrames(3, 0.5f);
    provider.LogBreadcrumb("tick");
    EXPECT_THAT(provider.GetBreadcrumbs(), ElementsAre("[00:02:050](frame: 3): tick"));
    Engine::Reset();
}

// --- Report files ---

class CrashFilesTest : public CrashTest::CrashFixture {
protected:
    // Creates the folder itself, because the tests call this before a reporter exists.
    void Write(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(ReportsFolder());
        std::ofstream(ReportsFolder() / name, std::ios::binary) << content;
    }
    static std::string Report(const std::string& message) {
        CrashReportDto dto;
        dto.Message = message;
        dto.TimeStampUtc = 1700000000;
        return dto.ToJson();
    }
    // Keeps the writer in the fixture as well, so that a test can look at the path the reporter
    // gave it.
    std::unique_ptr<CrashReporter> MakeReporter(TestConfiguration config = {}) {
        writer = std::make_shared<ManagedCrashWriter>();
        return std::make_unique<CrashReporter>(config, writer);
    }
    LocalCrashDataProvider& Provider(CrashReporter& reporter) {
        // A cast to a reference throws if the reporter has another kind of provider, which fails
        // the test instead of handing on a null pointer.
        return dynamic_cast<LocalCrashDataProvider&>(reporter.Provider());
    }

    std::shared_ptr<ManagedCrashWriter> writer;
};

TEST_F(CrashFilesTest, ListingPutsTheNewerMonthFirstAndIgnoresOtherJsonFiles) {
    // The name begins with year, month, day, hour and minute: 202601101200 is 10 January, 12:00.
    // Both reports hold the same TimeStampUtc, so the content cannot decide the order.
    Write("CrashReport-202601101200aaaaaaaa-0000-0000-0000-000000000000.json", Report("january"));
    Write("CrashReport-202602011200bbbbbbbb-0000-0000-0000-000000000000.json", Report("february"));
    Write("settings.json", Report("not a report"));
    // Has the right prefix and the latest stamp, so it would come first if the extension were not
    // checked.
    Write("CrashReport-202603011200cccccccc-0000-0000-0000-000000000000.txt", Report("not json"));
    const auto reporter = MakeReporter();

    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 2);
    const auto first = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->Message, "february");
}

TEST_F(CrashFilesTest, AnEmptyReportIsSkippedAndKept) {
    Write("CrashReport-202602011200bbbbbbbb-0000-0000-0000-000000000000.json", "");
    Write("CrashReport-202601011200aaaaaaaa-0000-0000-0000-000000000000.json", Report("older"));
    const auto reporter = MakeReporter();

    const auto report = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "older");
    EXPECT_TRUE(std::filesystem::exists(ReportsFolder() / "CrashReport-202602011200bbbbbbbb-0000-0000-0000-000000000000.json"));
    // Rereads the folder: the empty file is still there, so both reports count again.
    Provider(*reporter).RefreshCrashReportFilenames();
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 2);
}

TEST_F(CrashFilesTest, AReportThatIsNotJsonIsDeletedAndTheNextOneReturned) {
    const std::string bad = "CrashReport-202602011200bbbbbbbb-0000-0000-0000-000000000000.json";
    Write(bad, "{ not json");
    Write("CrashReport-202601011200aaaaaaaa-0000-0000-0000-000000000000.json", Report("good"));
    const auto reporter = MakeReporter();

    const auto report = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "good");
    EXPECT_FALSE(std::filesystem::exists(ReportsFolder() / bad));
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 1);
}

TEST_F(CrashFilesTest, AReportWithAMemberOfTheWrongKindIsDeleted) {
    // This is valid JSON, but TimeStampUtc is unsigned, so -5 is refused and the file treated like
    // one that cannot be parsed.
    Write("CrashReport-202602011200bbbbbbbb-0000-0000-0000-000000000000.json",
          R"({"TimeStampUtc": -5, "Message": "negative time"})");
    const auto reporter = MakeReporter();
    EXPECT_FALSE(reporter->GetLastCrashReportDto().has_value());
    EXPECT_THAT(ReportFiles(ReportsFolder()), IsEmpty());
}

TEST_F(CrashFilesTest, TheLastReportIsCachedUntilCleanup) {
    const std::string name = "CrashReport-202601011200aaaaaaaa-0000-0000-0000-000000000000.json";
    Write(name, Report("cached"));
    const auto reporter = MakeReporter();
    ASSERT_TRUE(reporter->GetLastCrashReportDto().has_value());
    // Removed behind the provider's back, so the second answer can only come from memory.
    std::filesystem::remove(ReportsFolder() / name);

    const auto again = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->Message, "cached");

    reporter->Provider().Cleanup();  // the file vanished: nothing to delete, the name still goes
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 0);
    EXPECT_FALSE(reporter->GetLastCrashReportDto().has_value());
}

TEST_F(CrashFilesTest, WithNoStoredReportThereIsNoLastReportAndTheCountIsZero) {
    const auto reporter = MakeReporter();
    EXPECT_FALSE(reporter->GetLastCrashReportDto().has_value());
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 0);
}

TEST_F(CrashFilesTest, AWrittenReportHasTheNameAndLayoutOfTheFormat) {
    const auto reporter = MakeReporter();
    reporter->LogBreadcrumb("before \"the\" crash");
    // The report is written within this call, so the folder can be read right after it.
    Engine::Debug::Log(Engine::LogType::Exception, "boom");

    const auto names = ReportFiles(ReportsFolder());
    ASSERT_EQ(names.size(), 1u);
    // Twelve digits of time are followed directly by an identifier in groups of 8, 4, 4, 4 and 12
    // hexadecimal digits, with no separator between the two.
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(CrashReport-\d{12}[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.json)")))
        << names[0];
    const auto report = reporter->GetLastCrashReportDto();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Message, "boom");
    EXPECT_EQ(report->InternalMessage, "boom");
    EXPECT_EQ(report->GameVersion, "1.2.3");
    EXPECT_EQ(report->NativeStackTrace, "");
    // One breadcrumb is the test's own and the other is added by the reporter when it handles the
    // crash.
    ASSERT_EQ(report->Breadcrumbs.size(), 2u);
    // The writer embeds the quoted breadcrumb as a JSON string, so it reads back unescaped.
    EXPECT_THAT(report->Breadcrumbs[0], ::testing::EndsWith(": before \"the\" crash"));
    EXPECT_THAT(report->Breadcrumbs[1], ::testing::EndsWith(": Crashing on Engine Exception"));
    // The member order is lost once the report is parsed, so it is checked in the raw text. The
    // read is limited to 1 MiB.
    const std::string text = Runtime::ReadFileWithin((ReportsFolder() / names[0]).string(), 1u << 20);
    EXPECT_LT(text.find("\"TimeStampUtc\""), text.find("\"OsVersion\""));
    EXPECT_LT(text.find("\"CustomFields\""), text.find("\"Breadcrumbs\""));
}

// Reading a stored report for upload never moves where the writer puts the next report,
// so a later crash cannot overwrite a report still waiting to be sent.
TEST_F(CrashFilesTest, ReadingAStoredReportLeavesTheWritersPathAlone) {
    const std::string stored = "CrashReport-202601011200aaaaaaaa-0000-0000-0000-000000000000.json";
    Write(stored, Report("waiting for upload"));
    const auto reporter = MakeReporter();
    // Taken before any report is read, as the value that must hold through reading, disabling and
    // enabling.
    const std::string writerPath = Provider(*reporter).CurrentCrashReportPath();

    ASSERT_TRUE(reporter->GetLastCrashReportDto().has_value());
    EXPECT_EQ(Provider(*reporter).CurrentCrashReportPath(), writerPath);
    EXPECT_EQ(Provider(*reporter).ReadingCrashReportPath(), (ReportsFolder() / stored).string());

    // A pause and resume hands the writer its own path again, not the one being read.
    reporter->Disable();
    reporter->Enable();
    EXPECT_EQ(writer->BasePath(), writerPath);

    Engine::Debug::Log(Engine::LogType::Exception, "later crash");
    const auto kept = CrashReportDto::FromJson(Runtime::ReadFileWithin((ReportsFolder() / stored).string(), 1u << 20), stored);
    EXPECT_EQ(kept.Message, "waiting for upload");
    // The stored report and the new one lie side by side; a count of one would mean that the later
    // crash had replaced the first.
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 2u);
}

TEST_F(CrashFilesTest, TheManagedWriterOfTheProviderWritesAtTheCurrentPath) {
    const auto reporter = MakeReporter();
    auto& provider = Provider(*reporter);
    reporter->LogBreadcrumb("crumb");
    // Called directly instead of through a logged exception, so the test's own breadcrumb is the
    // only one in the report.
    provider.SaveCrashReport("managed", "trace", "Linux 6");
    const auto report =
        CrashReportDto::FromJson(Runtime::ReadFileWithin(provider.CurrentCrashReportPath(), 1u << 20), "managed report");
    EXPECT_EQ(report.Message, "managed");
    EXPECT_EQ(report.InternalStackTrace, "trace");
    EXPECT_EQ(report.OsVersion, "Linux 6");
    EXPECT_EQ(report.Breadcrumbs.size(), 1u);
}

TEST(CrashReportDtoTest, AReportRoundTripsThroughItsJson) {
    CrashReportDto dto;
    // The largest 64-bit unsigned value, which would not survive a detour through a signed integer
    // or a double.
    dto.TimeStampUtc = 18446744073709551615ull;
    dto.Message = "line\n\"quoted\"";
    dto.CustomFields = {{"k", "v"}};
    dto.Breadcrumbs = {"a", "b"};
    EXPECT_EQ(CrashReportDto::FromJson(dto.ToJson(), "test"), dto);
}

TEST(CrashReportDtoTest, DeepNestingIsRefused) {
    // Counting the outer object, CustomFields and the five arrays, this is seven levels deep,
    // whereas the report written by the round-trip test needs only two.
    EXPECT_THROW(CrashReportDto::FromJson(R"({"CustomFields":{"a":[[[[[1]]]]]}})", "deep"), std::exception);
}

}  // namespace
