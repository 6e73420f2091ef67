// The flow log's lines and what reaches the session recorder.
#include <Vesk/Stageflow/Debugger/DebuggerController.hpp>
#include <Vesk/Stageflow/Debugger/StateMachineLog.hpp>
#include <Vesk/Stageflow/Utility/Utils.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using Engine::UI::Color;

namespace {

class FlowLogTest : public FlowFixture {};

TEST_F(FlowLogTest, AMenuEnteringActiveAtFrame120WritesItsTaggedLine) {
    // White with full opacity gives the FFFFFFFF in the tags, and the two flags turn output on and
    // simplification off.
    StateMachineLog log(Color::White(), true, false);
    log.AddLogEventTransition(LogEventTransition("Menu", "id-1", 2.5f, 120, "Inactive", "Active"));
    const std::string w = "<color=#FFFFFFFF>";
    // The leading "Log: " is added by the fixture's log handler. ElementsAre also requires that
    // exactly one line was written.
    EXPECT_THAT(lines, ::testing::ElementsAre("Log: " + w + "Stageflow:</color> State " + w + "Menu</color> transitioned from " +
                                              w + "Inactive</color> to " + w + "Active</color> [frame: " + w +
                                              "120</color>, time: " + w + "2.5</color>]"));
}

TEST_F(FlowLogTest, ADirectiveLineNamesTheDirectiveAndItsPoint) {
    const LogEventDirective event("Level", "id-2", 0.5f, 7, StateDirective::SignalIn, -1, "None");
    // ToString only returns the text and here leaves out the "Stageflow:" tag. The point -1 and
    // its name "None" are printed as given.
    EXPECT_EQ(StateMachineLog::ToString(event, Color(1.0f, 0.0f, 0.0f, 1.0f), LogEventFormat::Debugger),
              "State <color=#FF0000FF>Level</color> received directive <color=#FF0000FF>SignalIn</color> on Point "
              "<color=#FF0000FF>-1</color>:'<color=#FF0000FF>None</color>' [frame: <color=#FF0000FF>7</color>, time: "
              "<color=#FF0000FF>0.5</color>]");
}

// (output, simplify) -> lines written for one directive and the transitions
// Inactive>Active, Loading>Inactive.
struct OutputCase {
    bool output;
    bool simplify;
    std::size_t lines;
};

class FlowLogOutputTest : public FlowLogTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(FlowLogOutputTest, EveryEventReachesTheRecorderAndOnlySomeReachTheEnginesLog) {
    StateMachineLog log(Color::White(), GetParam().output, GetParam().simplify);
    log.AddLogEventDirective(LogEventDirective("A", "a", 0.0f, 1, StateDirective::SignalIn, 0, "Input 0"));
    log.AddLogEventTransition(LogEventTransition("A", "a", 0.0f, 1, "Inactive", "Active"));
    log.AddLogEventTransition(LogEventTransition("A", "a", 0.0f, 1, "Loading", "Inactive"));
    EXPECT_EQ(lines.size(), GetParam().lines);
    // The counts are read after UpdateLog. They are exact and come from a single shared instance,
    // so they rely on the fixture's reset before each case.
    DebuggerController::Instance().UpdateLog();
    EXPECT_EQ(DebuggerController::Instance().FullLogRecord().GetDirectives().size(), 1u);
    EXPECT_EQ(DebuggerController::Instance().FullLogRecord().GetTransitionsCount(), 2u);
}

// Three events give three lines, one line when simplified and none with output off, while the
// recorder's counts stay the same in every case.
INSTANTIATE_TEST_SUITE_P(Switches, FlowLogOutputTest,
                         ::testing::Values(OutputCase{true, false, 3}, OutputCase{true, true, 1},
                                           OutputCase{false, false, 0}));

TEST(UtilsTest, ColorizeGivesUpperCaseRgbaHex) {
    EXPECT_EQ(Utils::Colorize("A", Color(1.0f, 0.0f, 0.0f, 1.0f)), "<color=#FF0000FF>A</color>");
    // 0.5 * 255 is 127.5 and becomes 80 in hex, so the channel is rounded up where cutting off
    // would give 7F. Alpha comes last, here as 00.
    EXPECT_EQ(Utils::ColorToHex(Color(0.5f, 0.0f, 1.0f, 0.0f)), "8000FF00");
}

}  // namespace
