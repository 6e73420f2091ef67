/*
 * Keeps one private instance of each listed component type, plus a clone of every default value it
 * started from. Reload builds both lists from a set of default components, GetComponent looks up
 * the live instance by type, and Clear tears both lists down. The default pairs point into the
 * live components, so the two lists have to be filled and emptied together.
 */
#include "Vesk/Performance/ProfileStack.hpp"

#include "Vesk/Performance/ProfileComponentTypes.hpp"

namespace Vesk::Performance {

ProfileStack::~ProfileStack() { Clear(); }

// Matches the exact runtime type, so asking for a base class finds nothing; an unknown type gives
// an empty Ref.
Engine::Ref<ProfileComponent> ProfileStack::GetComponent(const std::type_index type) const {
    for (const auto& [componentType, component] : components_) {
        if (componentType == type) {
            return Engine::Ref<ProfileComponent>(component.get());
        }
    }
    return {};
}

void ProfileStack::Reload(const std::vector<std::shared_ptr<ProfileComponent>>& defaults) {
    Clear();
    std::vector<DefaultParameter> pairs;
    for (const std::shared_ptr<ProfileComponent>& defaultComponent : defaults) {
        const std::type_index type(typeid(*defaultComponent));
        // A type without a registry entry has no factory, so it gets neither a component nor
        // default pairs.
        const ProfileComponentType* const componentType = ProfileComponentTypes::Find(type);
        if (componentType == nullptr) {
            continue;
        }
        std::shared_ptr<ProfileComponent> fresh = componentType->create();
        components_.emplace_back(type, fresh);
        const auto freshParameters = fresh->Parameters();
        const auto defaultParameters = defaultComponent->Parameters();
        // Pairs by position and stops at the shorter list: with 3 fresh and 2 default parameters,
        // only indices 0 and 1 are paired.
        for (std::size_t i = 0; i < freshParameters.size() && i < defaultParameters.size(); ++i) {
            if (freshParameters[i] == nullptr || defaultParameters[i] == nullptr) {
                continue;
            }
            // The clone is owned by this stack and released in Clear; the first pointer is
            // borrowed from the fresh component.
            pairs.push_back(DefaultParameter{freshParameters[i], defaultParameters[i]->Clone()});
        }
    }
    defaultParameters_ = std::move(pairs);
}

void ProfileStack::Clear() {
    for (auto& [type, component] : components_) {
        // Destroy needs the pointer, so it runs before the shared references are dropped.
        Engine::Object::Destroy(component.get());
    }
    components_.clear();
    for (DefaultParameter& pair : defaultParameters_) {
        if (pair.defaultValue != nullptr) {
            pair.defaultValue->Release();
        }
    }
    defaultParameters_.clear();
}

}  // namespace Vesk::Performance
