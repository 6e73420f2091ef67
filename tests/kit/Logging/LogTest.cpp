/*
 * Follows a message from a Log through LoggerService to the registered sinks, or to the engine's
 * log when there are none. The sinks and the engine log are shared by the whole process, so the
 * fixture shuts the service down and resets the engine around each test. Results are read from two
 * lists: the lines of a recording sink, and engineLines, which the fixture fills from the engine's
 * log event. The last tests go the other way and relay engine messages into the sinks.
 */
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Logging/Log.hpp"
#include "Vesk/Logging/LoggerService.hpp"
#include "Vesk/Logging/Loggers/ConsoleLogger.hpp"
#include "Vesk/Logging/Loggers/EngineLogger.hpp"

namespace Shop {
// Empty on purpose: only its name matters, as the type that log lines are written for.
struct Basket {};
}  // namespace Shop
// Gives the type the dotted name that the expected lines contain.
RUNTIME_TYPE_NAME(Shop::Basket, "Shop.Basket");

using namespace Vesk::Logging;

namespace {

// A sink that records "<level>[ctx] <name>: <message>".
class RecordingSink final : public Loggers::AbstractLogger {
public:
    using AbstractLogger::Debug;
    using AbstractLogger::Error;
    using AbstractLogger::Info;
    using AbstractLogger::Warn;
    std::vector<std::string> lines;
    // Each override passes its own level letter. Overriding one overload hides the base's others
    // of the same name, and the using lines above bring those back.
    void Debug(const Engine::Object* c, std::string_view n, std::string_view m) override { Record("D", c, n, m); }
    void Info(const Engine::Object* c, std::string_view n, std::string_view m) override { Record("I", c, n, m); }
    void Warn(const Engine::Object* c, std::string_view n, std::string_view m) override { Record("W", c, n, m); }
    void Error(const Engine::Object* c, std::string_view n, std::string_view m) override { Record("E", c, n, m); }

private:
    // The views are copied into a new string, since the text they point to may not outlive the
    // call. The context is only tested for null and never read, so a destroyed object loses its
    // "[ctx] " only if the logger passes null for it.
    void Record(const char* level, const Engine::Object* c, std::string_view n, std::string_view m) {
        lines.push_back(std::string(level) + (c != nullptr ? "[ctx] " : " ") + std::string(n) + ": " + std::string(m));
    }
};

// The text and type of one engine log message; the stack trace is left out.
struct EngineLine {
    std::string text;
    Engine::LogType type;
};

class LogTest : public ::testing::Test {
protected:
    std::vector<EngineLine> engineLines;

    // The handler is added after the reset, which would drop it. It captures this fixture, so the
    // reset in TearDown also keeps it from outliving the test.
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        LoggerService::Shutdown();
        Engine::Debug::logMessageReceivedThreaded.Add(
            [this](const std::string& text, const std::string&, Engine::LogType type) {
                engineLines.push_back({text, type});
            });
    }
    void TearDown() override {
        LoggerService::Shutdown();
        Engine::Reset();
    }

    // The service and the test share the sink, so its lines stay readable even after Shutdown.
    std::shared_ptr<RecordingSink> AddSink() {
        auto sink = std::make_shared<RecordingSink>();
        LoggerService::Add(sink);
        return sink;
    }
};

}  // namespace

// The fallback writes the message without the type's name, "d" and not "Shop.Basket: d". Debug and
// Info both arrive as plain Log, so the engine's log cannot tell them apart.
TEST_F(LogTest, WithoutSinksTheBareMessageGoesToTheEngineLog) {
    const Log<Shop::Basket> log;
    log.Debug("d");
    log.Info("x");
    log.Warn("w");
    log.Error("e");
    ASSERT_EQ(engineLines.size(), 4u);
    EXPECT_EQ(engineLines[0].text, "d");
    EXPECT_EQ(engineLines[0].type, Engine::LogType::Log);
    EXPECT_EQ(engineLines[1].text, "x");
    EXPECT_EQ(engineLines[1].type, Engine::LogType::Log);
    EXPECT_EQ(engineLines[2].type, Engine::LogType::Warning);
    EXPECT_EQ(engineLines[3].type, Engine::LogType::Error);
}

// The type's name and the extra name are joined by a dot; a log without a type has the extra name
// alone.
TEST_F(LogTest, Names) {
    EXPECT_EQ(Log<Shop::Basket>().FullName(), "Shop.Basket");
    EXPECT_EQ(Log<Shop::Basket>("Net").FullName(), "Shop.Basket.Net");
    EXPECT_EQ(Log<>("Boot").FullName(), "Boot");
}

TEST_F(LogTest, PartsAreJoinedBySpaces) {
    const auto sink = AddSink();
    // A call with no parts still writes a line, with an empty message.
    Log<>::Info<Shop::Basket>();
    // A null part becomes an empty text but keeps its separator, hence the space at the end of "a
    // 1 ".
    Log<>::Info<Shop::Basket>("a", 1, nullptr);
    Log<>::Warn<Shop::Basket>("single");
    ASSERT_EQ(sink->lines.size(), 3u);
    EXPECT_EQ(sink->lines[0], "I Shop.Basket: ");
    EXPECT_EQ(sink->lines[1], "I Shop.Basket: a 1 ");
    EXPECT_EQ(sink->lines[2], "W Shop.Basket: single");
}

// Thirteen parts are the limit. The fourteenth throws before any sink is called, which the single
// recorded line proves.
TEST_F(LogTest, FourteenPartsFailBeforeWriting) {
    const auto sink = AddSink();
    EXPECT_NO_THROW((Log<>::Debug<Shop::Basket>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13)));
    EXPECT_THROW((Log<>::Debug<Shop::Basket>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14)),
                 Runtime::IndexOutOfRangeException);
    ASSERT_EQ(sink->lines.size(), 1u);
    EXPECT_EQ(sink->lines[0], "D Shop.Basket: 1 2 3 4 5 6 7 8 9 10 11 12 13");
}

TEST_F(LogTest, DestroyedContextCountsAsNone) {
    const auto sink = AddSink();
    const Log<> log("Boot");
    Engine::GameObject& object = Engine::GameObject::Create("ctx");
    log.Info(&object, "live");
    // The memory is still there after Destroy, so the second call passes a readable pointer; the
    // context is left out because the object counts as destroyed, not because the pointer is null.
    Engine::Object::Destroy(object);
    log.Info(&object, "gone");  // still allocated until the end of the frame
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"I[ctx] Boot: live", "I Boot: gone"}));
}

// Capturing covers the four calls and reads them as one text, so the order of the lines is checked
// along with their form.
TEST_F(LogTest, ConsoleSinkPrintsLevelNameAndMessage) {
    LoggerService::Add(std::make_shared<Loggers::ConsoleLogger>());
    const Log<> log("Boot");
    testing::internal::CaptureStdout();
    log.Warn("late");
    log.DebugFormat("{0} of {1}", 3, "x");
    log.Info("i");
    log.Error("e");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[WARN] Boot: late\n[DEBUG] Boot: 3 of x\n[INFO] Boot: i\n[ERROR] Boot: e\n");
    EXPECT_TRUE(engineLines.empty());  // a sink is registered: no fallback
}

// Unlike the fallback without sinks, this sink puts the name before the message.
TEST_F(LogTest, EngineSinkTagsWithTheName) {
    LoggerService::Add(std::make_shared<Loggers::EngineLogger>());
    Log<>("Boot").Warn("late");
    ASSERT_EQ(engineLines.size(), 1u);
    EXPECT_EQ(engineLines[0].text, "Boot: late");
    EXPECT_EQ(engineLines[0].type, Engine::LogType::Warning);
}

// Adding the same sink again is ignored, or "one" would be recorded twice. Shutdown removes the
// sinks, so "two" reaches the engine's log bare.
TEST_F(LogTest, SameSinkRegisteredOnceAndShutdownFallsBack) {
    const auto sink = AddSink();
    LoggerService::Add(sink);
    Log<>("A").Info("one");
    EXPECT_EQ(sink->lines.size(), 1u);
    LoggerService::Shutdown();
    Log<>("A").Info("two");
    ASSERT_EQ(engineLines.size(), 1u);
    EXPECT_EQ(engineLines[0].text, "two");
}

TEST_F(LogTest, FormatWithoutSinksUsesTheEngineLog) {
    Log<>("A").ErrorFormat("{0}-{1}", 1, 2);
    ASSERT_EQ(engineLines.size(), 1u);
    EXPECT_EQ(engineLines[0].text, "1-2");
    EXPECT_EQ(engineLines[0].type, Engine::LogType::Error);
    // The format asks for argument 1 while only argument 0 was given, so it throws instead of
    // writing the placeholder.
    EXPECT_THROW(Log<>("A").InfoFormat("{1}", 1), Runtime::FormatException);
}

// The name comes from the second line of the trace, up to its colon: "Shop.Basket:Add (int)" gives
// Shop.Basket. Without a colon the whole line is the name, and an empty trace gives "Engine".
// Assert and Exception have no level of their own and arrive as errors.
TEST_F(LogTest, RelayOfEngineLog) {
    const auto sink = AddSink();
    struct Case {
        const char* trace;
        Engine::LogType type;
        const char* line;
    };
    const Case cases[] = {
        {"", Engine::LogType::Warning, "W Engine: msg"},
        {"", Engine::LogType::Assert, "E Engine: msg"},
        {"", Engine::LogType::Log, "I Engine: msg"},
        {"", Engine::LogType::Exception, "E Engine: msg"},
        {"first\nShop.Basket:Add (int)\nmore", Engine::LogType::Error, "E Shop.Basket: msg"},
        {"first\nNoColon", Engine::LogType::Log, "I NoColon: msg"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the size check below sees this case's line alone.
        sink->lines.clear();
        LoggerService::OnLogMessageReceived("msg", c.trace, c.type);
        ASSERT_EQ(sink->lines.size(), 1u) << c.line;
        EXPECT_EQ(sink->lines[0], c.line);
    }
    // 5 is cast from outside the known log types, so the relay has no level for it and throws.
    EXPECT_THROW(LoggerService::OnLogMessageReceived("msg", "", static_cast<Engine::LogType>(5)),
                 Runtime::ArgumentOutOfRangeException);
    EXPECT_TRUE(Engine::Debug::Logger().logEnabled);  // restored after the failure
}

// The engine sink would send each relayed line back into the engine's log, and from there to the
// relay again. One line in the sink and one in engineLines show that the circle is cut.
TEST_F(LogTest, RelayedLinesDoNotLoopBack) {
    const auto sink = AddSink();
    LoggerService::Add(std::make_shared<Loggers::EngineLogger>());
    LoggerService::ReceiveEngineLog();
    Engine::Debug::LogWarning("from engine");
    ASSERT_EQ(sink->lines.size(), 1u);
    // rfind from position 0 tests for a prefix. Only the level is checked here, not the name or
    // the rest of the line.
    EXPECT_EQ(sink->lines[0].rfind("W ", 0), 0u);
    // The relay writes through the engine sink while the engine log is off.
    ASSERT_EQ(engineLines.size(), 1u);
    EXPECT_EQ(engineLines[0].text, "from engine");
}
