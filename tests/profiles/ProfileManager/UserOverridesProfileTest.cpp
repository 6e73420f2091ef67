/*
 * Checks how the profile of user overrides combines with other profiles: which one wins, what its
 * untouched parameters show, and how overrides are imported and cleared. The blending tests set
 * parameters, register a profile and call Apply before they read any result. The manager and the
 * user profile are process-wide state, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <Engine/EngineLoop.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>
#include <Vesk/Performance/ProfileManager.hpp>
#include <Vesk/Performance/UserOverridesProfile.hpp>

#include "ProfileTestSupport.hpp"

namespace {

using namespace ProfileTests;

class UserOverridesProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileComponentTypes::Register<TestComponent>();
        Vesk::UserOverridesProfile::ResetForTests();
        ProfileManager::ResetForTests();
    }
    void TearDown() override {
        Vesk::UserOverridesProfile::ResetForTests();
        ProfileManager::ResetForTests();
        Engine::Reset();
    }
    static Engine::Ref<TestComponent> Effective() {
        return ProfileManager::Instance().Stack().GetComponent<TestComponent>();
    }
};

TEST_F(UserOverridesProfileTest, SortsAfterEveryOtherProfileAndWins) {
    auto user = Vesk::UserOverridesProfile::Profile();
    EXPECT_EQ(user->Priority(), 2147483647);
    // Even with an offset of 99 on UserConfiguration, this profile has to sort below 2147483647,
    // the largest 32-bit signed integer.
    auto top = std::make_shared<Profile>("Other user");
    top->BasePriority = Profile::Priorities::UserConfiguration;
    top->PriorityOffset = 99;
    top->Add<TestComponent>()->Count->Override(1);
    ProfileManager::Instance().Register(top.get());

    std::shared_ptr<TestComponent> own;
    ASSERT_TRUE(user->TryGet(own));
    own->Count->Override(42);
    ProfileManager::Instance().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 42);
    // Only `top` was registered by hand, so the second entry is the user profile, which is active
    // without a Register call here.
    ASSERT_EQ(ProfileManager::Instance().ActiveProfiles().size(), 2u);
    EXPECT_EQ(ProfileManager::Instance().ActiveProfiles().back(), user.get());
}

TEST_F(UserOverridesProfileTest, ParametersNotOverriddenFollowTheStack) {
    auto user = Vesk::UserOverridesProfile::Profile();
    auto other = std::make_shared<Profile>("Base");
    other->Add<TestComponent>()->Scale->Override(0.5f);
    ProfileManager::Instance().Register(other.get());
    ProfileManager::Instance().Apply();
    std::shared_ptr<TestComponent> own;
    ASSERT_TRUE(user->TryGet(own));
    // Apply has brought the other profile's 0.5 into this component while its override flag stays
    // off, so the value alone does not tell who set it.
    EXPECT_EQ(own->Scale->Value(), 0.5f);
    EXPECT_FALSE(own->Scale->OverrideState());
}

TEST_F(UserOverridesProfileTest, ImportTakesFlagsAndClearRemovesThem) {
    auto user = Vesk::UserOverridesProfile::Profile();
    Profile imported("Imported");
    imported.Add<TestComponent>()->Count->Override(9);
    Vesk::UserOverridesProfile::ImportFromProfile(imported);
    std::shared_ptr<TestComponent> own;
    ASSERT_TRUE(user->TryGet(own));
    EXPECT_TRUE(own->Count->OverrideState());
    EXPECT_EQ(own->Count->Value(), 9);
    EXPECT_FALSE(own->Scale->OverrideState());
    Vesk::UserOverridesProfile::ClearAllOverrides();
    // `own` was fetched before the clear, so the flag has to change in that same component object.
    EXPECT_FALSE(own->Count->OverrideState());
}

}  // namespace
