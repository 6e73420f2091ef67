// Assert routing: the first use clears the native handler, SetHandler installs the
// binding's entry, and the registry's log handler writes failed assertions only.
#include <gtest/gtest.h>

#include <thread>

#include <TestSupport/RuvoStandins.hpp>

#include "Vesk/RUVO/Assert/API/Assert.hpp"
#include "Vesk/RUVO/Assert/API/AssertLogHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp"
#include "ruvo_assert.h"

namespace {

using Vesk::RUVO::Assert::API::Assert;
using Vesk::RUVO::Assert::API::AssertLogHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;

// The binding's first-use state and the handler registry are static and outlive a test, so the
// fixture resets them around each one.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override {
        control_.Get<void (*)()>("ruvo_assert_standin_reset")();
        // Makes the next SetHandler count as a first use again, which the call count in the first
        // test depends on.
        Assert::ResetForTests();
    }
    void TearDown() override {
        // The handler stays null if a test never installed one, and may already be disposed by the
        // test, so a second Dispose has to be harmless.
        if (handler_) {
            handler_->Dispose();
        }
        NativeAllocationsManager::ClearAll();
        // The exit hook captures a local of its test by reference and must not outlive it.
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    }
    // Enters through the library's own function, as native code would. A condition of 0 is a
    // failed assertion.
    void Report(const char* file, const std::int32_t line, const std::uint64_t condition, const char* expression) {
        control_.Get<decltype(&ruvo_assert)>("ruvo_assert")(file, line, condition, expression);
    }

    TestSupport::SafeLogCapture log_;
    TestSupport::StandinLibrary control_{"libruvo-assert"};
    std::shared_ptr<NativeAllocationsHandler> handler_;
};

TEST_F(AssertTest, TheFirstUseClearsTheNativeHandlerBeforeInstallingItsOwn) {
    const auto calls = control_.Get<int32_t (*)()>("ruvo_assert_standin_set_handler_calls");
    Assert::SetHandler(AssertLogHandler(), handler_);
    EXPECT_EQ(calls(), 2);  // the clearing call, then the handler
    // The count alone would also fit a handler that was cleared again, so this checks what was
    // left installed.
    EXPECT_EQ(control_.Get<int32_t (*)()>("ruvo_assert_standin_handler_installed")(), 1);
}

TEST_F(AssertTest, AFailedAssertionIsLoggedAndAPassingOneIsNot) {
    Assert::SetHandler(AssertLogHandler(), handler_);
    Report("board.cpp", 12, 0, "count > 0");
    Report("board.cpp", 13, 1, "count < 9");
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{"Assertion failed in board.cpp:12 \"count > 0\""});
}

TEST_F(AssertTest, AReportFromANativeThreadRunsTheHandlerThere) {
    std::thread::id seen;
    Assert::SetHandler(
        [&](const std::optional<std::string>&, std::int32_t, std::uint64_t, const std::optional<std::string>&) {
            seen = std::this_thread::get_id();
        },
        handler_);
    control_.Get<decltype(&ruvo_assert_standin_report_on_worker)>("ruvo_assert_standin_report_on_worker")(
        "f", 1, 0, "e");
    // A default id would mean the handler never ran. The variable is read without a lock, which
    // relies on the report being finished when the call above returns.
    EXPECT_NE(seen, std::thread::id());
    EXPECT_NE(seen, std::this_thread::get_id());
}

TEST_F(AssertTest, AfterTheHandlerIsDisposedAReportIsLoggedAndDropped) {
    int calls = 0;
    Assert::SetHandler([&](const auto&, std::int32_t, std::uint64_t, const auto&) { ++calls; }, handler_);
    const std::int32_t id = handler_->Id();
    handler_->Dispose();
    // The native side still has the binding's entry installed, so the report arrives with an id
    // that no longer finds a handler.
    Report("f", 1, 0, "e");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log_.Contains("No handler with request Id " + std::to_string(id) + " was found."));
}

TEST_F(AssertTest, AThrowingHandlerReachesTheExitHookWithTheEntryName) {
    std::string info;
    // The handler is called from C code, so its exception is passed to this hook together with the
    // entry's name instead of reaching Report.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& debugInfo) { info = debugInfo; });
    Assert::SetHandler([](const auto&, std::int32_t, std::uint64_t, const auto&) { throw std::runtime_error("x"); },
                       handler_);
    Report("f", 1, 0, "e");
    EXPECT_EQ(info, "Assert.RuvoAssertHandlerCallback");
}

}  // namespace
