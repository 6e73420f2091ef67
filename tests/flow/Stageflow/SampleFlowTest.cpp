// The sample flow of assets/flows (menu -> level -> result -> menu -> quit), read from its
// files, built into a tree and driven headless by a component, frame by frame.
#include <Engine/Application.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp>
#include <Vesk/Stageflow/Core/StateTreeBuilder.hpp>
#include <Vesk/Stageflow/Data/Attributes.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionLibrary.hpp>

#include <Vesk/Stageflow/Core/StateMachineLoader.hpp>
#include <Vesk/Stageflow/Debugger/DebuggerController.hpp>
#include <Vesk/Stageflow/Sample/SampleLogic.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::ElementsAre;

namespace {

using Vesk::Stageflow::Sample::Difficulty;

// Drives a tree once a frame: transitions, then updates.
class FlowDriver : public Engine::Behaviour {
public:
    // The null check lets the component exist before a tree is assigned, since the test adds it
    // first and sets top afterwards. Transitions come first in the frame, so a directive issued
    // before the frame is handled ahead of that frame's updates.
    void Update() override {
        if (top) {
            top->UpdateTransitions();
            top->Update();
        }
    }
    // Not owned. The test holds the tree in a unique_ptr, so no frame may be stepped once that
    // pointer is gone while the component still lives.
    State* top = nullptr;
};

class SampleFlowTest : public FlowFixture {
protected:
    // The base fixture is set up first. The sample's types are then registered before a test loads
    // or builds the flow that uses them.
    void SetUp() override {
        FlowFixture::SetUp();
        Vesk::Stageflow::Sample::RegisterSampleTypes();
    }
};

// Runs the whole flow through engine frames: the root gets one signal on input 0, and from there
// the sample's own logics decide each move. The sink's record of entered states is the evidence
// for the path taken.
TEST_F(SampleFlowTest, RunsFromTheMenuThroughALevelAndItsResultBackToTheMenuAndQuits) {
    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "flows");
    // The streamed message is evaluated only when the assertion fails, which is when the list has
    // at least one element, so Errors()[0] is not read on an empty list.
    ASSERT_TRUE(library.Errors().empty()) << library.Errors()[0];
    std::unique_ptr<State> game = StateTreeBuilder::Build(library.Find("Game"), context);
    ASSERT_NE(game, nullptr);
    // Menu, Level and Result. The menu is visited twice during the run but is one node in the
    // tree.
    ASSERT_EQ(game->Children().size(), 3u);

    FlowDriver& driver = Engine::GameObject::Create("Flow").AddComponent<FlowDriver>();
    driver.top = game.get();
    // The directive is issued before any frame runs; the tree acts on it when the driver updates
    // its transitions inside StepFrames.
    game->IssueStateDirective(State::Directive::SignalIn, 0, {});
    Engine::StepFrames(20, 1.0f / 60.0f);

    // The parent becomes active before its children, and the second Menu shows that a state which
    // was left can be entered again.
    EXPECT_THAT(sink->Entered("Active"), ElementsAre("Game", "Menu", "Level", "Result", "Menu"));
    EXPECT_EQ(game->CurrentStatus(), StateStatus::Unloaded);
    // any_cast needs the exact stored type, so a score kept as another integer type would throw
    // instead of converting. The value 3 equals the level's TargetScore, and it can still be read
    // although the root is already unloaded.
    EXPECT_EQ(std::any_cast<std::int32_t>(game->GetContextDynamicData("LastScore")), 3);
    EXPECT_EQ(std::any_cast<Difficulty>(game->GetContextDynamicData("Difficulty")), Difficulty::Hard);
    EXPECT_FALSE(Logged("Error"));
}

// Builds the same flow without running it, so the names, data and links checked here come from the
// descriptions alone.
TEST_F(SampleFlowTest, TheGamesDescriptionNamesItsPortsAndLinksItsChildren) {
    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "flows");
    const std::unique_ptr<State> game = StateTreeBuilder::Build(library.Find("Game"), context);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetInputName(0), "Start");
    EXPECT_EQ(game->GetOutputName(0), "Quit");
    EXPECT_EQ(std::any_cast<std::string>(game->GetDynamicData("Title")), "Tiles");
    // A reference into the tree owned by game, valid no longer than that pointer.
    const State& menu = *game->Children()[0];
    EXPECT_EQ(menu.Name(), "Menu");
    // The id of the child's entry in the flow file, the same in each build. It differs from
    // Guid(), which is made anew for each State.
    EXPECT_EQ(menu.InnerStateId(), "0b6f3d1e-8a2c-4f57-b1d9-2e4c6a8f0101");
    // Exit for output 1 means the output is either unlinked or has at least one transition link;
    // signal links alone would give SignalOut.
    EXPECT_EQ(menu.GetOutputDirective(1), State::Directive::Exit);
    // The 0 passed in differs from the expected 3, so the result must have come from the child's
    // configuration.
    EXPECT_EQ(game->Children()[1]->GetStateConfigTyped<std::int32_t>("TargetScore", 0), 3);
}

}  // namespace

namespace {

TEST_F(SampleFlowTest, TheLoaderRunsTheSampleFlowToItsEndAndItsSessionReadsBack) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder; the removal below clears what an earlier process with the same id may have left.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stageflow-sample-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Redirects the persistent path before the loader runs, so that the relative logs path "Logs"
    // ends up inside the temporary folder.
    Engine::Application::SetPersistentDataPathForTests(folder.string());
    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "flows");
    auto settings = std::make_shared<StageflowSettings>();
    settings->SetEnableLogging(true);
    settings->SetLogsPath("Logs");
    Engine::GameObject& flow = Engine::GameObject::Create("Flow");
    StateMachineLoader& loader = flow.AddComponent<StateMachineLoader>();
    // The settings and the root reference are both in place before the first frame, because the
    // loader does its work during StepFrames.
    loader.SetSettings(settings);
    loader.SetRootStateReference(StateDescriptionReference(library.Find("Game")));
    Engine::StepFrames(20, 1.0f / 60.0f);
    EXPECT_TRUE(loader.HasFinished());
    // The loader is destroyed at once, without waiting for another frame, before its session file
    // is listed and read.
    Engine::Object::DestroyImmediate(&flow);

    std::vector<std::filesystem::path> sessions;
    // directory_iterator throws when the folder does not exist, so a run that wrote no logs fails
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Logs")) {
        sessions.push_back(entry.path());
    }
    // One run writes one session file; the assertion also guards the sessions[0] accesses below.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].extension(), ".stageflowbin");
    OptionalTree tree;
    OptionalLog log;
    // tree and log are filled by the call. It is an ASSERT because both are dereferenced
    // afterwards.
    ASSERT_TRUE(DebuggerController::LoadLog(sessions[0].string(), tree, log));
    std::vector<std::string> names;
    for (const HierarchyElement& element : *tree) {
        names.push_back(element.name);
    }
    // The recorded hierarchy has a Root above Game, which the directly built tree of the first
    // test lacks. It lists states rather than visits, so Menu appears once, parents ahead of their
    // children.
    EXPECT_THAT(names, ElementsAre("Root", "Game", "Menu", "Level", "Result"));
    EXPECT_FALSE(log->GetDirectives().empty());
    // The path override is application-wide and would carry over into later tests, so it is
    // cleared before the folder is deleted.
    Engine::Application::SetPersistentDataPathForTests(std::nullopt);
    std::filesystem::remove_all(folder);
}

}  // namespace
