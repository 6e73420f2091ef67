/*
 * Registers the applier's callbacks, then reads the profile list from the streaming assets and
 * hands it to a registration component on a new object.
 */
#include "QualityProfiles.hpp"

#include <exception>
#include <filesystem>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Vesk/Pemble/ProfileManagerIntegration/ProfileList.hpp"
#include "Vesk/Tiles/ProfileManagerIntegration/ProfileManagerConfigurationApplier.hpp"

namespace Tiles {

void InstallQualityProfiles() {
    Vesk::Tiles::ProfileManagerIntegration::ProfileManagerConfigurationApplier::RegisterCallbacks();

    using Vesk::Pemble::ProfileManagerIntegration::ProfileList;
    using Vesk::Pemble::ProfileManagerIntegration::ProfileListRegistration;
    std::shared_ptr<ProfileList> list;
    try {
        list = ProfileList::Read(std::filesystem::path(Engine::Application::streamingAssetsPath()) / "profiles" /
                                 "QualityProfiles.json");
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("Quality profiles not loaded: ") + error.what());
        // The callbacks stay registered, but no object is created.
        return;
    }
    Engine::GameObject& object = Engine::GameObject::Create("QualityProfiles");
    // Kept inactive while the component is added and filled, so that enabling it, at the last
    // line, finds both the list and the flag already set.
    object.SetActive(false);
    auto& registration = object.AddComponent<ProfileListRegistration>();
    registration.profilesContainer = std::move(list);
    // The root applies after detecting the tier; applying here would only be undone.
    registration.applyProfilesOnEnable = false;
    object.SetActive(true);
}

}  // namespace Tiles
