#include "Vesk/Performance/ProfileRegistration.hpp"

#include "Vesk/Performance/ProfileManager.hpp"

namespace Vesk::Performance {

void ProfileRegistration::OnEnable() {
    ProfileManager& manager = ProfileManager::Instance();
    manager.Register(profile);
    if (applyProfilesOnEnable) {
        manager.Apply();
    }
}

void ProfileRegistration::OnDisable() {
    ProfileManager& manager = ProfileManager::Instance();
    manager.Unregister(profile);
    if (applyProfilesOnDisable) {
        manager.Apply();
    }
}

}  // namespace Vesk::Performance
