// Building a tree from descriptions: children in entry order with their links, and the
// children that cannot be built left out with an error.
#include <Vesk/Stageflow/Core/StateTreeBuilder.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

class StateTreeBuilderTest : public FlowFixture {
protected:
    // The output port has Id 1 although it is the first in its list. Links name ports by Id, so a
    // link leaving a leaf needs sourcePoint 1 and not 0.
    static std::shared_ptr<StateDescription> Leaf(const std::string& name) {
        auto description = std::make_shared<StateDescription>(name);
        description->inputPorts = {PortDescription(0, "In")};
        description->outputPorts = {PortDescription(1, "Out")};
        return description;
    }

    // The guid is what links refer to as their targetGuid; the name becomes the name of the built
    // state, in place of the description's.
    static InnerStateDescription Entry(const std::string& guid, const std::string& name,
                                       std::shared_ptr<StateDescription> description) {
        InnerStateDescription entry;
        entry.m_guid = guid;
        entry.name = name;
        entry.ReferencedStateRef = StateDescriptionReference(std::move(description));
        return entry;
    }
};

// Wires Top.in -> A -> B -> Top.out in the descriptions, then follows the same chain through the
// built states by comparing the link targets' addresses.
TEST_F(StateTreeBuilderTest, BuildsChildrenInEntryOrderWithTheirLinks) {
    auto top = Leaf("Top");
    top->innerStates = {Entry("a", "A", Leaf("Leaf")), Entry("b", "B", Leaf("Leaf"))};
    // Only the target is set. The ports keep their initial values, and the built link is found
    // under input port 0.
    LinkDescription in;
    in.targetGuid = "a";
    top->inputLinks = {in};
    LinkDescription aToB;
    aToB.targetGuid = "b";
    aToB.sourcePoint = 1;
    // The links are written into the stored entries, after the list has been filled; the
    // initializer list copies its elements.
    top->innerStates[0].OutgoingLinks = {aToB};
    LinkDescription bToParent;
    // A link to the parent is marked by this flag and carries no guid. Its targetPoint 1 is the Id
    // of Top's output port.
    bToParent.targetIsParent = true;
    bToParent.sourcePoint = 1;
    bToParent.targetPoint = 1;
    top->innerStates[1].OutgoingLinks = {bToParent};

    const std::unique_ptr<State> state = StateTreeBuilder::Build(top, context);
    ASSERT_EQ(state->Children().size(), 2u);
    const State& a = *state->Children()[0];
    const State& b = *state->Children()[1];
    EXPECT_EQ(a.Name(), "A");
    EXPECT_NE(a.Guid(), b.Guid());
    // Find returns a pointer that is null when the port has no links, hence an ASSERT ahead of
    // each dereference.
    ASSERT_NE(state->InLinks().Find(0), nullptr);
    EXPECT_EQ(state->InLinks().Find(0)->front().TargetState, &a);
    ASSERT_NE(a.OutLinks().Find(1), nullptr);
    EXPECT_EQ(a.OutLinks().Find(1)->front().TargetState, &b);
    ASSERT_NE(b.OutLinks().Find(1), nullptr);
    EXPECT_EQ(b.OutLinks().Find(1)->front().TargetState, state.get());
    // B's link arrives at an output port of the parent, not at an entry, so the flag is false.
    EXPECT_FALSE(b.OutLinks().Find(1)->front().TargetPointIsEntry);
}

// The reference holds an address that was not loaded. The broken entry stands first, so finding Y
// in the result shows that the builder carries on with the remaining children.
TEST_F(StateTreeBuilderTest, AChildWithoutADescriptionIsLoggedAndLeftOut) {
    auto top = Leaf("Top");
    InnerStateDescription unloaded;
    unloaded.m_guid = "x";
    unloaded.ReferencedStateRef = StateDescriptionReference(StateDescriptionAssetAddress("not-loaded"));
    top->innerStates = {unloaded, Entry("y", "Y", Leaf("Leaf"))};
    const std::unique_ptr<State> state = StateTreeBuilder::Build(top, context);
    ASSERT_EQ(state->Children().size(), 1u);
    EXPECT_EQ(state->Children()[0]->Name(), "Y");
    EXPECT_TRUE(Logged("Error: State description missing! State cannot be built!"));
}

// Top lists itself as an inner state, and following that entry would never end. The outer Top is
// built, while the entry that would start a second Top inside it is logged and left out, so there
// are no children.
TEST_F(StateTreeBuilderTest, ADescriptionThatContainsItselfBuildsOnceAndLeavesTheLoopOut) {
    auto top = Leaf("Top");
    top->innerStates = {Entry("self", "Again", top)};
    const std::unique_ptr<State> state = StateTreeBuilder::Build(top, context);
    EXPECT_TRUE(state->Children().empty());
    EXPECT_TRUE(Logged("is built from a description that contains it"));
    top->innerStates.clear();  // the loop would otherwise keep the description alive
}

// A missing root gives a null tree and logs the same error as a missing child does.
TEST_F(StateTreeBuilderTest, NoDescriptionBuildsNothing) {
    EXPECT_EQ(StateTreeBuilder::Build(nullptr, context), nullptr);
    EXPECT_TRUE(Logged("Error: State description missing! State cannot be built!"));
}

}  // namespace
