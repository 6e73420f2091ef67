/*
 * Exercises the crash console page against a real CrashReporter and a running engine. The fixture
 * puts the event loop and the page on one game object, gives both the same reporter and records
 * log messages, so a test can call a page method and then look at the reporter, the log or the
 * page. Some effects are there when the call returns, such as a written report; others, such as
 * quitting or the page joining the console, need an engine frame, which Step supplies.
 */
#include <gmock/gmock.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/GameObject.hpp>
#include <Vesk/VeskConsole/Console/Attributes/CMDButton.hpp>
#include <Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp>
#include <Vesk/VeskConsole/Console/CMD.hpp>
#include <Vesk/VeskConsole/Console/CommandsManager.hpp>

#include "CrashTestSupport.hpp"
#include "Vesk/CrashAnalytics/EventLoop/CrashReporterEventLoop.hpp"
#include "Vesk/CrashAnalytics/Initializer/CrashReporterConsole.hpp"
#include "Vesk/CrashAnalytics/ManagedCrashWriter.hpp"

namespace {

using namespace Vesk::CrashAnalytics;
using CrashTest::RecordingSender;
using CrashTest::TestConfiguration;
using ::testing::ElementsAre;

// Shares one reporter between the test, the event loop and the page. The page pointer is borrowed
// from the game object, so a test that destroys the object must also clear the pointer.
class CrashConsoleTest : public CrashTest::CrashFixture {
protected:
    void SetUp() override {
        CrashFixture::SetUp();
        reporter = std::make_shared<CrashReporter>(TestConfiguration{}, std::make_shared<ManagedCrashWriter>());
        Engine::GameObject& object = Engine::GameObject::Create("# CrashReporter: Event Loop");
        object.AddComponent<EventLoop::CrashReporterEventLoop>().crashReporter = reporter;
        page = &object.AddComponent<CrashReporterConsole>();
        page->SetCrashReporter(reporter);
        // Kept as a member because the same handler object is needed again to unsubscribe in
        // TearDown.
        logHandler_ = Engine::Debug::MessageHandler([this](const std::string& message, const std::string&, Engine::LogType) {
            logs.push_back(message);
        });
        Engine::Debug::logMessageReceived += logHandler_;
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before anything else is taken down.
        // The borrowed page pointer is cleared before the engine is reset, and the base fixture is
        // torn down last, mirroring SetUp.
        Engine::Debug::logMessageReceived -= logHandler_;
        page = nullptr;
        Vesk::VeskConsole::CMD::ResetForTests();
        Engine::Reset();
        reporter.reset();
        CrashFixture::TearDown();
    }
    static void Step(const int frames) { Engine::StepFrames(frames, 1.0f / 60.0f); }

    std::shared_ptr<CrashReporter> reporter;
    CrashReporterConsole* page = nullptr;
    std::vector<std::string> logs;

private:
    Engine::Debug::MessageHandler logHandler_;
};

TEST_F(CrashConsoleTest, TogglesSetAndClearTheirFlagsLeavingTheOthers) {
    EXPECT_TRUE(page->CrashOnExceptions());
    EXPECT_FALSE(page->CrashOnErrors());
    page->SetCrashOnErrors(true);
    EXPECT_EQ(reporter->GetCrashCriteria(), CrashCriteria::EXCEPTIONS | CrashCriteria::ERRORS);
    page->SetCrashOnWarnings(true);
    // Clearing EXCEPTIONS must leave the two flags set before it, so the result is ERRORS and
    // WARNINGS rather than an empty set.
    page->SetCrashOnExceptions(false);
    EXPECT_EQ(reporter->GetCrashCriteria(), CrashCriteria::ERRORS | CrashCriteria::WARNINGS);
    page->SetZombieReporting(true);
    EXPECT_TRUE(reporter->ZombieReportingEnabled());
    EXPECT_TRUE(page->ZombieReporting());
}

TEST_F(CrashConsoleTest, CrashOnErrorsThenLogErrorWritesAReportAndQuitsAtTheNextFrame) {
    page->SetCrashOnErrors(true);
    page->LogError();
    // The report is already stored when LogError returns, while quitting waits for the next frame.
    // Checking both before Step pins that order.
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 1);
    EXPECT_FALSE(Engine::Application::isQuitting());
    Step(1);
    EXPECT_TRUE(Engine::Application::isQuitting());
    EXPECT_EQ(Engine::Application::exitCode(), 1);
    // The count refresh ran at the end of that frame.
    EXPECT_EQ(page->unsyncedCount, 1);
}

TEST_F(CrashConsoleTest, SendCrashReportWithNothingStoredSaysSoAndSucceeds) {
    // With a sender in place and nothing to send, the result is True; the test without a sender
    // further down gets False.
    reporter->SetRuvoCrashReporter(std::make_shared<RecordingSender>());
    page->SendCrashReport();
    EXPECT_THAT(logs, ElementsAre("There are no crash reports to send!", "Synchronized with result: True"));
}

TEST_F(CrashConsoleTest, SendCrashReportAsyncPrintsTheReportAndTheResult) {
    // Stores the report to be sent. The log is cleared afterwards so that the checks see only what
    // the sending prints.
    page->ForceHandleExceptionLog();
    reporter->SetRuvoCrashReporter(std::make_shared<RecordingSender>());
    logs.clear();
    page->SendCrashReportAsync();
    // One frame is enough for the asynchronous send to finish and print its result.
    Step(1);
    ASSERT_FALSE(logs.empty());
    EXPECT_THAT(logs.front(), ::testing::StartsWith("Timestamp: "));
    EXPECT_THAT(logs, ::testing::Contains("Message: Test log string\n"));
    EXPECT_THAT(logs, ::testing::Contains("InternalStackTrace: Test stack trace\n"));
    EXPECT_THAT(logs, ::testing::Contains("Breadcrumbs:\n"));
    EXPECT_EQ(logs.back(), "Synchronized with result: True");
    // A report that was sent no longer counts as unsynced.
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 0);
}

TEST_F(CrashConsoleTest, WithoutTheSdkModuleTheSendReportsFalse) {
    page->SendCrashReport();
    EXPECT_EQ(logs.back(), "Synchronized with result: False");
}

TEST_F(CrashConsoleTest, AllocateMemoryKeepsAFilledArrayAndZeroAddsAnEmptyOne) {
    page->AllocateMemory(0);
    page->AllocateMemory(1);
    ASSERT_EQ(page->MemoryAllocations().size(), 2u);
    EXPECT_TRUE(page->MemoryAllocations()[0].empty());
    const auto& block = page->MemoryAllocations()[1];
    // The argument is in units of 1,048,576 bytes, that is 1024 * 1024. The bytes checked below
    // fit the index modulo 256: 255 gives 255, 256 wraps to 0, and 1,048,575 gives 255 again.
    ASSERT_EQ(block.size(), 1'048'576u);
    EXPECT_EQ(block[255], 255);
    EXPECT_EQ(block[256], 0);
    EXPECT_EQ(block[1'048'575], 255);
}

TEST_F(CrashConsoleTest, LogBreadcrumbCountsAndLogs) {
    page->LogBreadcrumb();
    page->LogBreadcrumb();
    EXPECT_EQ(page->breadcrumbCount, 2);
    // ElementsAre also proves that recording a breadcrumb adds no log line beyond the page's own.
    EXPECT_THAT(logs, ElementsAre("Logging breadcrumb in the example, count: 1", "Logging breadcrumb in the example, count: 2"));
    EXPECT_EQ(reporter->Breadcrumbs().size(), 2u);
}

TEST_F(CrashConsoleTest, ASoftCrashInAThreadIsReportedFromThatThread) {
    page->ForceSoftCrashInThread();
    // Read without a join or a frame step, so the thread's breadcrumb and report must be complete
    // when the page method returns.
    const auto crumbs = reporter->Breadcrumbs();
    ASSERT_GE(crumbs.size(), 2u);
    EXPECT_THAT(crumbs[0], ::testing::StartsWith("Thread Id: "));
    EXPECT_THAT(crumbs[0], ::testing::EndsWith("Soft crashing in thread."));
    EXPECT_EQ(reporter->UnsyncedCrashReportsCount(), 1);
    EXPECT_TRUE(reporter->HasCrashed());
}

TEST_F(CrashConsoleTest, TheLowMemoryEventLeavesABreadcrumb) {
    Step(1);  // Start subscribes
    Engine::Application::NotifyLowMemory();
    // A single matcher in ElementsAre means exactly one breadcrumb, so the event is handled once.
    EXPECT_THAT(reporter->Breadcrumbs(), ElementsAre(::testing::EndsWith("Received memory warning!")));
}

TEST_F(CrashConsoleTest, ThePageJoinsTheConsoleWhenItStartsAndLeavesWhenDestroyed) {
    Step(1);
    const auto* commands = Vesk::VeskConsole::CMD::Instance().Commands();
    ASSERT_NE(commands, nullptr);
    const auto command = commands->FindCommand("LogBreadcrumb");
    ASSERT_NE(command, nullptr);
    // Running the command through the console changes the counter of this very page, which shows
    // that the command is bound to the instance and not just to its type.
    Vesk::VeskConsole::CMD::Instance().ExecuteCMDCommand(*command, false);
    EXPECT_EQ(page->breadcrumbCount, 1);

    // The object goes away during the following step, so the pointer is cleared first. The console
    // outlives the page, which is why commands can still be searched afterwards.
    Engine::Object::Destroy(&page->gameObject());
    page = nullptr;
    Step(1);
    EXPECT_EQ(commands->FindCommand("LogBreadcrumb"), nullptr);
}

TEST_F(CrashConsoleTest, ThePageDeclaresItsWidgetsAndButtonsForTheConsole) {
    const auto& type = Vesk::VeskConsole::ConsoleTypes::Of<CrashReporterConsole>();
    int buttons = 0;
    std::vector<std::string> texts;
    for (const auto& method : type.DeclaredMethods()) {
        for (const auto& attribute : method->attributes) {
            // The cast picks the button attributes, including types derived from CMDButtonAlias,
            // and passes over other kinds. A button without a text counts too, with an empty
            // string.
            if (const auto* button = dynamic_cast<const Vesk::VeskConsole::CMDButtonAlias*>(attribute.get())) {
                ++buttons;
                texts.push_back(button->text.value_or(""));
            }
        }
    }
    // These totals follow the page's declarations, so adding or removing a button, property or
    // field there means changing them here.
    EXPECT_EQ(buttons, 17);
    EXPECT_THAT(texts, ::testing::Contains("Allocate Memory"));
    EXPECT_THAT(texts, ::testing::Contains("Generate RUVO callback exception"));
    EXPECT_EQ(type.DeclaredProperties().size(), 4u);
    EXPECT_EQ(type.DeclaredFields().size(), 3u);
}

}  // namespace
