/*
 * Checks that applying the profile manager notifies its listeners with its own stack, and that a
 * tier provider without a real detector reports that nothing was detected.
 */
#include <gtest/gtest.h>

#include <memory>

#include <Vesk/Pemble/ProfileManagerIntegration/DeviceTierProvider.hpp>
#include <Vesk/Performance/ProfileManager.hpp>

namespace {

using Vesk::Performance::ProfileManager;
using Vesk::Performance::ProfileStack;

class ProfileManagerTest : public ::testing::Test {
protected:
    // The manager is a process-wide singleton, so tiers and listeners would otherwise carry over
    // between tests.
    void SetUp() override { ProfileManager::ResetForTests(); }
    void TearDown() override { ProfileManager::ResetForTests(); }
};

TEST_F(ProfileManagerTest, ApplyRaisesOnChangedWithTheStack) {
    ProfileManager& manager = ProfileManager::Instance();
    EXPECT_EQ(&ProfileManager::Instance(), &manager);
    // The counter is shared with the handler, which therefore never refers to a dead local while
    // the singleton still holds it.
    auto raised = std::make_shared<int>(0);
    manager.OnChanged += Runtime::Delegate<void(const ProfileStack&)>(
        [raised, &manager](const ProfileStack& stack) {
            // Comparing addresses shows that listeners receive the manager's own stack, not a
            // copy.
            EXPECT_EQ(&stack, &manager.Stack());
            ++*raised;
        });
    manager.SetDeviceTier(Tier::High);
    manager.Apply();
    // The count covers both calls above: together they raise the event once.
    EXPECT_EQ(*raised, 1);
    EXPECT_EQ(manager.DeviceTier(), Tier::High);
}

TEST_F(ProfileManagerTest, ProviderWithoutDetectorReportsNothingDetected) {
    const Vesk::Pemble::ProfileManagerIntegration::DeviceTierProvider provider(
        std::make_shared<Vesk::Performance::TierDetectionModule::Base>());
    EXPECT_EQ(provider.Tier(), Tier::None);
    EXPECT_EQ(provider.DetectionType(), Vesk::Performance::TierDetectionModule::DetectionType::CanNotDetect);
    EXPECT_EQ(Runtime::EnumName(provider.DetectionType()), "CanNotDetect");
    EXPECT_EQ(Runtime::EnumName(Tier::UltraLow), "UltraLow");
}

}  // namespace
