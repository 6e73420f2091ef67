/*
 * Covers a profile as a container of components, keyed by their exact class. Add creates a
 * component and refuses a second one of the same class, Remove takes it out and marks the profile
 * dirty, and OnEnable cleans the list. The profile is used directly, without a manager.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/Profile.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>

#include "ProfileTestSupport.hpp"

namespace {

using namespace ProfileTests;

// Registers both component classes before each test body and supplies an empty profile.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileComponentTypes::Register<TestComponent>();
        ProfileComponentTypes::Register<DerivedTestComponent>();
    }
    Profile profile{"Test"};
};

TEST_F(ProfileTest, AddGivesEveryParameterTheOverrideFlag) {
    const std::shared_ptr<TestComponent> component = profile.Add<TestComponent>(true);
    EXPECT_TRUE(component->Count->OverrideState());
    EXPECT_TRUE(component->Scale->OverrideState());
    ASSERT_EQ(profile.components.size(), 1u);
}

TEST_F(ProfileTest, AddOfAPresentClassThrowsAndLeavesTheProfile) {
    profile.Add<TestComponent>();
    try {
        profile.Add<TestComponent>();
        FAIL() << "no error";
    } catch (const Runtime::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Component already exists in the profile");
    }
    // The refused Add must leave the first component as the single entry.
    EXPECT_EQ(profile.components.size(), 1u);
}

TEST_F(ProfileTest, HasAndTryGetMatchTheExactClassOnly) {
    profile.Add<DerivedTestComponent>();
    EXPECT_TRUE(profile.Has<DerivedTestComponent>());
    // The stored object is a TestComponent by inheritance, yet the lookup compares classes exactly
    // and misses it.
    EXPECT_FALSE(profile.Has<TestComponent>());
    std::shared_ptr<TestComponent> found;
    EXPECT_FALSE(profile.TryGet<TestComponent>(found));
    EXPECT_EQ(found, nullptr);
    // Here the class to look for is passed separately from the pointer type, so a derived
    // component can be received through a base pointer.
    EXPECT_TRUE(profile.TryGet<TestComponent>(typeid(DerivedTestComponent), found));
    EXPECT_NE(found, nullptr);
}

TEST_F(ProfileTest, RemoveOfAnAbsentClassLeavesIsDirty) {
    profile.IsDirty = false;
    profile.Remove<TestComponent>();
    EXPECT_FALSE(profile.IsDirty);
    profile.Add<TestComponent>();
    // Cleared again after Add so that the flag seen below can come from Remove alone.
    profile.IsDirty = false;
    profile.Remove<TestComponent>();
    EXPECT_TRUE(profile.IsDirty);
    EXPECT_TRUE(profile.components.empty());
}

TEST_F(ProfileTest, PriorityIsTheLevelPlusTheOffset) {
    profile.BasePriority = Profile::Priorities::DeviceConfiguration;
    profile.PriorityOffset = 7;
    // The level DeviceConfiguration counts as 300, and the offset 7 is added to it.
    EXPECT_EQ(profile.Priority(), 307);
}

TEST_F(ProfileTest, EnablingDropsNullAndDestroyedComponents) {
    const std::shared_ptr<TestComponent> kept = profile.Add<TestComponent>();
    const std::shared_ptr<DerivedTestComponent> destroyed = profile.Add<DerivedTestComponent>();
    // The list is now null, kept, destroyed. The destroyed entry is still a non-null shared
    // pointer, so a null test alone would not remove it.
    profile.components.insert(profile.components.begin(), nullptr);
    Engine::Object::Destroy(destroyed.get());
    profile.OnEnable();
    ASSERT_EQ(profile.components.size(), 1u);
    EXPECT_EQ(profile.components[0], kept);
}

}  // namespace
