#pragma once
// The effective settings: one component of every component class, reset to the class
// defaults and overridden in place by each apply, so its components can be kept.
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include <Engine/Ref.hpp>

#include "Vesk/Performance/ProfileComponent.hpp"

namespace Vesk::Performance {

class ProfileStack {
public:
    // A stack parameter and its own default value.
    struct DefaultParameter {
        ProfileParameter<>* parameter = nullptr;
        std::unique_ptr<ProfileParameter<>> defaultValue;
    };

    ProfileStack() = default;
    ~ProfileStack();
    ProfileStack(const ProfileStack&) = delete;
    ProfileStack& operator=(const ProfileStack&) = delete;

    // The effective component of that class; empty when the class is not in the stack.
    template <typename T>
    Engine::Ref<T> GetComponent() const {
        return GetComponent(typeid(T)).template As<T>();
    }
    Engine::Ref<ProfileComponent> GetComponent(std::type_index type) const;
    // In the order the defaults were given.
    const std::vector<std::pair<std::type_index, std::shared_ptr<ProfileComponent>>>& Components() const noexcept {
        return components_;
    }
    const std::vector<DefaultParameter>& DefaultParameters() const noexcept { return defaultParameters_; }

    void Dispose() { Clear(); }
    // A fresh component of each default's class, each parameter paired with a clone of the
    // default's parameter at its index (null ones skipped).
    void Reload(const std::vector<std::shared_ptr<ProfileComponent>>& defaults);
    // Destroys the effective components and releases the default values.
    void Clear();

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<ProfileComponent>>> components_;
    std::vector<DefaultParameter> defaultParameters_;
};

}  // namespace Vesk::Performance
