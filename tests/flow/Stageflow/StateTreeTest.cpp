// The state node: how a logic's send becomes a directive, how signals travel along links,
// port names, identities and the inspection views.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Logic/StateLogicBehaviour.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class StateTreeTest : public FlowFixture {
protected:
    // Parent P (1 in, 1 out) with children A (1 in, 2 out), B and C (1 in, 1 out each);
    // P.in0 -> A.in0. The test links A's outputs.
    void BuildTree() {
        // The logics are handed over here, so a test that wants another logic for A has to replace
        // logicA before calling BuildTree.
        parent = MakeState("P", 1, 1);
        auto a = MakeState("A", 1, 2, parent.get(), logicA);
        auto b = MakeState("B", 1, 1, parent.get(), logicB);
        auto c = MakeState("C", 1, 1, parent.get(), logicC);
        // The raw pointers are taken before the unique_ptrs are moved into the parent. They stay
        // valid as long as the parent does, since only ownership moves.
        A = a.get();
        B = b.get();
        C = c.get();
        parent->AddChild(std::move(a));
        parent->AddChild(std::move(b));
        parent->AddChild(std::move(c));
        parent->LinkChildToInPoint(*A, 0, 0, LinkType::Transition);
    }

    // One tick is enough to enter P and, through its input link, A. The journal is cleared
    // afterwards so that the tests see only what happens from then on.
    void Start() {
        parent->IssueStateDirective(State::Directive::SignalIn, 0, {});
        Tick(*parent);
        Journal().clear();
    }

    std::unique_ptr<State> parent;
    State* A = nullptr;
    State* B = nullptr;
    State* C = nullptr;
    // Shared with the states, so a test can still change a logic, for example its sendOnUpdate,
    // after the tree has been built.
    std::shared_ptr<RecordingLogic> logicA = std::make_shared<RecordingLogic>("A");
    std::shared_ptr<RecordingLogic> logicB = std::make_shared<RecordingLogic>("B");
    std::shared_ptr<RecordingLogic> logicC = std::make_shared<RecordingLogic>("C");
};

// One row of the table below: the kinds of link put on A's output 0 and the directive that a send
// through it must become. The name is used as the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct DirectiveCase {
    const char* name;
    std::vector<LinkType> links;
    State::Directive expected;
};

class OutputDirectiveTest : public StateTreeTest, public ::testing::WithParamInterface<DirectiveCase> {};

// An output gives SignalOut when it has links and all of them are signals. With no link, or with a
// transition among them, it gives Exit.
TEST_P(OutputDirectiveTest, FollowsTheLinksOfTheOutput) {
    BuildTree();
    for (const LinkType type : GetParam().links) {
        // All links go to the same input of B, since the directive depends on their types and
        // number and not on where they lead.
        parent->LinkChildToChild(*A, 0, *B, 0, type);
    }
    EXPECT_EQ(A->GetOutputDirective(0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OutputDirectiveTest,
    ::testing::Values(DirectiveCase{"Unlinked", {}, State::Directive::Exit},
                      DirectiveCase{"OneSignal", {LinkType::Signal}, State::Directive::SignalOut},
                      DirectiveCase{"TwoSignals", {LinkType::Signal, LinkType::Signal}, State::Directive::SignalOut},
                      DirectiveCase{"SignalAndTransition", {LinkType::Signal, LinkType::Transition},
                                    State::Directive::Exit},
                      DirectiveCase{"Transition", {LinkType::Transition}, State::Directive::Exit}),
    [](const ::testing::TestParamInfo<DirectiveCase>& info) { return info.param.name; });

// Two ticks are needed: in the first, A's update sends and the exit is issued; in the second it is
// carried out.
TEST_F(StateTreeTest, AnUnlinkedOutputExitsTheStateAndNobodyReceivesASignal) {
    BuildTree();
    Start();
    logicA->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_THAT(Journal(), ElementsAre("A.Exit(0)"));
    EXPECT_EQ(A->CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(B->CurrentStatus(), StateStatus::Unloaded);
}

// The links are served in the order they were made: B is attached, entered and signalled before C
// is touched. The journal has no A.Exit, as a signal does not end its sender.
TEST_F(StateTreeTest, SignalLinksKeepTheSenderActiveAndReachEverySibling) {
    BuildTree();
    parent->LinkChildToChild(*A, 0, *B, 0, LinkType::Signal);
    parent->LinkChildToChild(*A, 0, *C, 0, LinkType::Signal);
    Start();
    logicA->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(A->CurrentStatus(), StateStatus::Active);
    EXPECT_THAT(Journal(), ElementsAre("B.Attached()", "B.Enter(0)", "B.Signal(0,entry)", "C.Attached()",
                                       "C.Enter(0)", "C.Signal(0,entry)"));
}

// The exit still travels along the signal link, so B becomes active as well as C. A's exit comes
// first in the journal, before either target is entered.
TEST_F(StateTreeTest, OneTransitionLinkAmongSignalLinksTurnsTheSendIntoAnExit) {
    BuildTree();
    parent->LinkChildToChild(*A, 0, *B, 0, LinkType::Signal);
    parent->LinkChildToChild(*A, 0, *C, 0, LinkType::Transition);
    Start();
    logicA->sendOnUpdate = 0;
    Tick(*parent);
    Tick(*parent);
    EXPECT_EQ(A->CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(B->CurrentStatus(), StateStatus::Active);
    EXPECT_EQ(C->CurrentStatus(), StateStatus::Active);
    EXPECT_EQ(Journal().front(), "A.Exit(0)");
}

// A logic that sends twice in one update.
class DoubleSender : public RecordingLogic {
public:
    using RecordingLogic::RecordingLogic;
    // The flag is set before the sends, so the pair goes out once per arming and later updates
    // stay silent.
    void StateUpdate() override {
        if (!sent) {
            sent = true;
            StateSendSignal(0);
            StateSendSignal(1);
        }
    }
    // Starts as true so that the update that runs inside Start() sends nothing.
    bool sent = true;  // armed by the test
};

// A later send replaces an earlier one within the same update. Output 0 is requested and then
// output 1, and the single directive issued is an exit through 1, so C is entered and the link to
// B is never followed.
TEST_F(StateTreeTest, OfTwoSendsInOneUpdateOnlyTheSecondIsIssued) {
    auto sender = std::make_shared<DoubleSender>("A");
    // Has to precede BuildTree, which passes logicA to the state.
    logicA = sender;
    BuildTree();
    parent->LinkChildToChild(*A, 0, *B, 0, LinkType::Transition);
    parent->LinkChildToChild(*A, 1, *C, 0, LinkType::Transition);
    Start();
    // Drops the directives that Start() caused, so that the count of one below covers just the
    // update with the two sends.
    sink->directives.clear();
    sender->sent = false;
    Tick(*parent);
    ASSERT_EQ(sink->directives.size(), 1u);
    EXPECT_EQ(sink->directives[0].m_stateName, "A");
    EXPECT_EQ(sink->directives[0].m_directive, State::Directive::Exit);
    EXPECT_EQ(sink->directives[0].m_point, 1);
    Tick(*parent);
    EXPECT_EQ(B->CurrentStatus(), StateStatus::Unloaded);
    EXPECT_EQ(C->CurrentStatus(), StateStatus::Active);
}

// A has two outputs, so 0 and 1 are valid and both 2 and -1 throw. Sending by a name that matches
// no output does not throw and leaves no request behind.
TEST_F(StateTreeTest, SendingOutsideTheOutputsThrowsAndAnUnknownNameIsIgnored) {
    BuildTree();
    Start();
    EXPECT_THROW(A->SendSignal(2), Runtime::ArgumentOutOfRangeException);
    EXPECT_THROW(A->SendSignal(-1), Runtime::ArgumentOutOfRangeException);
    sink->directives.clear();
    A->SendSignal(std::string("Nowhere"));
    // Issues a pending request directly, without a whole tick, so a directive in the sink could
    // only come from the send by name.
    A->ProcessDirectiveRequest();
    EXPECT_THAT(sink->directives, IsEmpty());
}

// Without port names, the index is used to make one; -1 stands for no port and reads as "None".
TEST_F(StateTreeTest, PortNamesWithoutADescription) {
    BuildTree();
    EXPECT_EQ(A->GetInputName(-1), "None");
    EXPECT_EQ(A->GetOutputName(-1), "None");
    EXPECT_EQ(A->GetInputName(0), "Input 0");
    EXPECT_EQ(A->GetOutputName(1), "Output 1");
}

// The argument is the position in the list, not the port's Id: index 0 gives "Play", whose Id is
// 1. An empty name falls back to the generated one, again by position, so the port with Id 2 reads
// "Output 1".
TEST_F(StateTreeTest, PortNamesComeFromTheDescription) {
    auto description = std::make_shared<StateDescription>("Menu");
    description->inputPorts = {PortDescription(0, "Enter")};
    description->outputPorts = {PortDescription(1, "Play"), PortDescription(2, "")};
    const State state(description, context, nullptr, {});
    EXPECT_EQ(state.GetInputName(0), "Enter");
    EXPECT_EQ(state.GetOutputName(0), "Play");
    EXPECT_EQ(state.GetOutputName(1), "Output 1");
    EXPECT_EQ(state.GetInputName(-1), "None");
}

// The guid belongs to the State and not to its description, so two states built from one
// description can be told apart.
TEST_F(StateTreeTest, StatesOfOneDescriptionHaveTheirOwnGuids) {
    const auto description = std::make_shared<StateDescription>("Menu");
    const State first(description, context, nullptr, {});
    const State second(description, context, nullptr, {});
    EXPECT_NE(first.Guid(), second.Guid());
    for (const std::string& guid : {first.Guid(), second.Guid()}) {
        // 32 hexadecimal digits and 4 hyphens make 36 characters; the pattern also demands lower
        // case.
        EXPECT_EQ(guid.size(), 36u);
        EXPECT_TRUE(::testing::Matches(::testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))(guid))
            << guid;
    }
}

// B has a single input, yet the link asks for port 7. The link is not dropped: its directive still
// reaches B, with the point given as -1.
TEST_F(StateTreeTest, ALinkToAPortTheTargetLacksDeliversIndexMinusOneNamedNone) {
    BuildTree();
    parent->LinkChildToChild(*A, 0, *B, 7, LinkType::Transition);
    Start();
    logicA->sendOnUpdate = 0;
    Tick(*parent);
    // Cleared between the tick that issues A's exit and the tick that delivers it, so the search
    // below meets only the delivery.
    sink->directives.clear();
    Tick(*parent);
    const auto toB = std::find_if(sink->directives.begin(), sink->directives.end(),
                                  [](const LogEventDirective& event) { return event.m_stateName == "B"; });
    ASSERT_NE(toB, sink->directives.end());
    EXPECT_EQ(toB->m_point, -1);
    EXPECT_EQ(toB->m_pointName, "None");
}

TEST_F(StateTreeTest, InspectionViewsShowChildrenAndLinks) {
    BuildTree();
    // Connects A's output 1 to the parent's output 0; the view's SourcePoint of 1 confirms which
    // of the two numbers is the child's. This link is made before the one on output 0, which fixes
    // the order of the views below.
    parent->LinkChildToOutPoint(*A, 0, 1, LinkType::Signal);
    parent->LinkChildToChild(*A, 0, *B, 0, LinkType::Transition);
    const auto children = parent->InnerStates();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->Name(), "A");
    // The view leads back to the live state itself, not to a copy.
    EXPECT_EQ(children[0]->RuntimeStateReference(), A);
    const auto links = children[0]->OutputLinks();
    ASSERT_EQ(links.size(), 2u);
    // Stored by the port Id they leave from, ports in the order they first got a link.
    EXPECT_EQ(links[0]->SourcePoint(), 1);
    EXPECT_TRUE(links[0]->TargetIsParent());
    EXPECT_EQ(links[0]->TargetGuid(), "");
    EXPECT_EQ(links[0]->LinkType(), LinkType::Signal);
    EXPECT_EQ(links[1]->SourcePoint(), 0);
    EXPECT_EQ(links[1]->TargetGuid(), B->Guid());
    const auto inputs = parent->InputLinks();
    // The one input link is the link to A that BuildTree makes.
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0]->TargetGuid(), A->Guid());
}

// The numbers are output indexes, so a value must be smaller than the number of outputs of the
// state that runs the logic.
enum class MenuOutput : std::int32_t { Play = 0, Options = 1, Quit = 2 };

class TypedMenu : public StateLogicTyped<MenuOutput> {
public:
    void StateUpdate() override { StateSendSignal(MenuOutput::Quit); }
};

// Quit has the value 2 and therefore leaves through the third of the state's three outputs. That
// output has no link, so the send becomes an exit. A single tick covers the entry, the update and
// the issuing of the directive.
TEST_F(StateTreeTest, ATypedLogicSendsThroughTheOutputOfTheMembersNumber) {
    auto state = MakeState("Menu", 1, 3, nullptr, std::make_shared<TypedMenu>());
    state->IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(*state);
    ASSERT_FALSE(sink->directives.empty());
    EXPECT_EQ(sink->directives.back().m_directive, State::Directive::Exit);
    EXPECT_EQ(sink->directives.back().m_point, 2);
}

// The logic has no state to send through yet, which is reported as an exception the caller can
// catch.
TEST_F(StateTreeTest, ALogicSendingBeforeItIsAttachedIsANullReference) {
    RecordingLogic logic;
    EXPECT_THROW(logic.StateSendSignal(0), Runtime::NullReferenceException);
}

}  // namespace

namespace {

// A logic that lives on an engine object.
class ComponentLogic : public Vesk::Stageflow::StateLogicBehaviour {
public:
    // Entry and updates are both written down, so an update running after the object's destruction
    // would be visible in the journal.
    void StateEnter(const std::int32_t port) override { Journal().push_back("component.Enter(" + std::to_string(port) + ")"); }
    void StateUpdate() override { Journal().push_back("component.Update"); }
};

// Hands out a component as the logic.
class ComponentLoadable : public TestLoadable {
public:
    // The base gets no logic of its own; the override of Logic() below answers from the component
    // instead.
    explicit ComponentLoadable(ComponentLogic& component) : TestLoadable(nullptr), component_(component) {}
    // Looks at the reference on each call. Once the component is destroyed the reference tests
    // false, and the caller gets null instead of a pointer to a dead object.
    StateLogicRef Logic() const override { return component_ ? component_->AsLogic() : nullptr; }

private:
    Engine::Ref<ComponentLogic> component_;
};

class ComponentLogicTest : public FlowFixture {};

// No frame is stepped after Destroy, so the logic has to read as null straight away. The second
// tick then runs the state without a logic, which is why the journal holds a single update.
TEST_F(ComponentLogicTest, ADestroyedComponentLogicReadsAsNoLogicAtOnce) {
    Engine::GameObject& object = Engine::GameObject::Create("Menu");
    ComponentLogic& component = object.AddComponent<ComponentLogic>();
    // Built from explicit port counts without a description, so the ports have to be set by hand
    // before the state is signalled.
    State state("S", 1, 1, false, std::make_unique<ComponentLoadable>(component), context, nullptr);
    state.SetInputPorts({PortDescription(0, "")});
    state.SetOutputPorts({PortDescription(0, "")});
    state.IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(state);
    EXPECT_EQ(state.AttachedLogic(), &component);
    Engine::Destroy(object);
    EXPECT_EQ(state.AttachedLogic(), nullptr);
    Tick(state);
    EXPECT_THAT(Journal(), ElementsAre("component.Enter(0)", "component.Update"));
}

}  // namespace
