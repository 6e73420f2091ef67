/*
 * Checks how stored crash reports are uploaded: what is handed to the SDK module, in which order,
 * how many per batch, and what happens to the files afterwards. Tests write report files directly
 * with Store, make a reporter with a recording sender attached, and call SendCrashes. The sender
 * answers inside the call, so a whole batch is over when SendCrashes returns and no frames have to
 * be run. A sent report loses its file and a failed one keeps it, so the folder is checked along
 * with the journal.
 */
#include <gmock/gmock.h>

#include <Engine/Application.hpp>

#include <fstream>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/CrashReporter.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::RecordingSender;
using CrashTest::ReportFiles;
using CrashTest::TestConfiguration;
using ::testing::ElementsAre;

class CrashUploadTest : public CrashTest::CrashFixture {
protected:
    // Writes a report file as if an earlier run had left it. The index goes into the name twice,
    // as 10 + index before the letters and as the last digit: index 1 gives 11 and 1. For 0 to 9
    // the names have equal length and sort by index, which the newest-first test relies on.
    void Store(const int index, CrashReportDto dto) {
        std::filesystem::create_directories(ReportsFolder());
        const std::string name = "CrashReport-2026010112" + std::to_string(10 + index) + "aaaaaaaa-0000-0000-0000-00000000000" +
                                 std::to_string(index) + ".json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a reporter reads it.
        std::ofstream(ReportsFolder() / name, std::ios::binary) << dto.ToJson();
    }
    void StoreReports(const int count) {
        for (int i = 0; i < count; ++i) {
            CrashReportDto dto;
            dto.Message = "report " + std::to_string(i);
            Store(i, dto);
        }
    }
    std::unique_ptr<CrashReporter> MakeReporter() {
        auto reporter = std::make_unique<CrashReporter>(TestConfiguration{}, std::make_shared<ManagedCrashWriter>());
        // A fresh sender for each reporter; the member lets a test script its answers, read its
        // journal or attach it again.
        sender = std::make_shared<RecordingSender>();
        reporter->SetRuvoCrashReporter(sender);
        return reporter;
    }

    std::shared_ptr<RecordingSender> sender;
    std::vector<bool> outcomes;
    // The callback appends to outcomes, so a test sees how often it was called as well as with
    // what.
    std::function<void(bool)> Record() {
        return [this](const bool result) { outcomes.push_back(result); };
    }
};

TEST_F(CrashUploadTest, OneReportIsHandedToTheModuleInTheExactOrder) {
    CrashReportDto dto;
    dto.TimeStampUtc = 1767225600;
    dto.GameVersion = "1.2.3";
    dto.OsVersion = "Linux 6.1";
    // With an empty message the description is the internal message alone, with no bar in front of
    // it.
    dto.Message = "";
    dto.InternalMessage = "NullReference";
    dto.InternalStackTrace = "at Board.Add";
    dto.LoadAddress = "0x7f00";
    dto.EngineFrameworkLoadAddress = "0x7e00";
    dto.Breadcrumbs = {"stored crumb"};
    Store(1, dto);
    const auto reporter = MakeReporter();

    reporter->SendCrashes(Record(), 5);

    const std::string appFolder = [] {
        // Works out the expected name as the reporter should: the folder above the data path,
        // without its extension. If there is no dot, rfind gives npos and substr keeps the whole
        // name.
        std::string name = std::filesystem::path(Engine::Application::dataPath()).parent_path().filename().string();
        return name.substr(0, name.rfind('.'));
    }();
    // ElementsAre also fixes the order, with Send last. The stack trace gains a line break at its
    // end, and the load address is put on a line before the internal message.
    EXPECT_THAT(sender->calls, ElementsAre("Init 1767225600", "Version Tiles=1.2.3", "Version buildId=777",
                                           "Info 0=1.2.3", "Info 1=Linux 6.1", "Info 2=at Board.Add\n",
                                           "Info 3=loadAddress: 0x7f00\nNullReference",
                                           "LoadAddress " + appFolder + ":0x7f00", "LoadAddress EngineFramework:0x7e00",
                                           "Send"));
    EXPECT_THAT(sender->logLines, ElementsAre("stored crumb"));
    EXPECT_THAT(outcomes, ElementsAre(true));
    EXPECT_TRUE(ReportFiles(ReportsFolder()).empty());
}

TEST_F(CrashUploadTest, AMessageAndAnInternalMessageAreJoinedWithABar) {
    CrashReportDto dto;
    dto.Message = "boom";
    dto.InternalMessage = "boom inside";
    Store(1, dto);
    const auto reporter = MakeReporter();
    reporter->SendCrashes(Record(), 1);
    EXPECT_THAT(sender->calls, ::testing::Contains("Info 3=boom | boom inside"));
    // No load address was stored, so neither the calls nor the line in front of the message
    // appear.
    EXPECT_THAT(sender->calls, ::testing::Not(::testing::Contains(::testing::StartsWith("LoadAddress"))));
}

TEST_F(CrashUploadTest, TheLast2048OfTheStoredAndCurrentBreadcrumbsAreSent) {
    CrashReportDto dto;
    for (int i = 1; i <= 2000; ++i) {
        dto.Breadcrumbs.push_back("line " + std::to_string(i));
    }
    Store(1, dto);
    const auto reporter = MakeReporter();
    // These 100 are added to the live session, after the 2000 stored with the report, which makes
    // 2100 in all.
    for (int i = 2001; i <= 2100; ++i) {
        reporter->LogBreadcrumb("line " + std::to_string(i));
    }

    reporter->SendCrashes(Record(), 1);

    ASSERT_EQ(sender->logLines.size(), 2048u);
    EXPECT_EQ(sender->logLines.front(), "line 53");
    EXPECT_THAT(sender->logLines.back(), ::testing::EndsWith(": line 2100"));
}

// One upload run: reports on disk, batch size asked for, and the sends and files expected. In each
// case sent and left add up to stored.
struct BatchCase {
    const char* name;
    int stored;
    int batch;
    int sent;
    int left;
};

class CrashBatchTest : public CrashUploadTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(CrashBatchTest, ABatchSendsUpToItsSizeThenReportsTrue) {
    StoreReports(GetParam().stored);
    const auto reporter = MakeReporter();

    reporter->SendCrashes(Record(), GetParam().batch);

    EXPECT_EQ(sender->sends, GetParam().sent);
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), GetParam().left);
    EXPECT_EQ(static_cast<int>(ReportFiles(ReportsFolder()).size()), GetParam().left);
    // The callback comes once per batch and not per report, and an empty folder still counts as
    // success.
    EXPECT_THAT(outcomes, ElementsAre(true));
}

INSTANTIATE_TEST_SUITE_P(Batches, CrashBatchTest,
                         ::testing::Values(BatchCase{"FiveWithTwoStored", 2, 5, 2, 0},
                                           BatchCase{"OneWithThreeStored", 3, 1, 1, 2},
                                           // Batch 0 still sends the first stored report.
                                           BatchCase{"ZeroStillSendsOne", 3, 0, 1, 2},
                                           BatchCase{"NothingStored", 0, 5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrashUploadTest, BatchZeroEndsWithMinusOneLeft) {
    StoreReports(1);
    const auto reporter = MakeReporter();
    reporter->SendCrashes(Record(), 0);
    // The count starts at the batch size and goes down after the send, so one report in a batch of
    // 0 leaves 0 - 1 = -1.
    EXPECT_EQ(reporter->RemainingToSend(), -1);
}

TEST_F(CrashUploadTest, NewestNameIsSentFirst) {
    StoreReports(3);
    const auto reporter = MakeReporter();
    reporter->SendCrashes(Record(), 3);
    std::vector<std::string> others;
    for (const auto& call : sender->calls) {
        if (call.starts_with("Info 3=")) {
            others.push_back(call);
        }
    }
    // The higher index has the later name and goes first. The bar stays at the end because these
    // reports have a message but no internal message.
    EXPECT_THAT(others, ElementsAre("Info 3=report 2 | ", "Info 3=report 1 | ", "Info 3=report 0 | "));
}

TEST_F(CrashUploadTest, AFailedSendKeepsTheReportForTheNextAttempt) {
    StoreReports(2);
    const auto reporter = MakeReporter();
    // One scripted failure; once it is used up the sender answers true again.
    sender->results = {false};

    reporter->SendCrashes(Record(), 5);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 2u);

    reporter->SendCrashes(Record(), 5);
    EXPECT_THAT(outcomes, ElementsAre(false, true));
    EXPECT_TRUE(ReportFiles(ReportsFolder()).empty());
    // The first attempt stopped at its failure after one send, and the second sent both files: 1 +
    // 2 = 3.
    EXPECT_EQ(sender->sends, 3);
}

TEST_F(CrashUploadTest, WithoutAnSdkModuleTheCallbackHearsFalseAtOnce) {
    StoreReports(1);
    const auto reporter = MakeReporter();
    reporter->SetRuvoCrashReporter(nullptr);
    reporter->SendCrashes(Record(), 5);
    EXPECT_THAT(outcomes, ElementsAre(false));

    // The task form must also finish at once with false, since a caller waiting on it would
    // otherwise never go on.
    auto task = reporter->SendCrashesAsync(5);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());

    reporter->SetRuvoCrashReporter(sender);
    // A module that is attached but has no native instance is treated like none: false at once, no
    // send, and the report stays on disk.
    sender->available = false;
    reporter->SendCrashes(Record(), 5);
    EXPECT_THAT(outcomes, ElementsAre(false, false));
    EXPECT_EQ(sender->sends, 0);
    EXPECT_EQ(ReportFiles(ReportsFolder()).size(), 1u);
}

TEST_F(CrashUploadTest, SendCrashesAsyncCompletesWithTheBatchResult) {
    StoreReports(1);
    const auto reporter = MakeReporter();
    auto task = reporter->SendCrashesAsync(1);
    // Complete on return because the sender answers within the call; the task's result is the one
    // the callback form would get.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
}

}  // namespace
