#include "Vesk/Performance/ProfileComponent.hpp"

#include <Engine/Debug.hpp>

namespace Vesk::Performance {

ProfileComponent::~ProfileComponent() = default;

void ProfileComponent::Enable() {
    parameters_.clear();
    parameterNames_.clear();
    VisitParameters([this](const std::string_view name, ProfileParameter<>* parameter) {
        parameters_.push_back(parameter);
        parameterNames_.emplace_back(name);
    });
    enabled_ = true;
    for (ProfileParameter<>* const parameter : parameters_) {
        if (parameter != nullptr) {
            parameter->OnEnable();
        } else {
            Engine::Debug::LogWarning(
                "Profile Component " + std::string(ClassName()) +
                " contains a null parameter; please make sure all parameters are initialized to a default value. "
                "Until this is fixed the null parameters will not be considered by the system.");
        }
    }
}

void ProfileComponent::Disable() {
    if (!enabled_) {
        return;
    }
    enabled_ = false;
    for (ProfileParameter<>* const parameter : parameters_) {
        if (parameter != nullptr) {
            parameter->OnDisable();
        }
    }
}

void ProfileComponent::OnMarkedDestroyed() {
    Disable();
    Release();
}

void ProfileComponent::Override(ProfileComponent& state) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        ProfileParameter<>* const own = parameters_[i];
        if (own == nullptr || !own->OverrideState() || i >= state.parameters_.size()) {
            continue;
        }
        ProfileParameter<>* const target = state.parameters_[i];
        if (target == nullptr) {
            continue;
        }
        target->SetOverrideState(own->OverrideState());
        target->SetValue(*own);
    }
}

void ProfileComponent::SetAllOverridesTo(const bool state) { SetOverridesTo(parameters_, state); }

void ProfileComponent::SetOverridesTo(const std::span<ProfileParameter<>* const> parameters, const bool state) {
    for (ProfileParameter<>* const parameter : parameters) {
        if (parameter != nullptr) {
            parameter->SetOverrideState(state);
        }
    }
}

void ProfileComponent::Release() {
    for (ProfileParameter<>* const parameter : parameters_) {
        if (parameter != nullptr) {
            parameter->Release();
        }
    }
}

void ProfileComponent::FindParameters(ProfileComponent* const o, std::vector<ProfileParameter<>*>& parameters,
                                      const std::function<bool(std::string_view)>& filter) {
    if (o == nullptr) {
        return;
    }
    o->VisitParameters([&](const std::string_view name, ProfileParameter<>* const parameter) {
        if (!filter || filter(name)) {
            parameters.push_back(parameter);
        }
    });
}

std::int32_t ProfileComponent::GetHashCode() const {
    std::uint32_t hash = 17u;
    for (const ProfileParameter<>* const parameter : parameters_) {
        if (parameter != nullptr) {
            hash = hash * 23u + static_cast<std::uint32_t>(parameter->GetHashCode());
        }
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace Vesk::Performance
