#include "Vesk/Performance/ProfileManager.hpp"

#include <algorithm>
#include <mutex>

#include "Vesk/Performance/ProfileComponentTypes.hpp"

namespace Vesk::Performance {

namespace {

struct InstanceSlot {
    std::mutex mutex;
    std::unique_ptr<ProfileManager> manager;
};

InstanceSlot& Slot() {
    // Never destroyed: the manager lives until the process ends (tests reset it).
    static InstanceSlot& slot = *new InstanceSlot;
    return slot;
}

}  // namespace

ProfileManager::ProfileManager()
    : defaultDeviceSpecsProvider_(std::make_unique<Performance::DeviceSpecsProvider>(
          [this] { return deviceTier_; })) {
    ReloadBaseTypes();
    stack_.Reload(componentsDefaultState_);
}

ProfileManager::~ProfileManager() {
    stack_.Clear();
    for (const std::shared_ptr<ProfileComponent>& component : componentsDefaultState_) {
        Engine::Object::Destroy(component.get());
    }
}

ProfileManager& ProfileManager::Instance() {
    InstanceSlot& slot = Slot();
    const std::lock_guard lock(slot.mutex);
    if (!slot.manager) {
        slot.manager.reset(new ProfileManager());
    }
    return *slot.manager;
}

void ProfileManager::ResetForTests() {
    InstanceSlot& slot = Slot();
    std::unique_ptr<ProfileManager> old;
    {
        const std::lock_guard lock(slot.mutex);
        old = std::move(slot.manager);
    }
}

const IDeviceSpecsProvider& ProfileManager::DeviceSpecsProvider() const {
    if (userDeviceSpecsProvider_ != nullptr) {
        return *userDeviceSpecsProvider_;
    }
    return *defaultDeviceSpecsProvider_;
}

void ProfileManager::SetDeviceSpecsProvider(std::shared_ptr<IDeviceSpecsProvider> provider) {
    userDeviceSpecsProvider_ = std::move(provider);
}

void ProfileManager::ReloadBaseTypes() {
    componentsDefaultState_.clear();
    baseComponentTypes_.clear();
    const std::vector<ProfileComponentType> types = ProfileComponentTypes::All();
    for (const ProfileComponentType& type : types) {
        baseComponentTypes_.push_back(type.type);
    }
    for (const ProfileComponentType& type : types) {
        if (type.init) {
            type.init();
        }
        componentsDefaultState_.push_back(type.create());
    }
}

void ProfileManager::Register(const Engine::Ref<Profile> profile) {
    if (!profile || std::find(allProfiles_.begin(), allProfiles_.end(), profile) != allProfiles_.end()) {
        return;
    }
    allProfiles_.push_back(profile);
}

void ProfileManager::Register(const std::span<const std::shared_ptr<Profile>> profiles) {
    for (const std::shared_ptr<Profile>& profile : profiles) {
        Register(Engine::Ref<Profile>(profile.get()));
    }
}

void ProfileManager::Unregister(const Engine::Ref<Profile> profile) {
    const auto found = std::find(allProfiles_.begin(), allProfiles_.end(), profile);
    if (profile && found != allProfiles_.end()) {
        allProfiles_.erase(found);
    }
}

void ProfileManager::Unregister(const std::span<const std::shared_ptr<Profile>> profiles) {
    for (const std::shared_ptr<Profile>& profile : profiles) {
        Unregister(Engine::Ref<Profile>(profile.get()));
    }
}

void ProfileManager::ReplaceData(const ProfileStack& stack) {
    for (const ProfileStack::DefaultParameter& pair : stack.DefaultParameters()) {
        pair.parameter->SetOverrideState(false);
        pair.parameter->SetValue(*pair.defaultValue);
    }
}

void ProfileManager::GrabProfiles() {
    activeProfiles_.clear();
    const IDeviceSpecsProvider& provider = DeviceSpecsProvider();
    for (const Engine::Ref<Profile>& profile : allProfiles_) {
        if (profile && profile->Enabled && profile->condition.Evaluate(provider)) {
            activeProfiles_.push_back(profile);
        }
    }
    SortByPriority(activeProfiles_);
}

// A stable insertion sort: equal priorities keep their registration order, so the later
// registered profile is applied later and wins.
void ProfileManager::SortByPriority(std::vector<Engine::Ref<Profile>>& profiles) {
    for (std::size_t i = 1; i < profiles.size(); ++i) {
        const Engine::Ref<Profile> moving = profiles[i];
        const std::int32_t priority = moving->Priority();
        std::size_t j = i;
        while (j > 0 && profiles[j - 1]->Priority() > priority) {
            profiles[j] = profiles[j - 1];
            --j;
        }
        profiles[j] = moving;
    }
}

void ProfileManager::Apply() {
    ReplaceData(stack_);
    GrabProfiles();
    for (const Engine::Ref<Profile>& profile : activeProfiles_) {
        for (const std::shared_ptr<ProfileComponent>& component : profile->components) {
            if (component == nullptr || !component->IsAlive() || !component->Active) {
                continue;
            }
            const Engine::Ref<ProfileComponent> target = stack_.GetComponent(typeid(*component));
            if (target) {
                component->Override(*target);
            }
        }
    }
    ++applyCount_;
    OnChanged.Invoke(stack_);
}

Engine::Ref<ProfileComponent> ProfileManager::GetDefaultProfileComponent(const std::type_index type) const {
    for (const std::shared_ptr<ProfileComponent>& component : componentsDefaultState_) {
        if (std::type_index(typeid(*component)) == type) {
            return Engine::Ref<ProfileComponent>(component.get());
        }
    }
    return {};
}

}  // namespace Vesk::Performance
