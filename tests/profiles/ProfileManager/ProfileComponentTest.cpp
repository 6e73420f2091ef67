/*
 * Exercises a component's parameter list as built by its VisitParameters override: the order feeds
 * the hash, and the flags decide what Override copies into another component. Instances come from
 * CreateInstance, and the tests then read the parameters back by name, index or member. A
 * LogJournal stands by where a null parameter must be reported, and the last test checks how a
 * handle sees a destroyed component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Ref.hpp>

#include "ProfileTestSupport.hpp"

namespace {

using namespace ProfileTests;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ProfileComponentTest, WithoutParametersHashesTo17) {
    EXPECT_EQ(ProfileComponent::CreateInstance<EmptyComponent>()->GetHashCode(), 17);
}

TEST(ProfileComponentTest, HashCombinesTheParametersInOrder) {
    const auto component = ProfileComponent::CreateInstance<TestComponent>();
    // Starts at 17 and folds in one parameter at a time as hash * 23 + parameter hash, so swapping
    // Count and Scale would change the result. The arithmetic is unsigned because signed overflow
    // is undefined in C++.
    const std::uint32_t expected = 17u * 23u + static_cast<std::uint32_t>(component->Count->GetHashCode());
    EXPECT_EQ(component->GetHashCode(),
              static_cast<std::int32_t>(expected * 23u + static_cast<std::uint32_t>(component->Scale->GetHashCode())));
}

TEST(ProfileComponentTest, NestedParametersTakeTheirMembersPlaceAndANullOneKeepsItsIndex) {
    const LogJournal log;
    const auto component = ProfileComponent::CreateInstance<GappyComponent>();
    EXPECT_THAT(component->ParameterNames(), ElementsAre("First", "Missing", "Flag", "Level", "Last"));
    ASSERT_EQ(component->Parameters().size(), 5u);
    EXPECT_EQ(component->Parameters()[1], nullptr);
    // Index 3 follows from First 0, Missing 1, Flag 2, Level 3: the null entry still takes a slot,
    // so indices line up between two instances of the class.
    EXPECT_EQ(component->Parameters()[3], component->Nested.Level.get());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("Profile Component Tests.GappyComponent contains a null parameter"));
}

TEST(ProfileComponentTest, OverrideCopiesOnlyFlaggedParametersAndSkipsNullOnes) {
    const LogJournal log;
    const auto source = ProfileComponent::CreateInstance<GappyComponent>();
    const auto state = ProfileComponent::CreateInstance<GappyComponent>();
    source->First->Override(10);
    source->Nested.Level->SetValue(99);  // not flagged: stays out
    source->Last->Override(8.5f);

    source->Override(*state);

    EXPECT_EQ(state->First->Value(), 10);
    EXPECT_TRUE(state->First->OverrideState());
    // 7 is the default of Level; the 99 written to the source stayed behind because SetValue
    // leaves the override flag off.
    EXPECT_EQ(state->Nested.Level->Value(), 7);
    EXPECT_FALSE(state->Nested.Level->OverrideState());
    EXPECT_EQ(state->Last->Value(), 8.5f);
}

TEST(ProfileComponentTest, SetAllOverridesToFlagsEveryParameter) {
    const auto component = ProfileComponent::CreateInstance<TestComponent>();
    component->SetAllOverridesTo(true);
    EXPECT_TRUE(component->Count->OverrideState());
    EXPECT_TRUE(component->Scale->OverrideState());
}

TEST(ProfileComponentTest, DestroyedComponentReadsAsAbsent) {
    const auto component = ProfileComponent::CreateInstance<TestComponent>();
    // The shared pointer still owns the memory here, so the handle turns false because of the
    // destroyed state and not because the pointer is null.
    const Engine::Ref<ProfileComponent> handle(component.get());
    Engine::Object::Destroy(component.get());
    EXPECT_FALSE(handle);
}

}  // namespace
