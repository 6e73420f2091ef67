#pragma once
// The process-wide quality-profile manager. This build has no profiles: Apply only raises
// OnChanged with the (empty) stack, so listeners see that the profiles were applied.
//
//   ProfileManager::Instance().SetDeviceTier(provider->Tier());
//   ProfileManager::Instance().Apply();
#include <Runtime/Delegate.hpp>

#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Performance {

// The stack of parameter values that Apply produces; empty while no profile exists.
struct ProfileStack {};

class ProfileManager {
public:
    // Created on first access.
    static ProfileManager& Instance();

    ::Tier DeviceTier() const noexcept { return deviceTier; }
    void SetDeviceTier(::Tier tier) noexcept { deviceTier = tier; }

    // Resets the stack to its defaults, applies the matching profiles and raises OnChanged.
    void Apply();

    const ProfileStack& Stack() const noexcept { return stack; }
    int ApplyCount() const noexcept { return applyCount; }

    ::Runtime::Event<const ProfileStack&> OnChanged;

    // Drops the instance (tests only).
    static void ResetForTests();

private:
    ::Tier deviceTier = ::Tier::None;
    ProfileStack stack;
    int applyCount = 0;
};

}  // namespace Vesk::Performance
