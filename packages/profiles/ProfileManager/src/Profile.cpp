#include "Vesk/Performance/Profile.hpp"

#include <algorithm>

#include <Runtime/Exceptions.hpp>

#include "Vesk/Performance/ProfileComponentTypes.hpp"

namespace Vesk::Performance {

namespace {
bool IsPresent(const std::shared_ptr<ProfileComponent>& component) {
    return component != nullptr && component->IsAlive();
}
}  // namespace

Profile::Profile(std::string name) : Engine::Object(std::move(name)) {}

Profile::~Profile() = default;

std::int32_t Profile::Priority() const noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(BasePriority) +
                                     static_cast<std::uint32_t>(PriorityOffset));
}

std::shared_ptr<ProfileComponent> Profile::Add(const std::type_index type, const bool overrides) {
    if (Has(type)) {
        throw Runtime::InvalidOperationException("Component already exists in the profile");
    }
    const ProfileComponentType* const componentType = ProfileComponentTypes::Find(type);
    if (componentType == nullptr) {
        throw Runtime::ArgumentException("The class is not a registered profile component class", "type");
    }
    std::shared_ptr<ProfileComponent> component = componentType->create();
    component->SetAllOverridesTo(overrides);
    components.push_back(component);
    IsDirty = true;
    return component;
}

std::shared_ptr<ProfileComponent> Profile::Find(const std::type_index type) const {
    for (const std::shared_ptr<ProfileComponent>& component : components) {
        if (IsPresent(component) && std::type_index(typeid(*component)) == type) {
            return component;
        }
    }
    return nullptr;
}

bool Profile::Has(const std::type_index type) const { return Find(type) != nullptr; }

void Profile::Remove(const std::type_index type) {
    const auto found = std::find_if(components.begin(), components.end(), [type](const auto& component) {
        return IsPresent(component) && std::type_index(typeid(*component)) == type;
    });
    if (found != components.end()) {
        components.erase(found);
        IsDirty = true;
    }
}

std::int32_t Profile::GetHashCode() const {
    std::uint32_t hash = 17u;
    for (const std::shared_ptr<ProfileComponent>& component : components) {
        if (IsPresent(component)) {
            hash = hash * 23u + static_cast<std::uint32_t>(component->GetHashCode());
        }
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t Profile::GetComponentListHashCode() const {
    std::uint32_t hash = 17u;
    for (const std::shared_ptr<ProfileComponent>& component : components) {
        if (IsPresent(component)) {
            hash = hash * 23u + static_cast<std::uint32_t>(std::type_index(typeid(*component)).hash_code());
        }
    }
    return static_cast<std::int32_t>(hash);
}

void Profile::Sanitize() {
    for (std::size_t i = components.size(); i-- > 0;) {
        if (!IsPresent(components[i])) {
            components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void Profile::OnEnable() { Sanitize(); }

void Profile::OnDisable() {
    for (const std::shared_ptr<ProfileComponent>& component : components) {
        if (IsPresent(component)) {
            component->Release();
        }
    }
}

}  // namespace Vesk::Performance
