// The six inner states and the transition loop: delivery order of waiting inputs, exits
// forced by a parent, children loaded at the parent's command, asynchronous loads and the
// settling limit.
#include <Vesk/Stageflow/Data/StateLoadableClass.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::ElementsAre;

namespace {

// Drives a parent state and its children one frame at a time and compares the resulting statuses
// and journal entries with the expected order. A test queues a directive or arms a logic to send,
// and a later Tick carries it out, so the number of Tick calls between a cause and its check is
// part of what is tested. Children hang under the shared parent P, whose input 0 leads to their
// input 0, so waking P wakes them too. Loads either finish at once or wait until the test
// completes them by hand.
class InnerStatesTest : public FlowFixture {
protected:
    // A child that loads through `loadable` under parent P (1 in, 1 out; P.in0 -> child.in0).
    State& AddChild(const std::string& name, std::unique_ptr<StateLoadableDescription> loadable, int inputs = 1,
                    bool loadOnParentEnter = false) {
        // The child gets a raw pointer to its parent, while the parent takes ownership of the
        // child below. Its input ports are numbered from 0, so inputs = 3 gives ids 0, 1 and 2,
        // but just input 0 is linked.
        auto child = std::make_unique<State>(name, inputs, 1, loadOnParentEnter, std::move(loadable), context,
                                             parent.get());
        std::vector<PortDescription> in;
        for (int i = 0; i < inputs; ++i) {
            in.emplace_back(i, "");
        }
        child->SetInputPorts(std::move(in));
        child->SetOutputPorts({PortDescription(0, "")});
        // Taken before the move. Moving the unique_ptr does not move the State, so the reference
        // stays good for as long as the parent keeps the child.
        State& made = *child;
        parent->AddChild(std::move(child));
        parent->LinkChildToInPoint(made, 0, 0, LinkType::Transition);
        return made;
    }

    void Start() {
        // The signal is merely queued here; the Tick that follows does the transition. A child
        // whose load finishes at once can therefore be Active when Start returns, while a slower
        // one is still Loading.
        parent->IssueStateDirective(State::Directive::SignalIn, 0, {});
        Tick(*parent);
    }

    // Must stay declared above parent, because members are initialized in declaration order and
    // parent's initializer uses this pointer.
    std::shared_ptr<RecordingLogic> parentLogic = std::make_shared<RecordingLogic>("P");
    std::unique_ptr<State> parent = MakeState("P", 1, 1, nullptr, parentLogic);
};

TEST_F(InnerStatesTest, InputsWaitingWhileLoadingAreDeliveredInTheOrderReceived) {
    auto logic = std::make_shared<RecordingLogic>("S");
    auto loadable = std::make_unique<TestLoadable>(logic, false);
    // Keeps access to the loadable after the state has taken the unique_ptr. The tests that finish
    // a load by hand or count unloads rely on the same step.
    TestLoadable& load = *loadable;
    auto state = std::make_unique<State>("S", 3, 1, false, std::move(loadable), context, nullptr);
    state->SetInputPorts({PortDescription(0, ""), PortDescription(1, ""), PortDescription(2, "")});
    // Port 2 is signalled before port 0, so delivery sorted by port number would give a different
    // journal from delivery by arrival.
    state->IssueStateDirective(State::Directive::SignalIn, 2, {});
    Tick(*state);
    state->IssueStateDirective(State::Directive::SignalIn, 0, {});
    EXPECT_EQ(state->CurrentStatus(), StateStatus::Loading);
    load.Complete();
    // Two frames are needed after the load completes: one to notice it, and one to enter and hand
    // over the waiting inputs. The first arrival also names the entry port, hence Enter(2)
    // followed by Signal(2) and Signal(0).
    Tick(*state);
    Tick(*state);
    EXPECT_EQ(state->CurrentStatus(), StateStatus::Active);
    EXPECT_THAT(Journal(), ElementsAre("S.Attached()", "S.Enter(2)", "S.Signal(2,entry)", "S.Signal(0,entry)"));
}

// Keeps the parameters it was woken with.
class ParameterProbe : public RecordingLogic {
public:
    using RecordingLogic::RecordingLogic;
    void StateEnter(const std::int32_t port) override {
        RecordingLogic::StateEnter(port);
        // Copied during the enter call, so the test can look at the values after the frame is
        // over.
        woken = Owner()->GetStateInputParameters();
    }
    SignalParameters woken;
};

TEST_F(InnerStatesTest, ChildrenAreWokenWithTheParametersTheParentGotWhileUnloaded) {
    auto probe = std::make_shared<ParameterProbe>("K");
    State& child = AddChild("K", std::make_unique<TestLoadable>(probe));
    (void)child;
    // The value 42 is sent to P while it is unloaded and must still be there when P's own entry
    // wakes K through the link.
    parent->IssueStateDirective(State::Directive::SignalIn, 0, {std::any(42)});
    Tick(*parent);
    ASSERT_EQ(probe->woken.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(probe->woken[0]), 42);
}

TEST_F(InnerStatesTest, ASignalReceivedWhileLoadingKeepsOnlyItsPort) {
    auto logic = std::make_shared<ParameterProbe>("S");
    auto loadable = std::make_unique<TestLoadable>(logic, false);
    TestLoadable& load = *loadable;
    State state("S", 1, 1, false, std::move(loadable), context, nullptr);
    state.SetInputPorts({PortDescription(0, "")});
    state.IssueStateDirective(State::Directive::SignalIn, 0, {std::any(1)});
    Tick(state);
    // This second signal arrives during the load. Its value 2 must not replace the 1 that started
    // the load, so the logic enters with a single parameter equal to 1.
    state.IssueStateDirective(State::Directive::SignalIn, 0, {std::any(2)});
    load.Complete();
    Tick(state);
    Tick(state);
    ASSERT_EQ(logic->woken.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(logic->woken[0]), 1);
}

TEST_F(InnerStatesTest, AStateEndedByItsParentExitsWithoutAnExitPoint) {
    auto child = std::make_shared<RecordingLogic>("A");
    AddChild("A", std::make_unique<TestLoadable>(child));
    Start();
    Journal().clear();
    // Arms P to send through its output 0. The next frame's update sends and the frame after that
    // transitions, so two ticks are needed. The child is closed first, with no port of its own,
    // and then P leaves through port 0.
    parentLogic->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_THAT(Journal(), ElementsAre("A.Exit(none)", "P.Exit(0)"));
    EXPECT_EQ(parent->CurrentStatus(), StateStatus::Unloaded);
}

TEST_F(InnerStatesTest, AChildLoadedByItsParentStaysInactiveAfterItsExitAndUnloadsWithTheParent) {
    auto child = std::make_shared<RecordingLogic>("A");
    auto loadable = std::make_unique<TestLoadable>(child);
    TestLoadable& load = *loadable;
    // The last argument makes the parent load this child when it is entered itself, instead of
    // leaving the load to the child's first signal. That choice also decides who unloads it.
    State& a = AddChild("A", std::move(loadable), 1, true);
    Start();
    // The parent finishes loading its children in its update and enters Active a frame later.
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Inactive);
    Tick(*parent);
    ASSERT_EQ(a.CurrentStatus(), StateStatus::Active);
    EXPECT_TRUE(a.LoadExternallyManaged());
    child->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Inactive);
    // The child has left but its load is kept, since the parent manages it. The count rises to 1
    // only after the parent has gone too.
    EXPECT_EQ(load.unloads, 0);
    parentLogic->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(parent->CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(load.unloads, 1);
}

TEST_F(InnerStatesTest, AChildLoadedByItsOwnSignalUnloadsWhenItExits) {
    auto child = std::make_shared<RecordingLogic>("A");
    auto loadable = std::make_unique<TestLoadable>(child);
    TestLoadable& load = *loadable;
    State& a = AddChild("A", std::move(loadable));
    Start();
    // Same exit as in the parent-managed case, but this child was loaded by its own signal, so
    // leaving also unloads it while the parent stays.
    child->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(load.unloads, 1);
}

TEST_F(InnerStatesTest, AnAsynchronousChildTakesItsSignalInThePassAfterItsLoad) {
    auto child = std::make_shared<RecordingLogic>("A");
    auto loadable = std::make_unique<TestLoadable>(child, false);
    TestLoadable& load = *loadable;
    State& a = AddChild("A", std::move(loadable));
    Start();
    // An extra frame with the load still open shows that waiting alone does not move the child on.
    Tick(*parent);
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Loading);
    load.Complete();
    Tick(*parent);  // the load is noticed in the update
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Loading);
    Tick(*parent);
    EXPECT_EQ(a.CurrentStatus(), StateStatus::Active);
}

TEST_F(InnerStatesTest, ChildrenThatNeverSettleEndThePassAfterFiveHundredIterations) {
    auto loadable = std::make_unique<TestLoadable>(std::make_shared<RecordingLogic>("A"), false);
    loadable->claimsAtomic = true;  // re-run by every iteration, yet never done
    AddChild("A", std::move(loadable));
    try {
        // The exception comes out of the Tick inside Start, so the whole call has to sit in the
        // try block.
        Start();
        FAIL() << "no exception";
    } catch (const TransitionLimitException& error) {
        EXPECT_STREQ(error.what(),
                     "Exception while transitioning \"P\". Please check the StateDescription and make sure that all "
                     "the transitions are correct.");
    }
}

TEST_F(InnerStatesTest, AChildLoadingItsChildrenIsNotReRunBySettlingAndActivatesOnceTheyAreLoaded) {
    // C has no loadable of its own, so what holds it back is its child G, which is loaded on C's
    // command and needs no link or signal for that.
    State& c = AddChild("C", nullptr);
    auto grandchildLoad = std::make_unique<TestLoadable>(std::make_shared<RecordingLogic>("G"), false);
    grandchildLoad->claimsAtomic = true;  // would loop in the settling iterations if C were re-run
    TestLoadable& load = *grandchildLoad;
    auto g = std::make_unique<State>("G", 1, 1, true, std::move(grandchildLoad), context, &c);
    c.AddChild(std::move(g));
    // Not throwing is the main check: G claims to be atomic and unfinished, which would use up the
    // settling limit if C were run again within the pass.
    EXPECT_NO_THROW(Start());
    EXPECT_EQ(c.CurrentInnerStateKind(), State::InnerStateKind::LoadingChildren);
    load.Complete();
    Tick(*parent);
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(c.CurrentStatus(), StateStatus::Active);
}

TEST_F(InnerStatesTest, AFailedLoadActivatesWithoutLogicAndStillRoutes) {
    // A blank class name makes the load end in Error. The state must still become Active with no
    // logic and pass the signal on to G, or one bad description would block everything below it.
    State& broken = AddChild("Broken", std::make_unique<StateLoadableClass>("", "   "));
    auto grandchild = std::make_shared<RecordingLogic>("G");
    auto g = std::make_unique<State>("G", 1, 1, false, std::make_unique<TestLoadable>(grandchild), context, &broken);
    g->SetInputPorts({PortDescription(0, "")});
    State& gRef = *g;
    broken.AddChild(std::move(g));
    broken.LinkChildToInPoint(gRef, 0, 0, LinkType::Transition);
    Start();
    EXPECT_EQ(broken.CurrentStatus(), StateStatus::Active);
    EXPECT_EQ(broken.AttachedLogic(), nullptr);
    EXPECT_EQ(gRef.CurrentStatus(), StateStatus::Active);
}

TEST_F(InnerStatesTest, ASignalSentFromEnterLeavesInTheNextFramesPass) {
    class SendOnEnter : public RecordingLogic {
    public:
        using RecordingLogic::RecordingLogic;
        // Sends while the state is still being entered. The base method is not called, so A leaves
        // no enter entry in the journal.
        void StateEnter(const std::int32_t) override { StateSendSignal(0); }
    };
    auto a = std::make_shared<SendOnEnter>("A");
    auto b = std::make_shared<RecordingLogic>("B");
    State& first = AddChild("A", std::make_unique<TestLoadable>(a));
    auto second = std::make_unique<State>("B", 1, 1, false, std::make_unique<TestLoadable>(b), context, parent.get());
    second->SetInputPorts({PortDescription(0, "")});
    State& bRef = *second;
    parent->AddChild(std::move(second));
    parent->LinkChildToChild(first, 0, bRef, 0, LinkType::Transition);
    // Drops what setup may have recorded, so the last directive seen below comes from this run.
    sink->directives.clear();
    Start();
    // Issued after A's update in the same frame...
    ASSERT_FALSE(sink->directives.empty());
    // A's signal is recorded as an Exit directive in the first frame, but B is still Unloaded
    // then. B wakes one Tick later.
    EXPECT_EQ(sink->directives.back().m_stateName, "A");
    EXPECT_EQ(sink->directives.back().m_directive, State::Directive::Exit);
    EXPECT_EQ(bRef.CurrentStatus(), StateStatus::Unloaded);
    // ...and carried along the link in the next pass.
    Tick(*parent);
    EXPECT_EQ(bRef.CurrentStatus(), StateStatus::Active);
}

TEST_F(InnerStatesTest, TransitionsAreLoggedWithTheOldAndNewInnerState) {
    Start();
    // One Tick takes P through three steps, and each is reported separately, so a listener also
    // sees the states passed through within a frame.
    EXPECT_THAT(sink->TransitionTexts(),
                ElementsAre("P:Unloaded>Loading", "P:Loading>Inactive", "P:Inactive>Active"));
}

// Pairs an inner state with the status shown to callers. Six kinds map onto five statuses, because
// LoadingChildren is reported as Loading, just like a state's own load.
struct StatusCase {
    State::InnerStateKind kind;
    StateStatus status;
};

class StatusMapTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusMapTest, ReportsTheMappedStatus) { EXPECT_EQ(State::StatusOf(GetParam().kind), GetParam().status); }

// A new inner state kind needs a row here, since the parameterized test checks nothing beyond the
// listed pairs.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StatusMapTest,
    ::testing::Values(StatusCase{State::InnerStateKind::Unloaded, StateStatus::Unloaded},
                      StatusCase{State::InnerStateKind::Loading, StateStatus::Loading},
                      StatusCase{State::InnerStateKind::LoadingChildren, StateStatus::Loading},
                      StatusCase{State::InnerStateKind::Inactive, StateStatus::Inactive},
                      StatusCase{State::InnerStateKind::Active, StateStatus::Active},
                      StatusCase{State::InnerStateKind::UnloadingChildren, StateStatus::Unloading}));

}  // namespace
