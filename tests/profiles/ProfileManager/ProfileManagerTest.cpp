/*
 * Drives the manager through registration, Apply and the resulting stack. Apply puts the stack's
 * components back to their defaults, picks the enabled profiles whose conditions hold, orders them
 * by priority and lets them override flagged parameters in turn, so the last writer of a parameter
 * wins. OnChanged is raised once the stack is complete. Tests change profiles, device or tier
 * first and call Apply afterwards, since the effective values are read from the stack it fills.
 * The manager is shared by the whole process, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>
#include <Vesk/Performance/ProfileManager.hpp>
#include <Vesk/Performance/ProfileRegistration.hpp>

#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>

#include "ProfileTestSupport.hpp"

namespace {

using namespace ProfileTests;

// Gives each test a freshly reset manager with a fake device and a counter of OnChanged calls.
class ProfileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileComponentTypes::Register<TestComponent>();
        // The reset comes before the provider and the handler are set, as it would otherwise be
        // free to discard them.
        ProfileManager::ResetForTests();
        device_ = std::make_shared<FakeDevice>();
        Manager().SetDeviceSpecsProvider(device_);
        // The lambda holds its own share of the counter instead of the fixture's address, so the
        // handler stays valid however long the manager keeps it.
        Manager().OnChanged += ProfileManager::OnProfileApplied([changes = changes_](const ProfileStack&) {
            ++*changes;
        });
    }
    void TearDown() override {
        // Runs while profiles_ is still alive, so the manager lets go of its raw pointers before
        // the fixture's members are destroyed.
        ProfileManager::ResetForTests();
        Engine::Reset();
    }

    static ProfileManager& Manager() { return ProfileManager::Instance(); }
    static Engine::Ref<TestComponent> Effective() { return Manager().Stack().GetComponent<TestComponent>(); }

    // A profile at the given priority that overrides Count (and Scale when given).
    std::shared_ptr<Profile> Overriding(const std::int32_t count, const Profile::Priorities priority,
                                        const std::optional<float> scale = std::nullopt) {
        // The count doubles as the profile's name, for example "P300", which tells profiles apart.
        auto profile = std::make_shared<Profile>("P" + std::to_string(count));
        profile->BasePriority = priority;
        const auto component = profile->Add<TestComponent>();
        component->Count->Override(count);
        // Without a scale the parameter keeps its flag off, so the profile leaves Scale to the
        // others.
        if (scale) {
            component->Scale->Override(*scale);
        }
        // Register receives a raw pointer, so the fixture keeps a share that outlives the test's
        // local variable.
        profiles_.push_back(profile);
        return profile;
    }

    std::shared_ptr<FakeDevice> device_;
    std::shared_ptr<int> changes_ = std::make_shared<int>(0);
    std::vector<std::shared_ptr<Profile>> profiles_;
};

TEST_F(ProfileManagerTest, WithoutProfilesApplyKeepsTheDefaultsAndRaisesOnChangedOnce) {
    Manager().Apply();
    ASSERT_TRUE(Effective());
    EXPECT_EQ(Effective()->Count->Value(), 3);
    EXPECT_FALSE(Effective()->Count->OverrideState());
    EXPECT_EQ(*changes_, 1);
}

TEST_F(ProfileManagerTest, TheHigherPriorityWinsWhateverTheRegistrationOrder) {
    // The stronger profile is registered first on purpose: if registration order decided, the
    // later one would leave 100.
    const auto high = Overriding(300, Profile::Priorities::DeviceConfiguration);
    const auto low = Overriding(100, Profile::Priorities::TierConfiguration);
    Manager().Register(high.get());
    Manager().Register(low.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 300);
    EXPECT_TRUE(Effective()->Count->OverrideState());
    ASSERT_EQ(Manager().ActiveProfiles().size(), 2u);
    // Active profiles run from the lowest priority to the highest, the order in which they are
    // applied.
    EXPECT_EQ(Manager().ActiveProfiles()[0], low.get());
}

TEST_F(ProfileManagerTest, AtEqualPriorityTheLaterRegistrationWins) {
    const auto a = Overriding(1, Profile::Priorities::TierConfiguration);
    const auto b = Overriding(2, Profile::Priorities::TierConfiguration);
    Manager().Register(a.get());
    Manager().Register(b.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 2);

    // Registering again puts a behind b, so the order is now b, a and the 1 from a is written
    // last.
    Manager().Unregister(a.get());
    Manager().Register(a.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 1);
}

TEST_F(ProfileManagerTest, EachParameterKeepsTheLastProfileThatOverridesIt) {
    // The lower profile sets Count 5 and Scale 0.5, the higher one flags Scale alone with 0.25.
    // Merging goes by parameter and not by component, so the result is 5 from one and 0.25 from
    // the other.
    const auto lower = Overriding(5, Profile::Priorities::BaseConfiguration, 0.5f);
    auto higher = std::make_shared<Profile>("Higher");
    higher->BasePriority = Profile::Priorities::UserConfiguration;
    higher->Add<TestComponent>()->Scale->Override(0.25f);
    Manager().Register(higher.get());
    Manager().Register(lower.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 5);
    EXPECT_EQ(Effective()->Scale->Value(), 0.25f);
}

TEST_F(ProfileManagerTest, DisabledProfilesAndInactiveComponentsChangeNothingUntilEnabled) {
    const auto disabled = Overriding(9, Profile::Priorities::BaseConfiguration);
    // Enabled switches off a whole profile, while Active below switches off one component inside
    // an enabled profile. With both off the default 3 remains.
    disabled->Enabled = false;
    const auto inactive = Overriding(8, Profile::Priorities::TierConfiguration);
    inactive->components[0]->Active = false;
    Manager().Register(disabled.get());
    Manager().Register(inactive.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 3);

    disabled->Enabled = true;
    Manager().Apply();
    // 9 appears once its profile is enabled, while the 8 in the inactive component still stays
    // out.
    EXPECT_EQ(Effective()->Count->Value(), 9);
}

TEST_F(ProfileManagerTest, ApplyingTwiceGivesTheSameStackInTheSameComponents) {
    const auto profile = Overriding(4, Profile::Priorities::BaseConfiguration, 2.0f);
    Manager().Register(profile.get());
    Manager().Apply();
    // A raw pointer is kept to compare identity: Apply must reset the components in place, so
    // references held across applies keep pointing at live values.
    const TestComponent* const first = Effective().Get();
    // Taken while the profile is in effect, then compared after it was disabled, enabled and
    // applied twice, so leftovers in values or flags would show up as a different hash.
    const std::int32_t hash = Effective()->GetHashCode();

    // Without the reset, a profile dropped between applies would leave its value behind.
    profile->Enabled = false;
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 3);
    EXPECT_FALSE(Effective()->Scale->OverrideState());
    profile->Enabled = true;
    Manager().Apply();
    Manager().Apply();
    EXPECT_EQ(Effective().Get(), first);
    EXPECT_EQ(Effective()->GetHashCode(), hash);
    EXPECT_EQ(Effective()->Count->Value(), 4);
}

TEST_F(ProfileManagerTest, TheTierSetBeforeApplyingDecidesATierCondition) {
    Manager().SetDeviceSpecsProvider(nullptr);  // the default provider reads the manager's tier
    const auto profile = Overriding(6, Profile::Priorities::TierConfiguration);
    profile->condition.AddComparisonGroup(
        {DeviceSpecsComparison(DeviceSpecField::DeviceTier, DeviceSpecsComparison::Comparison::GreaterEqual, 5)});
    Manager().Register(profile.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 3);
    // The profile stays registered; its condition is evaluated again by the next Apply and now
    // finds High, which meets the minimum of 5.
    Manager().SetDeviceTier(::Tier::High);
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 6);
}

TEST_F(ProfileManagerTest, AConditionErrorLeavesTheDefaultsAndRaisesNothing) {
    const auto good = Overriding(7, Profile::Priorities::BaseConfiguration);
    Manager().Register(good.get());
    Manager().Apply();
    ASSERT_EQ(*changes_, 1);
    const auto broken = Overriding(8, Profile::Priorities::BaseConfiguration);
    // Regex on a numeric fact throws during evaluation, which makes this condition fail inside
    // Apply.
    broken->condition.AddComparisonGroup({DeviceSpecsComparison(
        DeviceSpecField::SystemMemorySize, DeviceSpecsComparison::Comparison::Regex, std::string("4"))});
    Manager().Register(broken.get());
    EXPECT_THROW(Manager().Apply(), Runtime::NotImplementedException);
    // 3 and not 7: the stack was already reset when the condition threw, and the good profile
    // registered earlier had not been written. The exception also leaves Apply before OnChanged,
    // so the counter stays at 1.
    EXPECT_EQ(Effective()->Count->Value(), 3);
    EXPECT_EQ(*changes_, 1);
}

TEST_F(ProfileManagerTest, RegisterIgnoresNullDestroyedAndRepeatedProfiles) {
    const auto profile = Overriding(2, Profile::Priorities::BaseConfiguration);
    auto destroyed = std::make_shared<Profile>("Gone");
    // The shared pointer keeps the memory, so the manager is handed a non-null pointer to an
    // object that counts as destroyed.
    Engine::Object::Destroy(destroyed.get());
    Manager().Register(nullptr);
    Manager().Register(destroyed.get());
    Manager().Register(profile.get());
    Manager().Register(profile.get());
    EXPECT_EQ(Manager().RegisteredProfiles().size(), 1u);
    Manager().Unregister(destroyed.get());
    EXPECT_EQ(Manager().RegisteredProfiles().size(), 1u);
}

TEST_F(ProfileManagerTest, AProfileDestroyedAfterRegistrationIsSkipped) {
    const auto profile = Overriding(2, Profile::Priorities::BaseConfiguration);
    Manager().Register(profile.get());
    // Destroyed without Unregister, so Apply has to check for itself that a registered profile
    // still exists.
    Engine::Object::Destroy(profile.get());
    Manager().Apply();
    EXPECT_EQ(Effective()->Count->Value(), 3);
}

TEST_F(ProfileManagerTest, GetComponentOfANonComponentClassIsEmpty) {
    // A class that is not a component yields an empty reference and no exception; the registered
    // component class does have a default instance.
    EXPECT_FALSE(Manager().Stack().GetComponent(typeid(Profile)));
    EXPECT_TRUE(Manager().GetDefaultProfileComponent(typeid(TestComponent)));
}

TEST_F(ProfileManagerTest, RegistrationComponentRegistersWhileEnabledAndApplies) {
    auto& object = Engine::GameObject::Create("Profiles");
    // Inactive while the profile list is filled, so the registration finds its profile when it
    // becomes enabled.
    object.SetActive(false);
    auto& registration = object.AddComponent<ProfileRegistration>();
    registration.profile.push_back(Overriding(11, Profile::Priorities::SceneConfiguration));
    object.SetActive(true);
    EXPECT_EQ(Effective()->Count->Value(), 11);
    EXPECT_EQ(*changes_, 1);
    // Deactivating takes the profile out and applies again without a call from the test, hence the
    // return to 3 and the second OnChanged.
    object.SetActive(false);
    EXPECT_EQ(Effective()->Count->Value(), 3);
    EXPECT_EQ(*changes_, 2);
}

}  // namespace
