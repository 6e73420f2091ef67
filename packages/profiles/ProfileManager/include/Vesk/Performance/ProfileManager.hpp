#pragma once
// The process-wide keeper of profiles. It holds one default component of every
// registered component class, the stack of effective settings built from them, and the
// registered profiles. Apply resets the stack to the defaults, takes the enabled profiles
// whose condition holds on this device, lowest priority first (registration order among
// equals), lets their active components override the stack, and raises OnChanged.
//
//   ProfileManager& manager = ProfileManager::Instance();
//   manager.SetDeviceTier(provider->Tier());
//   manager.Apply();
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

#include <Engine/Ref.hpp>
#include <Runtime/Delegate.hpp>

#include "Vesk/Performance/Profile.hpp"
#include "Vesk/Performance/ProfileCondition/DeviceSpecsProvider.hpp"
#include "Vesk/Performance/ProfileStack.hpp"
#include "Vesk/Performance/TierDetectionModule/Tier.hpp"

namespace Vesk::Performance {

class ProfileManager {
public:
    using OnProfileApplied = Runtime::Delegate<void(const ProfileStack&)>;

    ~ProfileManager();

    // Made on first use, once also when several threads ask at the same time. Making it
    // reads the screen density, and creates the defaults of every registered component
    // class (a class's Init that throws reaches the caller, and no manager is kept).
    static ProfileManager& Instance();

    const ProfileStack& Stack() const noexcept { return stack_; }
    // Raised at the end of every Apply, with the stack.
    Runtime::Event<const ProfileStack&> OnChanged;

    // The user provider when one is set, else the default.
    const IDeviceSpecsProvider& DeviceSpecsProvider() const;
    // Null returns to the default provider.
    void SetDeviceSpecsProvider(std::shared_ptr<IDeviceSpecsProvider> provider);

    ::Tier DeviceTier() const noexcept { return deviceTier_; }
    void SetDeviceTier(::Tier tier) noexcept { deviceTier_ = tier; }

    // Every component class known when the manager was made, in registration order.
    const std::vector<std::type_index>& BaseComponentTypeArray() const noexcept { return baseComponentTypes_; }

    // Adds a present profile that is not yet registered, at the end; others change nothing.
    void Register(Engine::Ref<Profile> profile);
    void Register(std::span<const std::shared_ptr<Profile>> profiles);
    // Removes the profile; an unregistered one changes nothing.
    void Unregister(Engine::Ref<Profile> profile);
    void Unregister(std::span<const std::shared_ptr<Profile>> profiles);

    // See the top of this header. An error of a condition leaves Apply with the stack at
    // its defaults and OnChanged not raised, and reaches the caller.
    void Apply();
    // Applies completed since the manager was made.
    int ApplyCount() const noexcept { return applyCount_; }

    // The profiles the last Apply took, in the order they were applied.
    const std::vector<Engine::Ref<Profile>>& ActiveProfiles() const noexcept { return activeProfiles_; }
    const std::vector<Engine::Ref<Profile>>& RegisteredProfiles() const noexcept { return allProfiles_; }
    // The default instance of exactly that class; empty for a class the manager lacks.
    Engine::Ref<ProfileComponent> GetDefaultProfileComponent(std::type_index type) const;
    // Every stack parameter back to its default value with its flag cleared.
    static void ReplaceData(const ProfileStack& stack);

    // Drops the instance; the next use makes a new one (tests).
    static void ResetForTests();

private:
    ProfileManager();

    void ReloadBaseTypes();
    void GrabProfiles();
    static void SortByPriority(std::vector<Engine::Ref<Profile>>& profiles);

    std::vector<std::type_index> baseComponentTypes_;
    std::vector<Engine::Ref<Profile>> allProfiles_;
    std::vector<Engine::Ref<Profile>> activeProfiles_;
    std::vector<std::shared_ptr<ProfileComponent>> componentsDefaultState_;
    std::unique_ptr<Performance::DeviceSpecsProvider> defaultDeviceSpecsProvider_;
    std::shared_ptr<IDeviceSpecsProvider> userDeviceSpecsProvider_;
    ::Tier deviceTier_ = ::Tier::None;
    ProfileStack stack_;
    int applyCount_ = 0;
};

}  // namespace Vesk::Performance
