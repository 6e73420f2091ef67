// The settings asset's defaults and reader, and the hierarchy's lookups by name and path.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp>
#include <Vesk/Stageflow/Utility/StageflowSettings.hpp>
#include <Vesk/Stageflow/Utility/StateMachineHierarchy.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

class SettingsTest : public FlowFixture {};

// Moves two values away from their defaults first, so that the checks tell a field that Reset
// restores (the logs path) from one it leaves alone (OutputLogs).
TEST_F(SettingsTest, AResetAssetHasTheDefaults) {
    StageflowSettings settings;
    settings.SetLogsPath("Elsewhere");
    settings.SetOutputLogs(true);
    settings.Reset();
    EXPECT_EQ(settings.SettingsFullPath(), "Assets/Stageflow/StageflowSettings.asset");
    EXPECT_EQ(settings.LogsPath(), "Assets/Stageflow/Logs");
    EXPECT_EQ(settings.MaxNumDebugLogs(), 20);
    EXPECT_EQ(settings.LogHighlightColor(), Engine::UI::Color::White());
    EXPECT_FALSE(settings.EnableLogging());
    EXPECT_TRUE(settings.OutputLogs());  // not reset
    EXPECT_TRUE(settings.LoadLatestDebugLog());
    // Setting the flag on a freshly reset asset does not make the getter return true, so the
    // setter alone does not decide what ShowBlackboard reports.
    settings.SetShowBlackboard(true);
    EXPECT_FALSE(settings.ShowBlackboard());
}

// Apart from the colour's alpha, the values read differ from the defaults checked above, for
// example 2 logs instead of 20. A field that the reader skipped would therefore show up.
TEST_F(SettingsTest, TheReaderTakesFieldsByNameIncludingTheFormerMisspeltOne) {
    // The second argument names the source of the text; it is what the error message further down
    // starts with.
    const auto settings = StageflowSettings::ReadText(
        R"({"m_enableLogging": true, "m_logsPath": "Logs", "m_maxNumDebugLogs": 2, "m_loadLatestDegubLog": false,
            "m_logHighlightColor": {"r": 1, "g": 0, "b": 0, "a": 1}})",
        "StageflowSettings.json");
    EXPECT_TRUE(settings->EnableLogging());
    EXPECT_EQ(settings->LogsPath(), "Logs");
    EXPECT_EQ(settings->MaxNumDebugLogs(), 2);
    // The default is true, so false proves that the value stored under the misspelt key was taken.
    EXPECT_FALSE(settings->LoadLatestDebugLog());
    EXPECT_EQ(settings->LogHighlightColor(), Engine::UI::Color(1.0f, 0.0f, 0.0f, 1.0f));
    // A try block instead of EXPECT_THROW, because the message matters too: it must give the
    // source, the field and the range. 1000 lies above the upper limit of 100. If nothing is
    // thrown, FAIL ends the test.
    try {
        StageflowSettings::ReadText(R"({"m_maxNumDebugLogs": 1000})", "StageflowSettings.json");
        FAIL() << "no error";
    } catch (const Runtime::FormatException& error) {
        EXPECT_EQ(std::string(error.what()), "StageflowSettings.json: m_maxNumDebugLogs must be a whole number from 0 to 100");
    }
}

// One name is registered and one is not. The unknown one is dropped from the list instead of
// making the whole list fail, and ElementsAre on the log requires exactly one report of it.
TEST_F(SettingsTest, RegisteredTypesLeaveOutAndReportANameThatResolvesToNothing) {
    StateMachineTypes::Register<RecordingLogic>("FlowTest.RecordingLogic");
    StageflowSettings settings;
    settings.SetRegisteredTypes({"FlowTest.RecordingLogic", "Nowhere.Type"});
    EXPECT_THAT(settings.RegisteredTypes(), ::testing::ElementsAre("FlowTest.RecordingLogic"));
    EXPECT_THAT(lines, ::testing::ElementsAre("Error: Stageflow: Registered type not found: 'Nowhere.Type'.\nAre you missing an assembly?"));
}

class HierarchyTest : public FlowFixture {
protected:
    // Root -> Top -> (Child, Other -> Child)
    void SetUp() override {
        // A parent is passed to MakeState as a raw pointer and stays valid after the moves below,
        // because moving a unique_ptr does not move the State. Other gets its Child before it is
        // moved into Top. Top's own Child is added ahead of Other, which makes it index 0, and the
        // tests rely on that.
        FlowFixture::SetUp();
        root = MakeState("Root", 1, 1);
        auto top = MakeState("Top", 1, 1, root.get());
        auto other = MakeState("Other", 1, 1, top.get());
        other->AddChild(MakeState("Child", 1, 1, other.get()));
        top->AddChild(MakeState("Child", 1, 1, top.get()));
        top->AddChild(std::move(other));
        root->AddChild(std::move(top));
    }
    std::unique_ptr<State> root;
};

// A leading slash anchors the path at Root's children. Without it the first name may be found at
// any depth and the rest must follow as direct children, so "Other/Child" succeeds where
// "/Other/Child" does not.
TEST_F(HierarchyTest, PathsFromRootOrFromAStateFoundAnywhere) {
    const StateMachineHierarchy hierarchy(*root);
    const State& top = *root->Children()[0];
    EXPECT_EQ(&hierarchy.FindState("/Top/Child")->State(), top.Children()[0].get());
    EXPECT_EQ(&hierarchy.FindState("Other/Child")->State(), top.Children()[1]->Children()[0].get());
    EXPECT_EQ(&hierarchy.FindState("Top/Child")->State(), top.Children()[0].get());
    // The doubled slash leaves an empty name between Top and Child; it matches nothing and is not
    // skipped.
    EXPECT_EQ(hierarchy.FindState("/Top//Child"), nullptr);
    EXPECT_EQ(hierarchy.FindState("/Child"), nullptr);
    EXPECT_EQ(hierarchy.FindState("/Other/Child"), nullptr);  // Other is no child of Root
    EXPECT_EQ(hierarchy.FindState(""), nullptr);
}

// Two states are called Child. Top's own one is met before the search gets to Other's, because it
// was added first.
TEST_F(HierarchyTest, FindAnyStateGivesTheFirstMatchDepthFirst) {
    const StateMachineHierarchy hierarchy(*root);
    EXPECT_EQ(&hierarchy.FindAnyState("Child")->State(), root->Children()[0]->Children()[0].get());
    EXPECT_EQ(hierarchy.FindAnyState("Missing"), nullptr);
    EXPECT_TRUE(hierarchy.HierarchyRoot().Expanded);
}

}  // namespace
