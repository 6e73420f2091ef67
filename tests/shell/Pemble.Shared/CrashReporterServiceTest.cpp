/*
 * Checks that the crash reporter passes its calls on to an analytics client, and that the static
 * debug tools pass message text on to a breadcrumb sink. Three clients stand behind the reporter
 * tests: a strict mock that sets out the exact calls, a mock service with no client at all, and a
 * null client that can neither upload nor send. The sink of the debug tools is global state, so it
 * is set per test and cleared in teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/RUVO/CrashReporter/CrashReporterService.hpp"
#include "Pemble/Shared/RUVO/CrashReporter/DebugTools.hpp"
#include "Pemble/Shared/RUVO/CrashReporter/MockCrashReporterService.hpp"
#include "Vesk/CrashAnalytics/NullCrashAnalyticsClient.hpp"

using namespace Vesk::Pemble::Shared;
using Vesk::CrashAnalytics::CrashCriteria;
using ::testing::_;
using ::testing::Return;

namespace {

class MockClient : public Vesk::CrashAnalytics::ICrashAnalyticsClient {
public:
    MOCK_METHOD(void, LogBreadcrumb, (const std::string&), (override));
    MOCK_METHOD(std::int32_t, UnsyncedCrashReportsCount, (), (const, override));
    MOCK_METHOD(void, SendMessage, (const std::string&), (override));
    MOCK_METHOD(void, SetMirrorCrashReportAttribute, (const std::string&, const std::string&), (override));
    MOCK_METHOD(void, Sync, (std::function<void(bool)>, std::int32_t), (override));
    MOCK_METHOD(CrashCriteria, GetCrashCriteria, (), (const, override));
    MOCK_METHOD(void, SetCrashCriteria, (CrashCriteria), (override));
};

TEST(CrashReporterServiceTest, ForwardsEveryOperationToTheClient) {
    // A strict mock fails the test on any call without an expectation, so an extra call is caught
    // as well as a missing one. The expectations below each allow one call but do not fix an order
    // between different methods.
    auto client = std::make_shared<::testing::StrictMock<MockClient>>();
    CrashReporterService service(client);

    EXPECT_CALL(*client, LogBreadcrumb("entered meta"));
    EXPECT_CALL(*client, LogBreadcrumb("level 3"));
    EXPECT_CALL(*client, UnsyncedCrashReportsCount()).WillOnce(Return(12));
    EXPECT_CALL(*client, SendMessage("hello"));
    EXPECT_CALL(*client, SetMirrorCrashReportAttribute("coreUserId", "4242"));
    // The two criteria are joined as flags and must reach the client as one combined value.
    EXPECT_CALL(*client, SetCrashCriteria(CrashCriteria::ERRORS | CrashCriteria::EXCEPTIONS));

    service.LogBreadcrumb("entered meta");
    service.LogBreadcrumb("level 3");
    EXPECT_EQ(service.GetUnsyncedCrashReportsCounts(), 12);
    service.SendMessage("hello");
    service.SetMirrorCrashReportAttribute("coreUserId", "4242");
    service.SetCrashCriteria(CrashCriteria::ERRORS | CrashCriteria::EXCEPTIONS);
}

// Five per synchronisation, whatever the number of stored reports.
TEST(CrashReporterServiceTest, SyncUploadsInBatchesOfFive) {
    auto client = std::make_shared<::testing::StrictMock<MockClient>>();
    CrashReporterService service(client);
    // The batch size of 5 is matched exactly, while the callback is accepted as it is. The action
    // calls it at once, so the result can be checked straight after Sync without waiting.
    EXPECT_CALL(*client, Sync(_, 5)).WillOnce([](std::function<void(bool)> done, std::int32_t) { done(true); });

    std::vector<bool> results;
    service.Sync([&results](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST(CrashReporterServiceTest, MockSyncSucceedsBeforeReturning) {
    MockCrashReporterService mock;
    std::vector<bool> results;
    mock.Sync([&results](bool ok) { results.push_back(ok); });
    // The result is already there when the call returns, so code written against the mock sees its
    // callback run inside Sync.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(mock.GetUnsyncedCrashReportsCounts(), 0);
}

TEST(CrashReporterServiceTest, ClientWithoutUploaderOrMirrorFailsSyncAndWarnsOnMessages) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    std::vector<std::string> warnings;
    // The handler is kept in a variable because the same value must be given to Add and later to
    // Remove. It refers to the local list of warnings.
    const Engine::Debug::MessageHandler capture = [&warnings](const std::string& condition, const std::string&,
                                                              Engine::LogType type) {
        // Other log types are ignored, so the check below is about warnings alone.
        if (type == Engine::LogType::Warning) {
            warnings.push_back(condition);
        }
    };
    Engine::Debug::logMessageReceived.Add(capture);
    CrashReporterService service(std::make_shared<Vesk::CrashAnalytics::NullCrashAnalyticsClient>());

    std::vector<bool> results;
    service.Sync([&results](bool ok) { results.push_back(ok); });
    service.SendMessage("hello");

    // Removal comes before the checks and the end of the scope, since the handler would otherwise
    // point to a list that no longer exists.
    Engine::Debug::logMessageReceived.Remove(capture);
    // Sync still answers through the callback, with false, so a caller waiting for it is not left
    // hanging.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(warnings, std::vector<std::string>{"Unable to send message, currently only supported through Mirror."});
    Engine::Reset();
}

class RecordingBreadcrumbs final : public ILogBreadcrumb {
public:
    void LogBreadcrumb(const std::string& message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

class DebugToolsTest : public ::testing::Test {
protected:
    // Without this, a sink set by one test would go on receiving breadcrumbs from the next.
    void TearDown() override { DebugTools::Reset(); }
};

TEST_F(DebugToolsTest, WithoutASinkBreadcrumbsGoNowhere) {
    // There is nothing to compare: the test passes when both calls return normally with no sink
    // set.
    DebugTools::LogBreadcrumb("nothing listens");
    DebugTools::LogWithBreadcrumb(42);
}

TEST_F(DebugToolsTest, BreadcrumbOperationsPassTheMessageTextToTheSink) {
    auto sink = std::make_shared<RecordingBreadcrumbs>();
    DebugTools::SetBreadcrumbLog(sink);

    DebugTools::LogBreadcrumb("a");
    // Values that are not strings are turned into text first, so 42 arrives as "42" and 2.5 as
    // "2.5".
    DebugTools::LogWithBreadcrumb(42);
    DebugTools::WarningWithBreadcrumb(std::string("w"));
    DebugTools::ErrorWithBreadcrumb(2.5);
    // The sink object lives on through the local pointer, so the list can still show that the
    // message after the reset did not arrive.
    DebugTools::Reset();
    DebugTools::LogBreadcrumb("after reset");

    EXPECT_EQ(sink->messages, (std::vector<std::string>{"a", "42", "w", "2.5"}));
}

// Call sites compile only in builds with the switch; this one defines none.
TEST_F(DebugToolsTest, CallSitesVanishWithoutTheirSwitch) {
    auto sink = std::make_shared<RecordingBreadcrumbs>();
    DebugTools::SetBreadcrumbLog(sink);
    int evaluated = 0;
    // The argument has a side effect on purpose: the counter shows whether the macro evaluates its
    // argument at all. Work done inside such an argument is lost in builds without the switch.
    DEBUGTOOLS_LOG_BREADCRUMB(std::to_string(++evaluated));
    DEBUGTOOLS_LOG_ERROR(std::to_string(++evaluated));
#if defined(BREADCRUMB_ENABLED) || defined(DEVELOPMENT_BUILD)
    // With a switch on, each of the two arguments is evaluated exactly once.
    EXPECT_EQ(evaluated, 2);
#else
    EXPECT_EQ(evaluated, 0);
    EXPECT_TRUE(sink->messages.empty());
#endif
}

}  // namespace
