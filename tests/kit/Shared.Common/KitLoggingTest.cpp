/*
 * Checks the logging kit from tags and level settings through loggers to the console writer.
 * Console output is observed by swapping the buffer of std::cout for the life of a StdoutCapture,
 * and logger calls are observed through a CapturingLogWriter that stores its entries. A logger
 * uses its own writer when it has one and otherwise the one in the global context, which is
 * process-wide state: the test that sets it must clear it again. Other tests build their own
 * settings and writers.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "KitLogCapture.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Logging/ConsoleLogWriter.hpp"
#include "Vesk/Shared/Common/Logging/LoggerExtensions.hpp"
#include "Vesk/Shared/Common/Logging/LoggingLevelsSettings.hpp"

using namespace Vesk::Shared::Common;
using namespace Vesk::Shared::Common::Logging;

namespace Market {
// Sits in a named namespace so that the tag test can show the namespace being dropped from the
// type name.
struct Basket {};
}  // namespace Market

namespace {

// Standard output while the capture lives.
class StdoutCapture {
public:
    // buffer_ is declared before previous_ and so is already built when this initializer takes its
    // stream buffer. rdbuf returns the old buffer, which is kept for the destructor.
    StdoutCapture() : previous_(std::cout.rdbuf(buffer_.rdbuf())) {}
    // The body of a destructor runs before the members are destroyed, so std::cout lets go of
    // buffer_ while it still exists. Without this, later output would go to a dead buffer.
    ~StdoutCapture() { std::cout.rdbuf(previous_); }
    std::string Text() const { return buffer_.str(); }

private:
    std::ostringstream buffer_;
    std::streambuf* previous_;
};

// Writes one entry through a new writer with default settings and returns exactly what reached
// standard output, line end included.
std::string ConsoleLine(const Tag& tag, const LoggingLevel level, const std::string& message,
                        const std::exception_ptr& exception = nullptr) {
    ConsoleLogWriter writer(std::make_shared<LoggingLevelsSettings>());
    const StdoutCapture capture;
    writer.Log(tag, level, message, exception, {});
    // The text is copied into the return value before capture is destroyed and std::cout gets its
    // old buffer back.
    return capture.Text();
}

struct ConsoleCase {
    const char* name;
    // A null tag stands for the default tag, which the expected lines leave out.
    const char* tag;
    LoggingLevel level;
    const char* message;
    bool withException;
    const char* expected;
};

}  // namespace

class ConsoleLogWriterTest : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleLogWriterTest, WritesLevelTagAndMessage) {
    const ConsoleCase& c = GetParam();
    // The exception carries a text of its own so that a writer printing it would fail the
    // comparison.
    const std::exception_ptr exception =
        c.withException ? std::make_exception_ptr(Runtime::InvalidOperationException("not printed")) : nullptr;
    EXPECT_EQ(ConsoleLine(Tag(c.tag), c.level, c.message, exception), c.expected);
}

// The lambda turns the name of a case into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleLogWriterTest,
    ::testing::Values(ConsoleCase{"TaggedWarning", "Net", LoggingLevel::Warning, "lost", false, "[Warning] [Net] lost\n"},
                      ConsoleCase{"DefaultTag", nullptr, LoggingLevel::Information, "up", false, "[Information] up\n"},
                      // Only the level part, and no line end.
                      ConsoleCase{"BlankMessage", nullptr, LoggingLevel::Debug, "  ", false, "[Debug] "},
                      // The exception's (empty) stack-trace line, not its message.
                      ConsoleCase{"WithException", "Net", LoggingLevel::Error, "boom", true, "[Error] [Net] boom\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoggingLevelsSettingsTest, PerTagLevelsOverrideTheMinimum) {
    auto settings = std::make_shared<LoggingLevelsSettings>(LoggingLevel::Warning);
    // The entry for Net is lower than the general minimum of Warning, so it has to win in order to
    // let Debug through.
    settings->Add("Net", LoggingLevel::Debug);
    EXPECT_TRUE(settings->IsLoggingAllowedFor(LoggingLevel::Debug, "Net"));
    // Audio has no entry and falls back to Warning, and Information lies below that.
    EXPECT_FALSE(settings->IsLoggingAllowedFor(LoggingLevel::Information, "Audio"));
    EXPECT_EQ((*settings)["Net"], LoggingLevel::Debug);

    // Adding no level removes the entry: Net falls under the minimum again, and the index operator
    // throws instead of returning that minimum.
    settings->Add("Net", std::nullopt);
    EXPECT_FALSE(settings->IsLoggingAllowedFor(LoggingLevel::Debug, "Net"));
    EXPECT_THROW((*settings)["Net"], Runtime::KeyNotFoundException);

    ConsoleLogWriter writer(settings);
    const StdoutCapture capture;
    // The writer asks the settings itself. Net has lost its entry by now, so Information is below
    // Warning and nothing is written.
    writer.Log("Net", LoggingLevel::Information, "dropped");
    EXPECT_EQ(capture.Text(), "");
}

TEST(TagTest, ABlankTextGivesTheDefaultTagAndTagsCompareByText) {
    EXPECT_EQ(Tag("   "), Tag::Default());
    // The cast gives null the type of a C string, which sends it to that constructor.
    EXPECT_EQ(Tag(static_cast<const char*>(nullptr)), Tag::Default());
    EXPECT_EQ(Tag::Default().GetHashCode(), 0);
    EXPECT_EQ(Tag("Net"), Tag(std::string("Net")));
    // Equal tags must give equal hashes, whichever string type they were built from.
    EXPECT_EQ(Tag("Net").GetHashCode(), Tag(std::string("Net")).GetHashCode());
    EXPECT_FALSE(Tag("Net") == Tag("net"));
}

TEST(LoggerTest, ATypedLoggerIsTaggedWithTheShortTypeName) {
    // The typed logger is stored as a plain Logger<>, so the tag has to survive that conversion.
    // The null writer does no harm, as nothing is logged.
    const Logger<> basket = Logger<Market::Basket>(nullptr);
    EXPECT_EQ(basket.Tag(), Tag("Basket"));
}

TEST(LoggerTest, LevelOperationsWriteThroughTheLoggersWriter) {
    const auto writer = std::make_shared<KitTest::CapturingLogWriter>();
    const Logger<> logger("Net", writer);
    Debug(logger, "d");
    Info(logger, "i");
    Warning(logger, "w");
    // This form takes an exception and no text, and the entry then holds an empty message next to
    // the exception.
    Error(logger, std::make_exception_ptr(Runtime::FormatException("e")));
    Critical(logger, "c", std::make_exception_ptr(Runtime::FormatException("x")));
    ASSERT_EQ(writer->entries.size(), 5u);
    EXPECT_EQ(writer->entries[0].level, LoggingLevel::Debug);
    EXPECT_EQ(writer->entries[1].level, LoggingLevel::Information);
    EXPECT_EQ(writer->entries[2].level, LoggingLevel::Warning);
    EXPECT_EQ(writer->entries[3].level, LoggingLevel::Error);
    EXPECT_EQ(writer->entries[3].message, "");
    EXPECT_EQ(KitTest::WhatOf(writer->entries[3].exception), "e");
    EXPECT_EQ(writer->entries[4].level, LoggingLevel::Critical);
    EXPECT_EQ(writer->entries[4].tag, "Net");
}

TEST(LoggerTest, ALoggerWithoutAWriterUsesTheGlobalContexts) {
    const Logger<> orphan("Net", nullptr);
    // Must come before the context is set: with neither an own writer nor a global one, logging
    // throws. It also relies on earlier tests having left the global context empty.
    EXPECT_THROW(Info(orphan, "nowhere"), Runtime::NullReferenceException);

    auto context = std::make_shared<AppContextNs::GameContext>();
    const auto writer = std::make_shared<KitTest::CapturingLogWriter>();
    // The cast hands the writer over as an ILogWriter, the type loggers ask for, and not as the
    // capturing class.
    context->RegisterService(std::static_pointer_cast<ILogWriter>(writer));
    GlobalContext::Set(context);
    // orphan was made before the context existed, so the writer is looked up at the time of the
    // call, not when the logger is built.
    Info(orphan, "global");
    Warning(GlobalContext::GetLogger<Market::Basket>(), "typed");
    Warning(GetLogger(*context), "untagged");
    // Clears the process-wide context for later tests. It stands before the assertions because a
    // failed ASSERT leaves the test at once.
    GlobalContext::Set(nullptr);

    ASSERT_EQ(writer->entries.size(), 3u);
    EXPECT_EQ(writer->entries[0].message, "global");
    EXPECT_EQ(writer->entries[1].tag, "Basket");
    // The default tag has no value, and the capturing writer stores that as an empty string.
    EXPECT_EQ(writer->entries[2].tag, "");
}

TEST(ConsoleLogWriterSwitchesTest, LevelAndTagPartsCanBeLeftOut) {
    ConsoleLogWriter writer(std::make_shared<LoggingLevelsSettings>());
    writer.SetWriteLevel(false);
    writer.SetWriteTag(false);
    const StdoutCapture capture;
    writer.Log("Net", LoggingLevel::Warning, "lost");
    // A part that is switched off takes its brackets and following space with it, so the line
    // starts right at the message.
    EXPECT_EQ(capture.Text(), "lost\n");
}
