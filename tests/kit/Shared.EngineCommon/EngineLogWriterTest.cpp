/*
 * Checks how log calls become engine messages, and how a funnel event computes its ordinal. The
 * fixture listens to the engine's message event and stores each line, so the writer is judged by
 * what the engine received. Level settings given to the writer decide which calls get that far.
 */
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Shared/EngineCommon/Implementations/EngineLogWriter.hpp"
#include "Vesk/Shared/EngineCommon/Services/FunnelEvent.hpp"

using namespace Vesk::Shared::Common::Logging;
using Vesk::Shared::EngineCommon::Implementations::EngineLogWriter;

namespace {

struct EngineLine {
    std::string text;
    Engine::LogType type;
};

class EngineLogWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceivedThreaded.Add(handler_);
    }
    void TearDown() override {
        // The event is static and the handler captures the fixture, so it must be removed before
        // the fixture is destroyed.
        Engine::Debug::logMessageReceivedThreaded.Remove(handler_);
        Engine::Reset();
    }

    std::vector<EngineLine> lines_;
    Engine::Debug::MessageHandler handler_ = [this](const std::string& text, const std::string&, Engine::LogType type) {
        lines_.push_back({text, type});
    };
};

}  // namespace

TEST_F(EngineLogWriterTest, LevelsGoToTheirChannelsAndCriticalToTheOrdinaryOne) {
    EngineLogWriter writer(std::make_shared<LoggingLevelsSettings>());
    writer.Log("Net", LoggingLevel::Warning, "slow");
    writer.Log("Net", LoggingLevel::Error, "lost");
    writer.Log("Net", LoggingLevel::Critical, "down");
    writer.Log(Tag::Default(), LoggingLevel::Information, "up");
    ASSERT_EQ(lines_.size(), 4u);
    // A named tag becomes a bracketed prefix and a newline is added; the default tag leaves the
    // prefix out.
    EXPECT_EQ(lines_[0].text, "[Net] slow\n");
    EXPECT_EQ(lines_[0].type, Engine::LogType::Warning);
    EXPECT_EQ(lines_[1].type, Engine::LogType::Error);
    EXPECT_EQ(lines_[2].type, Engine::LogType::Log);
    EXPECT_EQ(lines_[3].text, "up\n");
}

TEST_F(EngineLogWriterTest, AnExceptionAloneGivesItsFullText) {
    EngineLogWriter writer(std::make_shared<LoggingLevelsSettings>());
    writer.Log(Tag::Default(), LoggingLevel::Error, "",
               std::make_exception_ptr(Runtime::InvalidOperationException("boom")));
    ASSERT_EQ(lines_.size(), 1u);
    // With an empty message the line is just the exception's type and text, without the newline
    // that messages get.
    EXPECT_EQ(lines_[0].text, "Runtime.InvalidOperationException: boom");
}

TEST_F(EngineLogWriterTest, NoneThatPassesTheFilterIsOutOfRange) {
    EngineLogWriter writer(std::make_shared<LoggingLevelsSettings>());
    try {
        // The default settings let None through, but it has no matching engine channel, so the
        // level itself is rejected.
        writer.Log("Net", LoggingLevel::None, "x");
        FAIL() << "expected ArgumentOutOfRangeException";
    } catch (const Runtime::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "level");
    }
    auto strict = std::make_shared<LoggingLevelsSettings>(LoggingLevel::Error);
    EngineLogWriter filtered(strict);
    filtered.Log("Net", LoggingLevel::Warning, "dropped");
    // Also shows that the rejected None call above wrote nothing.
    EXPECT_TRUE(lines_.empty());
}

TEST(FunnelEventTest, TheOrdinalWrapsIn32Bits) {
    using Vesk::Shared::EngineCommon::Services::FunnelEvent;
    // The parts are weighted by a million, a thousand and one: 12,000,000 + 3,000 + 4.
    EXPECT_EQ(FunnelEvent("step", 12, 3, 4).EventOrdinal(), 12'003'004);
    EXPECT_LT(FunnelEvent("step", 3000, 0, 0).EventOrdinal(), 0);
    // 3000 gives 3,000,000,000, above the 32-bit maximum of 2,147,483,647; subtracting
    // 4,294,967,296 leaves this negative value.
    EXPECT_EQ(FunnelEvent::CalculateEventOrdinalFrom(3000, 0, 0), -1'294'967'296);
}
