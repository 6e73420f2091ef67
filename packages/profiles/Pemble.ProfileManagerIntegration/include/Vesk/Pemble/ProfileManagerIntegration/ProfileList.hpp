#pragma once
// A list of profiles, an asset read from "assets/profiles/<name>.json", and the scene
// component that registers it.
#include <filesystem>
#include <memory>
#include <vector>

#include <Engine/Behaviour.hpp>
#include <Engine/Object.hpp>
#include <Vesk/Performance/Profile.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

class ProfileList : public Engine::Object {
public:
    explicit ProfileList(std::string name = {}) : Engine::Object(std::move(name)) {}

    std::vector<std::shared_ptr<Performance::Profile>> Profiles;

    // Unregisters what it registered last, then registers every entry with the manager.
    void RegisterProfiles();
    void UnregisterProfiles();

    // Reads a profile list asset: a regular file of JSON holding "Profiles", each profile
    // with its fields, its "components" (by "type", with their "parameters" by name) and its
    // "condition". Throws FormatException naming the file and the field.
    static std::shared_ptr<ProfileList> Read(const std::filesystem::path& path);

private:
    std::vector<std::shared_ptr<Performance::Profile>> registeredProfiles_;
};

class ProfileListRegistration : public Engine::Behaviour {
public:
    std::shared_ptr<ProfileList> profilesContainer;
    bool applyProfilesOnEnable = true;
    bool applyProfilesOnDisable = true;

    // Survives scene loads, so its profiles stay registered for the run.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vesk::Pemble::ProfileManagerIntegration
