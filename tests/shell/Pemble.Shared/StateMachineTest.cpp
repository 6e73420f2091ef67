/*
 * Drives a state machine for application states and checks which states are entered, left and
 * updated, and in what order. The fixture's states write their calls to one shared journal, which
 * the tests compare with an exact list. Transitions are requested by event, queued and made one
 * per Update, after the current state has been updated; a synchronous request is made at once if
 * nothing is waiting. A request without a table entry or a registered target is dropped with a
 * warning.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"

using namespace Pemble::Shared;

namespace {

// A state that writes its calls to a shared journal.
class JournalState final : public AppState {
public:
    JournalState(AppStates id, IAppStateMachine& machine, std::vector<std::string>& journal)
        : AppState(id, machine), journal(journal) {}

    // Writes the state's own id first and then the id passed in, which on a change is the state
    // being left: "Splash.Enter(Init)" means that Splash was entered from Init.
    void OnEnter(AppStates stateId, std::shared_ptr<const IStateContext>) override {
        journal.push_back(Runtime::EnumName(id) + ".Enter(" + Runtime::EnumName(stateId) + ")");
    }
    void OnExit() override { journal.push_back(Runtime::EnumName(id) + ".Exit"); }
    void Update() override { journal.push_back(Runtime::EnumName(id) + ".Update"); }

private:
    // Refers to a vector owned by the test, so calls to several states land in one list in the
    // order they happen. The vector must be alive whenever the state is called.
    std::vector<std::string>& journal;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        // Only the text is kept, so the tests can check the wording of a message but not its type.
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& line, const std::string&, Engine::LogType) { log.push_back(line); });
        init = Make(AppStates::Init);
        machine.RegisterState(init);
        machine.Init(init, nullptr);
        for (const AppStates id : {AppStates::Splash, AppStates::Meta, AppStates::Game}) {
            machine.RegisterState(Make(id));
        }
        // Fills the table of allowed changes. The tests rely on Init to Splash or Game, Splash to
        // Meta, Game to Meta and Meta to Game, and on there being no entry from Init by Meta.
        RegisterAppTransitions(machine);
        // Init has already entered the start state and written that down; clearing the journal
        // lets each test list only the calls it causes.
        journal.clear();
    }
    void TearDown() override { Engine::Reset(); }

    std::shared_ptr<JournalState> Make(AppStates id) { return std::make_shared<JournalState>(id, machine, journal); }
    // Empties the journal as it returns it, so the next comparison covers only what has happened
    // since.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // Searches all lines since SetUp, so a message from an earlier step can satisfy a later check;
    // the fragment should be specific to its case.
    bool Logged(const std::string& fragment) const {
        return std::any_of(log.begin(), log.end(),
                           [&fragment](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    AppStateMachine machine;
    std::shared_ptr<JournalState> init;
    std::vector<std::string> journal;
    std::vector<std::string> log;
};

TEST_F(StateMachineTest, InitEntersTheStateWithItsOwnIdAndTransitionsAreLogged) {
    AppStateMachine other;
    std::vector<std::string> otherJournal;
    // Uses a machine and journal of its own, because the fixture has already cleared the entry
    // that shows which id the start state is given.
    other.Init(std::make_shared<JournalState>(AppStates::Meta, other, otherJournal), nullptr);
    EXPECT_EQ(otherJournal, (std::vector<std::string>{"Meta.Enter(Meta)"}));

    // The request goes through the state and is only queued, so the journal stays empty until
    // Update.
    init->Transition(AppStateEvents::Splash, nullptr, false);
    EXPECT_TRUE(journal.empty());
    machine.Update();
    // The old state gets its update before it is left, and the new state has to wait for the next
    // Update to get its first one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init.Update", "Init.Exit", "Splash.Enter(Init)"}));
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Splash);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Enter State:Splash Exit State: Init");
}

TEST_F(StateMachineTest, OneQueuedTransitionIsMadePerUpdateInOrder) {
    machine.Transition(AppStateEvents::Splash, nullptr, false);
    // The table has no change from Init by Meta, yet this request succeeds: it is looked up when
    // its turn comes, and by then the current state is Splash.
    machine.Transition(AppStateEvents::Meta, nullptr, false);
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Splash);
    EXPECT_EQ(machine.PendingTransitionCount(), 1U);
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Meta);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init.Update", "Init.Exit", "Splash.Enter(Init)", "Splash.Update",
                                                "Splash.Exit", "Meta.Enter(Splash)"}));
}

TEST_F(StateMachineTest, ASynchronousTransitionIsMadeAtOnceOnlyWithAnEmptyQueue) {
    machine.Transition(AppStateEvents::Play, nullptr, true);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Game);
    // There is no "Init.Update" here because the change was made inside the Transition call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init.Exit", "Game.Enter(Init)"}));

    machine.Transition(AppStateEvents::Meta, nullptr, false);
    // Running at once would overtake the queued Meta. By waiting, the requests take the machine
    // from Game to Meta and back to Game.
    machine.Transition(AppStateEvents::Play, nullptr, true);  // waits its turn
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Game);
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Meta);
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Game);
}

// A change the table lacks is ignored with a warning: no exit, no exception, the state
// stays entered. Two leaves asked in one frame (Game -> Meta twice) make the second one so.
TEST_F(StateMachineTest, AnUnknownTransitionIsIgnoredWithAWarningAndTheStateStaysEntered) {
    machine.Transition(AppStateEvents::Meta, nullptr, false);  // no (Meta, Init) entry
    EXPECT_NO_THROW(machine.Update());
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init.Update"}));
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Init);
    // The refused request is used up, so the next Update does not try it again.
    EXPECT_EQ(machine.PendingTransitionCount(), 0U);
    EXPECT_TRUE(Logged("State machine: no transition (Meta, Init); ignored."));

    // The queue is empty again, so this goes straight to Game and prepares the two leaves that
    // follow.
    machine.Transition(AppStateEvents::Play, nullptr, true);
    machine.Transition(AppStateEvents::Meta, nullptr, false);
    machine.Transition(AppStateEvents::Meta, nullptr, false);
    machine.Update();
    machine.Update();
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Meta);
    EXPECT_TRUE(Logged("State machine: no transition (Meta, Meta); ignored."));

    // A target without a registered state is ignored the same way.
    AppStateMachine sparse;
    std::vector<std::string> sparseJournal;
    auto first = std::make_shared<JournalState>(AppStates::Init, sparse, sparseJournal);
    // Only Init is registered here, but the table has its entry from Init to Splash, so it is the
    // missing target that stops the change.
    sparse.RegisterState(first);
    sparse.Init(first, nullptr);
    RegisterAppTransitions(sparse);
    sparse.Transition(AppStateEvents::Splash, nullptr, false);
    EXPECT_NO_THROW(sparse.Update());
    EXPECT_EQ(sparse.GetCurrentState(), AppStates::Init);
    EXPECT_TRUE(Logged("is not registered; ignored."));
}

TEST_F(StateMachineTest, ADuplicateTableEntryIsRefused) {
    try {
        // The key is the event with the source state, so this entry clashes with the existing one
        // although its target is Meta and not Splash.
        machine.RegisterTransition(AppStateEvents::Splash, AppStates::Init, AppStates::Meta);
        FAIL() << "expected ArgumentException";
    } catch (const Runtime::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: (Splash, Init)");
    }
}

TEST_F(StateMachineTest, TearDownExitsAndShutdownStopsUpdates) {
    machine.TearDown();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init.Exit"}));
    // Requested before the shutdown, so that the Update below would have a change to make if the
    // machine were still running.
    machine.Transition(AppStateEvents::Splash, nullptr, false);
    machine.Shutdown();
    EXPECT_TRUE(machine.IsShutdown());
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.Update();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
