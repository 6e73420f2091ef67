// Dynamic data: lookup through the parents, the list and dictionary rules of the add
// operations, and what survives an unload.
#include <Vesk/Stageflow/Data/StateDescription.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

// A tree of two states that share the fixture's context. Both are built with the fixture object,
// before SetUp runs its resets.
class DynamicDataTest : public FlowFixture {
protected:
    std::unique_ptr<State> top = MakeState("Top", 1, 1);
    // Must stay below top, because its initializer uses top. Members are destroyed in reverse
    // order, so the child also goes before the parent it points to.
    std::unique_ptr<State> child = MakeState("Child", 1, 1, top.get());
};

TEST_F(DynamicDataTest, SettingWithParentLookupChangesTheAncestorThatHoldsTheName) {
    top->SetDynamicData("Score", std::any(1), false);
    // The last argument turns on the parent lookup. "Score" is found in top and changed there from
    // 1 to 2.
    child->SetDynamicData("Score", std::any(2), true);
    EXPECT_EQ(std::any_cast<int>(top->GetDynamicData("Score")), 2);
    // No state holds "Fresh", so the lookup finds nothing and the value is stored in the state
    // that was called.
    child->SetDynamicData("Fresh", std::any(3), true);
    EXPECT_FALSE(top->GetDynamicData("Fresh").has_value());
    EXPECT_EQ(std::any_cast<int>(child->GetDynamicData("Fresh")), 3);
}

TEST_F(DynamicDataTest, AStatesOwnNoneHidesTheParentsValue) {
    top->SetDynamicData("Name", std::any(std::string("top")), false);
    // An empty std::any is a stored value, not a removal. The name counts as held by the child, so
    // the search stops there and never reaches "top".
    child->SetDynamicData("Name", std::any(), false);
    EXPECT_FALSE(child->GetDynamicData("Name").has_value());
}

// Each case starts from what the name holds, adds once, and reads the list.
struct ListCase {
    const char* name;
    // Two kinds of empty are kept apart: nullopt leaves the name unset, while an optional with an
    // empty std::any stores a none under it.
    std::optional<std::any> held;  // nullopt: absent
    std::size_t size;
    bool firstIsHeld;
};

class ListRuleTest : public DynamicDataTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListRuleTest, AddingTurnsTheNameIntoAList) {
    // Tests the optional, not the std::any inside it, so the None case does store its empty value.
    if (GetParam().held) {
        child->SetDynamicData("Items", *GetParam().held, false);
    }
    child->AddDynamicData("Items", std::any(std::string("new")), false);
    const DynamicDataListPtr list = child->GetDynamicDataList("Items");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), GetParam().size);
    EXPECT_EQ(std::any_cast<std::string>(list->back()), "new");
    if (GetParam().firstIsHeld) {
        // Only the presence of the first value is compared: present for 7, empty for None. The
        // number itself is not checked.
        EXPECT_EQ((*list)[0].has_value(), GetParam().held->has_value());
    }
}

// A stored none becomes the first item, which makes the list two long, whereas an absent name
// starts a list of one.
INSTANTIATE_TEST_SUITE_P(Held, ListRuleTest,
                         ::testing::Values(ListCase{"Absent", std::nullopt, 1, false},
                                           ListCase{"SingleValue", std::any(7), 2, true},
                                           ListCase{"None", std::any(), 2, true}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

TEST_F(DynamicDataTest, AddingToAListAppends) {
    child->AddDynamicData("Items", std::any(1), false);
    child->AddDynamicData("Items", std::any(2), false);
    const DynamicDataListPtr list = child->GetDynamicDataList("Items");
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(std::any_cast<int>((*list)[0]), 1);
}

TEST_F(DynamicDataTest, AKeyedValueReplacesAListByANewDictionary) {
    child->AddDynamicData("Widgets", std::any(1), false);
    // The list is dropped, not converted: its value 1 does not appear in the dictionary, which
    // starts with the single key "play".
    child->AddKeyedDynamicData("Widgets", "play", std::any(2), false);
    EXPECT_EQ(child->GetDynamicDataList("Widgets"), nullptr);
    const DynamicDataKeyedPtr keyed = child->GetDynamicDataKeyed("Widgets");
    ASSERT_NE(keyed, nullptr);
    ASSERT_EQ(keyed->size(), 1u);
    EXPECT_EQ(std::any_cast<int>(keyed->at("play")), 2);
    child->AddKeyedDynamicData("Widgets", "play", std::any(3), false);
    child->AddKeyedDynamicData("Widgets", "quit", std::any(4), false);
    // This pointer was taken before the last two adds and still sees them, so an existing
    // dictionary is changed in place. "play" is overwritten from 2 to 3 and "quit" brings the size
    // to 2.
    EXPECT_EQ(keyed->size(), 2u);
    EXPECT_EQ(std::any_cast<int>(keyed->at("play")), 3);
}

TEST_F(DynamicDataTest, AListReadFallsBackToTheParentWhenTheStateHoldsASingleValue) {
    top->AddDynamicData("Items", std::any(1), false);
    child->SetDynamicData("Items", std::any(9), false);
    const DynamicDataListPtr list = child->GetDynamicDataList("Items");
    ASSERT_NE(list, nullptr);
    // Pointer equality shows that the child returns the parent's own list and not a copy. The
    // single value 9 does not block the search, because it is not a list.
    EXPECT_EQ(list, top->GetDynamicDataList("Items"));
}

TEST_F(DynamicDataTest, TypedDataOfAnotherTypeUnderTheKeyReadsAsNoneWithoutAskingTheParent) {
    top->SetDynamicData<int>(5, false);
    // Puts a string under the key for int. Unlike the list lookup, a typed read stops at this
    // entry: the child reports none although top holds 5.
    child->SetDynamicData(std::type_index(typeid(int)), std::any(std::string("not an int")), false);
    EXPECT_FALSE(child->GetDynamicData<int>().has_value());
    EXPECT_EQ(top->GetDynamicData<int>(), 5);
    // The explicit-type setter stores what it is given under that type.
    child->SetDynamicData(std::type_index(typeid(int)), std::any(6), false);
    EXPECT_EQ(child->GetDynamicData<int>(), 6);
}

TEST_F(DynamicDataTest, ContextDataIsSharedByTheTreeAndAnswersNoneForTheWrongKind) {
    child->SetContextDynamicData("Lives", std::any(3));
    child->AddContextKeyedDynamicData("Buttons", "play", std::any(1));
    EXPECT_EQ(std::any_cast<int>(top->GetContextDynamicData("Lives")), 3);
    // The name holds a dictionary, so asking for a list gives null and nothing is converted.
    EXPECT_EQ(top->GetContextDynamicDataList("Buttons"), nullptr);
    EXPECT_NE(top->GetContextDynamicDataKeyed("Buttons"), nullptr);
    child->SetContextDynamicData<float>(1.5f);
    EXPECT_EQ(top->GetContextDynamicData<float>(), 1.5f);
    // Context data set by type is found only under that exact type; the stored float does not
    // answer for int.
    EXPECT_FALSE(top->GetContextDynamicData<int>().has_value());
}

TEST_F(DynamicDataTest, AnUnloadClearsNamedDataOnlyAndTheDescriptionsItemsDoNotComeBack) {
    auto description = std::make_shared<StateDescription>("Menu");
    description->inputPorts = {PortDescription(0, "")};
    description->outputPorts = {PortDescription(0, "")};
    StateConfigItem item;
    item.serializedKey = "Title";
    item.serializedValue = "Menu";
    // The item is filled by hand and not by the reader, so its value has to be produced here
    // before it goes into the description.
    item.OnAfterDeserialize();
    description->DynamicData.push_back(item);
    // The description's items are copied into the state's data on construction, which is why
    // "Title" can be read before the state is ever entered.
    State state(description, context, nullptr, {});
    EXPECT_EQ(std::any_cast<std::string>(state.GetDynamicData("Title")), "Menu");
    state.SetDynamicData<int>(4, false);
    state.SetContextDynamicData("Kept", std::any(1));

    // Enters the state through input 0, then leaves it through output 0. The assertion below stops
    // the test if the state was not unloaded, since the later checks would mean nothing then.
    state.IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(state);
    state.SendSignal(0);
    state.ProcessDirectiveRequest();
    Tick(state);
    ASSERT_EQ(state.CurrentStatus(), StateStatus::Unloaded);
    EXPECT_FALSE(state.GetDynamicData("Title").has_value());
    // Data stored by type and context data outlive the unload; "Title", stored by name, does not.
    EXPECT_EQ(state.GetDynamicData<int>(), 4);
    EXPECT_TRUE(state.GetContextDynamicData("Kept").has_value());

    // Enters the same State object again. It becomes active, but its description's items are not
    // applied a second time, so "Title" stays absent.
    state.IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(state);
    EXPECT_EQ(state.CurrentStatus(), StateStatus::Active);
    EXPECT_FALSE(state.GetDynamicData("Title").has_value());
}

TEST_F(DynamicDataTest, ADescriptionItemOverwritesAnAncestorsValueWhenTheChildIsBuilt) {
    top->SetDynamicData("Title", std::any(std::string("old")), false);
    auto description = std::make_shared<StateDescription>("Child");
    StateConfigItem item;
    item.serializedKey = "Title";
    item.serializedValue = "new";
    item.OnAfterDeserialize();
    description->DynamicData.push_back(item);
    // Construction stores the items with parent lookup. top already holds "Title", so building the
    // child changes "old" to "new" in the parent.
    const State built("Child", description, nullptr, context, top.get());
    EXPECT_EQ(std::any_cast<std::string>(top->GetDynamicData("Title")), "new");
}

}  // namespace
