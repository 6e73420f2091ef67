// The sample flow of assets/flows (menu -> level -> result -> menu -> quit), read from its
// files, built into a tree and driven headless by a component, frame by frame.
#include <Engine/Application.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp>
#include <Vesk/Stageflow/Core/StateTreeBuilder.hpp>
#include <Vesk/Stageflow/Data/Attributes.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionLibrary.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::ElementsAre;

namespace Vesk::Stageflow::Sample {

enum class Difficulty : std::int32_t { Easy = 0, Hard = 1 };

// Plays the first time, quits on the second visit.
class MenuLogic : public StateLogic {
public:
    void StateEnter(std::int32_t) override {
        // The count lives in the context, so it does not depend on this object surviving between
        // visits. The first visit finds nothing and stores 1, the second stores 2.
        visit_ = Owner()->GetContextDynamicData<int>().value_or(0) + 1;
        Owner()->SetContextDynamicData<int>(visit_);
    }
    void StateUpdate() override { StateSendSignal(visit_ == 1 ? "Play" : "Quit"); }

private:
    int visit_ = 0;
};

// Scores a point a frame and wins at the target score of its configuration.
class LevelLogic : public StateLogic {
public:
    // Filled from the state's configuration through the registration below. Left at 0, the level
    // would be won on its first update.
    std::int32_t targetScore = 0;
    Difficulty difficulty = Difficulty::Easy;

    void StateEnter(std::int32_t) override { Owner()->SetContextDynamicData("Difficulty", std::any(difficulty)); }
    void StateUpdate() override {
        // The score is raised before the comparison, so a target of 3 sends Won on the third
        // update, with 3 as its parameter.
        if (++score_ >= targetScore) {
            StateSendSignal("Won", {std::any(score_)});
        }
    }

private:
    std::int32_t score_ = 0;
};

// Shows the score it was woken with, then continues.
class ResultLogic : public StateLogic {
public:
    void StateEnter(std::int32_t) override {
        const SignalParameters& parameters = Owner()->GetStateInputParameters();
        // The parameters are those of the signal that woke this state. It may come without any,
        // and then no score is stored.
        if (!parameters.empty()) {
            Owner()->SetContextDynamicData("LastScore", parameters[0]);
        }
    }
    void StateUpdate() override { StateSendSignal("Continue"); }
};

}  // namespace Vesk::Stageflow::Sample

RUNTIME_ENUM_NAMES(Vesk::Stageflow::Sample::Difficulty, {Vesk::Stageflow::Sample::Difficulty::Easy, "Easy"},
                   {Vesk::Stageflow::Sample::Difficulty::Hard, "Hard"});
// The flow files refer to logic classes by text, so these names must match the ones written there.
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::MenuLogic, "Vesk.Stageflow.Sample.MenuLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::LevelLogic, "Vesk.Stageflow.Sample.LevelLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::Sample::ResultLogic, "Vesk.Stageflow.Sample.ResultLogic");
// Ties a configuration name to a member, which is how a value from the description reaches the
// logic object.
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::Sample::LevelLogic, "TargetScore",
                       &Vesk::Stageflow::Sample::LevelLogic::targetScore);
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::Sample::LevelLogic, "Difficulty",
                       &Vesk::Stageflow::Sample::LevelLogic::difficulty);

namespace {

using Vesk::Stageflow::Sample::Difficulty;

// Drives a tree once a frame: transitions, then updates.
class FlowDriver : public Engine::Behaviour {
public:
    void Update() override {
        // The component exists before the test assigns the tree, so a frame without one has to be
        // harmless.
        if (top) {
            top->UpdateTransitions();
            top->Update();
        }
    }
    // Not owned: the test's unique_ptr holds the tree and must outlive the frames that are
    // stepped.
    State* top = nullptr;
};

class SampleFlowTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // Registered after the base set-up and before any flow is loaded, so that the enum's type
        // name can be resolved when the descriptions are read.
        FlowTypes::RegisterEnum<Difficulty>("Vesk.Stageflow.Sample.Difficulty");
    }
};

TEST_F(SampleFlowTest, RunsFromTheMenuThroughALevelAndItsResultBackToTheMenuAndQuits) {
    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "flows");
    // The streamed message is evaluated only on failure, so the first error is not indexed when
    // the list is empty.
    ASSERT_TRUE(library.Errors().empty()) << library.Errors()[0];
    std::unique_ptr<State> game = StateTreeBuilder::Build(library.Find("Game"), context);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Children().size(), 3u);

    FlowDriver& driver = Engine::GameObject::Create("Flow").AddComponent<FlowDriver>();
    driver.top = game.get();
    // Input 0 is the port named Start. The driver already holds the tree, so the signal is handled
    // in the frames that follow.
    game->IssueStateDirective(State::Directive::SignalIn, 0, {});
    // Twenty frames leave slack: the level needs three updates, and the menu and result send their
    // signals on their first.
    Engine::StepFrames(20, 1.0f / 60.0f);

    // Menu appears twice because the first visit plays and the second quits, which then unloads
    // the whole game.
    EXPECT_THAT(sink->Entered("Active"), ElementsAre("Game", "Menu", "Level", "Result", "Menu"));
    EXPECT_EQ(game->CurrentStatus(), StateStatus::Unloaded);
    // The 3 has travelled from the level's target through the Won signal to the result state,
    // which stored it.
    EXPECT_EQ(std::any_cast<std::int32_t>(game->GetContextDynamicData("LastScore")), 3);
    // The member defaults to Easy, so Hard proves that the configured value was applied.
    EXPECT_EQ(std::any_cast<Difficulty>(game->GetContextDynamicData("Difficulty")), Difficulty::Hard);
    EXPECT_FALSE(Logged("Error"));
}

TEST_F(SampleFlowTest, TheGamesDescriptionNamesItsPortsAndLinksItsChildren) {
    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "flows");
    const std::unique_ptr<State> game = StateTreeBuilder::Build(library.Find("Game"), context);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetInputName(0), "Start");
    EXPECT_EQ(game->GetOutputName(0), "Quit");
    EXPECT_EQ(std::any_cast<std::string>(game->GetDynamicData("Title")), "Tiles");
    const State& menu = *game->Children()[0];
    EXPECT_EQ(menu.Name(), "Menu");
    EXPECT_EQ(menu.InnerStateId(), "0b6f3d1e-8a2c-4f57-b1d9-2e4c6a8f0101");
    EXPECT_EQ(menu.GetOutputDirective(1), State::Directive::Exit);
    // The fallback is 0, so 3 shows that the entry was found and converted.
    EXPECT_EQ(game->Children()[1]->GetStateConfigTyped<std::int32_t>("TargetScore", 0), 3);
}

}  // namespace
