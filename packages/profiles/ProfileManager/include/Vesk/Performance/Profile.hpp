#pragma once
// A profile: components, a priority and a device condition. When the manager applies the
// profiles, each enabled profile whose condition holds lets its active components
// override the effective settings, lowest priority first.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <Runtime/EnumTraits.hpp>

#include "Vesk/Performance/ProfileComponent.hpp"
#include "Vesk/Performance/ProfileCondition/ProfileCondition.hpp"

namespace Vesk::Performance {

class Profile : public Engine::Object {
public:
    // A value which determines which profile is being used when profiles have an equal
    // amount of influence on the Scene. Profiles with a higher priority will override lower ones.
    enum class Priorities : std::int32_t {
        BaseConfiguration = 0,
        TierConfiguration = 100,
        PlatformConfiguration = 200,
        DeviceConfiguration = 300,
        SceneConfiguration = 400,
        UserConfiguration = 500,
    };

    explicit Profile(std::string name = {});
    ~Profile() override;

    bool Enabled = true;
    Priorities BasePriority = Priorities::BaseConfiguration;
    // The editor offers 0 to 99.
    std::int32_t PriorityOffset = 0;
    // At most one of each exact class.
    std::vector<std::shared_ptr<ProfileComponent>> components;
    ProfileCondition condition;
    bool IsDirty = true;

    // BasePriority + PriorityOffset, wrapping as int32.
    std::int32_t Priority() const noexcept;

    // A new component of the class with every override flag set to overrides. Throws
    // InvalidOperationException "Component already exists in the profile" when one of
    // exactly that class is present, ArgumentException for a class that is not registered.
    template <typename T>
    std::shared_ptr<T> Add(const bool overrides = false) {
        return std::static_pointer_cast<T>(Add(typeid(T), overrides));
    }
    std::shared_ptr<ProfileComponent> Add(std::type_index type, bool overrides = false);

    template <typename T>
    bool Has() const {
        return Has(typeid(T));
    }
    // Exact class only: a base class of a present component is not present.
    bool Has(std::type_index type) const;

    template <typename T>
    void Remove() {
        Remove(typeid(T));
    }
    void Remove(std::type_index type);

    template <typename T>
    bool TryGet(std::shared_ptr<T>& component) const {
        return TryGet(typeid(T), component);
    }
    template <typename T>
    bool TryGet(const std::type_index type, std::shared_ptr<T>& component) const {
        const std::shared_ptr<ProfileComponent> found = Find(type);
        component = std::dynamic_pointer_cast<T>(found);
        return component != nullptr;
    }

    std::int32_t GetHashCode() const;
    std::int32_t GetComponentListHashCode() const;
    // Removes null and destroyed components.
    void Sanitize();

    // The asset lifecycle: enabling drops null and destroyed components; disabling releases
    // the parameters of the others.
    void OnEnable();
    void OnDisable();
    // The editor's reset.
    void Reset() { IsDirty = true; }

private:
    std::shared_ptr<ProfileComponent> Find(std::type_index type) const;
};

}  // namespace Vesk::Performance

RUNTIME_ENUM_NAMES(Vesk::Performance::Profile::Priorities,
                   {Vesk::Performance::Profile::Priorities::BaseConfiguration, "BaseConfiguration"},
                   {Vesk::Performance::Profile::Priorities::TierConfiguration, "TierConfiguration"},
                   {Vesk::Performance::Profile::Priorities::PlatformConfiguration, "PlatformConfiguration"},
                   {Vesk::Performance::Profile::Priorities::DeviceConfiguration, "DeviceConfiguration"},
                   {Vesk::Performance::Profile::Priorities::SceneConfiguration, "SceneConfiguration"},
                   {Vesk::Performance::Profile::Priorities::UserConfiguration, "UserConfiguration"});
