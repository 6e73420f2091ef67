#pragma once
// A scene component that registers its profiles while it is enabled and, when its flags
// say so, applies the profiles after each change.
#include <memory>
#include <vector>

#include <Engine/Behaviour.hpp>

#include "Vesk/Performance/Profile.hpp"

namespace Vesk::Performance {

class ProfileRegistration : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Profile>> profile;
    bool applyProfilesOnEnable = true;
    bool applyProfilesOnDisable = true;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vesk::Performance
