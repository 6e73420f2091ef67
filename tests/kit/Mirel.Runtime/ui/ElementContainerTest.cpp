/*
 * Checks how a container gathers change callbacks from elements placed in it, directly or inside a
 * nested group, and how it drops them again. The fixture builds a container with a group holding
 * one field and a second field beside the group, then registers callbacks that write to a shared
 * journal. The tests raise changes through the fields, or remove and clear elements, and compare
 * the journal and the container's callback list. Parent links are checked too, since the search
 * for a root container climbs them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/ToolPanel.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Mirel/Internal/ElementContainer.hpp"

using Mirel::Internal::ElementContainer;

namespace {

// A field that raises the change an edit would: the tests edit without drawing.
class EditableField final : public Engine::ToolTextField {
public:
    template <typename T>
    void Edit() {
        SendValueChanged<T>();
    }
};

class ElementContainerTest : public ::testing::Test {
protected:
    ElementContainerTest() {
        container_->Add(column_);
        first_ = &column_->Add<EditableField>();
        second_ = &container_->Add<EditableField>();
        // The registration for first_ sits between the two for second_. Callbacks are grouped by
        // element, so they run as "second a", "second b", "first" and not in the order of these
        // calls.
        container_->RegisterCallback(*second_, [this] { journal_.push_back("second a"); });
        container_->RegisterCallback(*first_, [this] { journal_.push_back("first"); });
        container_->RegisterCallback(*second_, [this] { journal_.push_back("second b"); });
    }

    std::shared_ptr<ElementContainer> container_ = std::make_shared<ElementContainer>();
    std::shared_ptr<Engine::ToolGroup> column_ = std::make_shared<Engine::ToolGroup>();
    EditableField* first_ = nullptr;
    EditableField* second_ = nullptr;
    std::vector<std::string> journal_;
};

TEST_F(ElementContainerTest, AChangeBelowRunsEveryActionInRegistrationOrder) {
    first_->Edit<float>();
    EXPECT_THAT(journal_, ::testing::ElementsAre("second a", "second b", "first"));
    ASSERT_EQ(container_->registeredElementCallbacks().size(), 2U);
    EXPECT_EQ(container_->registeredElementCallbacks()[0].second.size(), 2U);
}

TEST_F(ElementContainerTest, AChangeOfAValueTypeItDoesNotHearRunsNothing) {
    // This type is local to the test, so no container can have subscribed to it.
    struct Unheard {};
    second_->Edit<Unheard>();
    EXPECT_TRUE(journal_.empty());
}

TEST_F(ElementContainerTest, AContainerMadeWithoutRegisteringHearsNothing) {
    auto quiet = std::make_shared<ElementContainer>(false);
    auto& field = quiet->Add<EditableField>();
    int runs = 0;
    quiet->RegisterCallback(field, [&runs] { ++runs; });
    field.Edit<bool>();
    quiet->Remove(field);
    EXPECT_EQ(runs, 0);
    // The callback was stored although no change reaches it, and with false passed to the
    // constructor Remove leaves the entry in place.
    EXPECT_EQ(quiet->registeredElementCallbacks().size(), 1U);
}

TEST_F(ElementContainerTest, AnElementRemovedFromBelowLosesItsActionsAndSoDoItsChildren) {
    ASSERT_TRUE(container_->Remove(*column_));
    EXPECT_EQ(column_->parent(), nullptr);
    EXPECT_EQ(first_->parent(), column_.get()) << "the inner link stays";
    ASSERT_EQ(container_->registeredElementCallbacks().size(), 1U);
    // Only column_ was removed, yet the entry of its child first_ went with it. The entry left is
    // the one for second_.
    EXPECT_EQ(container_->registeredElementCallbacks()[0].first, second_);
    container_->Clear();
    EXPECT_TRUE(container_->registeredElementCallbacks().empty());
}

TEST_F(ElementContainerTest, TheRootContainerIsTheNearestAncestorAndNoneWithoutOne) {
    EXPECT_EQ(ElementContainer::GetRootContainer(*first_), container_.get());
    auto& inner = first_->parent()->Add<ElementContainer>();
    // deep lies below both inner and container_, and the search stops at the closer one.
    auto& deep = inner.Add<EditableField>();
    EXPECT_EQ(ElementContainer::GetRootContainer(deep), &inner);
    const Engine::ToolLabel alone;
    EXPECT_EQ(ElementContainer::GetRootContainer(alone), nullptr);
    EXPECT_EQ(ElementContainer::GetRootContainer(*container_), nullptr);
}

TEST(ToolGroupLinks, AGroupThatGoesLeavesItsSurvivingChildrenWithoutAParent) {
    auto label = std::make_shared<Engine::ToolLabel>("kept");
    {
        Engine::ToolGroup group;
        group.Add(label);
        EXPECT_EQ(label->parent(), &group);
    }
    EXPECT_EQ(label->parent(), nullptr);
}

}  // namespace
