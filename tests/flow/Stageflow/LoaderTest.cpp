// The loader over the real engine: the root's ports, building from descriptions, finishing
// through the top state's first output, ending on destruction, and saving the session.
#include <Engine/Application.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Clock.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp>
#include <Vesk/Stageflow/Core/StateMachineLoader.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Data/StateLoadableClass.hpp>
#include <Vesk/Stageflow/Debugger/DebuggerController.hpp>

#include <filesystem>
#include <fstream>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
namespace fs = std::filesystem;

namespace {

// Runs a complete flow through the loader component: a description becomes a root with one top
// state, frames drive it, and leaving by the top state's first output ends it. The top state's
// logic is created by its registered name, so tests steer it through a static exit port that must
// be set before frames are stepped. The loader builds nothing until the engine runs, which lets
// MakeLoader set the reference and settings after adding the component. Later tests destroy or
// reset a loader and check the exit and the saved session.
constexpr float kDt = 1.0f / 60.0f;

// Leaves through the output in ExitPort() on its second update.
class LeavingLogic : public StateLogic {
public:
    // Static because the loader creates the logic by name and a test has no instance to configure.
    // The value outlives a test, so SetUp puts it back to 0.
    static std::int32_t& ExitPort() {
        static std::int32_t port = 0;
        return port;
    }
    void StateEnter(std::int32_t) override { Journal().push_back("top.Enter"); }
    void StateUpdate() override {
        // The equality makes the logic send once, not on every later update. A negative port means
        // it never leaves, which keeps the flow running for the tests that end it from outside.
        if (++updates_ == 2 && ExitPort() >= 0) {
            StateSendSignal(ExitPort());
        }
    }
    void StateExit(const std::optional<std::int32_t> port) override {
        Journal().push_back("top.Exit(" + (port ? std::to_string(*port) : std::string("none")) + ")");
    }

private:
    int updates_ = 0;
};

class LoaderTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // This name has to match the one given to the class loadable below, or the top state would
        // get no logic.
        StateMachineTypes::Register<LeavingLogic>("FlowTest.LeavingLogic");
        LeavingLogic::ExitPort() = 0;
        top = std::make_shared<StateDescription>("Top");
        // The ids 5, 7 and 8 differ from the root's 0 and 1, so a link that mixes up an id with a
        // position is noticed.
        top->inputPorts = {PortDescription(5, "In")};
        top->outputPorts = {PortDescription(7, "Done"), PortDescription(8, "Other")};
        top->Loadable = std::make_shared<StateLoadableClass>("LeavingLogic", "FlowTest.LeavingLogic");
    }

    // The component belongs to the new game object, so the returned reference is good until that
    // object is destroyed or the engine is reset.
    StateMachineLoader& MakeLoader(std::shared_ptr<StageflowSettings> settings = nullptr) {
        Engine::GameObject& object = Engine::GameObject::Create("Flow");
        StateMachineLoader& made = object.AddComponent<StateMachineLoader>();
        made.SetRootStateReference(StateDescriptionReference(top));
        made.SetSettings(std::move(settings));
        return made;
    }

    std::shared_ptr<StateDescription> top;
};

TEST_F(LoaderTest, TheRootHasPortsZeroAndOneLinkedToTheTopStatesFirstPorts) {
    StateMachineLoader& loader = MakeLoader();
    EXPECT_TRUE(loader.HasFinished());  // nothing built yet
    Engine::StepFrames(2, kDt);
    StateRoot* const root = loader.RootState();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Root");
    EXPECT_EQ(root->InputPorts()[0].id, 0);
    EXPECT_EQ(root->InputPorts()[0].name, "Input 0");
    EXPECT_EQ(root->OutputPorts()[0].id, 1);
    EXPECT_EQ(root->OutputPorts()[0].name, "Output 0");
    // Signals travel from root input 0 to the top state's input 5, and from its output 7 to root
    // output 1. Output 8 gets no such link, which is why leaving through it does not finish the
    // flow.
    ASSERT_NE(root->InLinks().Find(0), nullptr);
    EXPECT_EQ(root->InLinks().Find(0)->front().TargetPoint, 5);
    const State& topState = *root->Children()[0];
    ASSERT_NE(topState.OutLinks().Find(7), nullptr);
    EXPECT_EQ(topState.OutLinks().Find(7)->front().TargetPoint, 1);
    EXPECT_EQ(loader.gameObject().transform().childCount(), 1u);  // "Loaded"
    EXPECT_FALSE(loader.HasFinished());
}

TEST_F(LoaderTest, LeavingThroughTheFirstOutputFinishesTheFlowAndAnotherOutputDoesNot) {
    StateMachineLoader& loader = MakeLoader();
    Engine::StepFrames(8, kDt);
    EXPECT_TRUE(loader.HasFinished());
    EXPECT_EQ(loader.RootState()->CurrentStatus(), StateStatus::Unloaded);

    // The reset clears the first flow so the second starts from nothing. The loader reference from
    // above must not be used after this point.
    Engine::Reset();
    ResetStageflowForTests();
    // Registered again because the test reset has just run; the second loader needs the name to
    // create its logic.
    StateMachineTypes::Register<LeavingLogic>("FlowTest.LeavingLogic");
    // Port 1 stands for the second output, id 8. The top state leaves, but nothing carries that
    // exit to the root, so the root stays Active.
    LeavingLogic::ExitPort() = 1;
    StateMachineLoader& other = MakeLoader();
    Engine::StepFrames(8, kDt);
    EXPECT_FALSE(other.HasFinished());
    EXPECT_EQ(other.RootState()->CurrentStatus(), StateStatus::Active);
}

TEST_F(LoaderTest, WithoutARootReferenceTheLoaderLogsAndStaysIdle) {
    // Built by hand instead of through MakeLoader, which would set a reference. An idle loader
    // counts as finished, so code waiting for it does not hang.
    StateMachineLoader& loader = Engine::GameObject::Create("Flow").AddComponent<StateMachineLoader>();
    Engine::StepFrames(2, kDt);
    EXPECT_TRUE(Logged("Error: No root state defined! State machine cannot start!"));
    EXPECT_TRUE(loader.HasFinished());
    EXPECT_EQ(loader.RootState(), nullptr);
}

TEST_F(LoaderTest, DestroyingTheLoaderEndsTheTopStateAtOnceWithoutAnExitPoint) {
    // Keeps the top state running until the loader is destroyed.
    LeavingLogic::ExitPort() = -1;
    StateMachineLoader& loader = MakeLoader();
    Engine::StepFrames(4, kDt);
    Journal().clear();
    // No frame is stepped afterwards, so the exit has to happen within this call. It carries no
    // port because the state did not choose to leave.
    Engine::Object::DestroyImmediate(&loader.gameObject());
    EXPECT_THAT(Journal(), ::testing::ElementsAre("top.Exit(none)"));
}

TEST(SessionFileNameTest, FormatsTheLocalTimeWithTwoDigitFields) {
    // Single-digit values show the padding: month 3 becomes 03 and second 9 becomes 09. With fixed
    // widths, names sort by time. The flag picks the text or the binary extension.
    const Runtime::DateTime at(2025, 3, 3, 14, 5, 9, Runtime::DateTimeKind::Local);
    EXPECT_EQ(StateMachineLoader::SessionFileName("Logs", at, true), "Logs/2025-03-03 14-05-09.stageflow");
    EXPECT_EQ(StateMachineLoader::SessionFileName("Logs", at, false), "Logs/2025-03-03 14-05-09.stageflowbin");
}

TEST_F(LoaderTest, WithLoggingOnTheSessionIsSavedAndOldSessionsTrimmedWhenTheLoaderGoes) {
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears leftovers from an earlier run.
    const fs::path folder = fs::temp_directory_path() / ("stageflow-loader-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    Engine::Application::SetPersistentDataPathForTests(folder.string());
    fs::create_directories(folder / "Logs");
    for (const char* old : {"2000-01-01 00-00-01.stageflow", "2000-01-01 00-00-02.stageflow"}) {
        std::ofstream(folder / "Logs" / old) << "{}";
        // Dated an hour back so that the session saved now is clearly newer than both files.
        fs::last_write_time(folder / "Logs" / old, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    auto settings = std::make_shared<StageflowSettings>();
    settings->SetEnableLogging(true);
    settings->SetSaveLogDataAsText(true);
    settings->SetLogsPath("Logs");
    // Two old files and the new session make three, so one has to go. The file ending in 01 is the
    // oldest and is removed, leaving the one ending in 02 and the new session.
    settings->SetMaxNumDebugLogs(2);
    StateMachineLoader& loader = MakeLoader(settings);
    Engine::StepFrames(8, kDt);
    // Destroy takes effect later, so one more frame is stepped before the folder is read.
    Engine::Object::Destroy(loader.gameObject());
    Engine::StepFrames(1, kDt);

    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Logs")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives no fixed order. After sorting, the name from 2000 comes first and
    // the new session is names[1].
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "2000-01-01 00-00-02.stageflow");
    OptionalTree tree;
    OptionalLog log;
    ASSERT_TRUE(DebuggerController::LoadLog((folder / "Logs" / names[1]).string(), tree, log));
    // Root and Top make two entries at least, with the root first and without a parent.
    ASSERT_GE(tree->size(), 2u);
    EXPECT_EQ((*tree)[0].name, "Root");
    EXPECT_FALSE((*tree)[0].parent);
    EXPECT_FALSE(log->GetTransitions().empty());
    Engine::Application::SetPersistentDataPathForTests(std::nullopt);
    fs::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(LoaderTest, ATopStateWithoutInputsIsNotLinkedAndNeverWakes) {
    // Changed before the loader is made, since the tree is built from this description. With no
    // input to link to, the root becomes Active alone and the top state's logic is never entered.
    top->inputPorts.clear();
    StateMachineLoader& loader = MakeLoader();
    Engine::StepFrames(4, kDt);
    ASSERT_NE(loader.RootState(), nullptr);
    EXPECT_EQ(loader.RootState()->InLinks().Find(0), nullptr);
    EXPECT_EQ(loader.RootState()->CurrentStatus(), StateStatus::Active);
    EXPECT_THAT(Journal(), ::testing::IsEmpty());
}

}  // namespace

namespace {

TEST_F(LoaderTest, ALoggingLoaderStillRunningWhenTheEngineResetsEndsQuietly) {
    const fs::path folder = fs::temp_directory_path() / ("stageflow-reset-" + std::to_string(::getpid()));
    Engine::Application::SetPersistentDataPathForTests(folder.string());
    auto settings = std::make_shared<StageflowSettings>();
    settings->SetEnableLogging(true);
    settings->SetLogsPath("Logs");
    LeavingLogic::ExitPort() = -1;
    MakeLoader(settings);
    Engine::StepFrames(4, kDt);
    // The flow is still running and being logged here. The reset must end both without trouble and
    // leave no debugger object behind for the next test.
    Engine::Reset();
    EXPECT_EQ(Engine::GameObject::Find("DebuggerController"), nullptr);
    Engine::Application::SetPersistentDataPathForTests(std::nullopt);
    fs::remove_all(folder);
}

}  // namespace
