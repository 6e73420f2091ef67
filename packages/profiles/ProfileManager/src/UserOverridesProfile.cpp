/*
 * Maintains one process-wide profile that holds the user's own parameter overrides above the other
 * settings. Profile() creates and registers it on demand, and each change of the manager refills
 * the parameters the user has not overridden from the effective stack. Both function-local statics
 * are shared by all the methods: the profile itself and the list of overridable parameter indices
 * per component type. That list has to be gathered before values can be filled or imported.
 */
#include "Vesk/Performance/UserOverridesProfile.hpp"

#include "Vesk/Performance/ProfileManager.hpp"

namespace Vesk {

namespace {

using Performance::ProfileComponent;
using Performance::ProfileManager;

// For each component class: the indices of its parameters the user may override.
std::vector<std::pair<std::type_index, std::vector<std::size_t>>>& FieldsPerType() {
    static std::vector<std::pair<std::type_index, std::vector<std::size_t>>> fields;
    return fields;
}

std::shared_ptr<Performance::Profile>& UserProfile() {
    static std::shared_ptr<Performance::Profile> profile;
    return profile;
}

constexpr std::int32_t HighestOffset = 2147483147;  // with UserConfiguration (500): the largest int32

}  // namespace

std::shared_ptr<Performance::Profile> UserOverridesProfile::Profile() {
    std::shared_ptr<Performance::Profile>& profile = UserProfile();
    // A profile object can be destroyed while the shared pointer still holds it, so a non-null
    // pointer alone is not enough; a dead one is replaced.
    if (profile == nullptr || !profile->IsAlive()) {
        profile = std::make_shared<Performance::Profile>("UserOverridesProfile");
        profile->BasePriority = Performance::Profile::Priorities::UserConfiguration;
        profile->PriorityOffset = HighestOffset;
        // Runs after the static is assigned, because it dereferences UserProfile(), and before
        // Register, so the manager receives a profile that already has its components and values.
        FillProfileParametersData();
        ProfileManager& manager = ProfileManager::Instance();
        manager.Register(profile.get());
        const ProfileManager::OnProfileApplied changed(&UserOverridesProfile::OnProfileManagerChanged);
        // Replacing a dead profile comes through here again; the check keeps the handler from
        // being subscribed twice.
        if (!manager.OnChanged.Contains(changed)) {
            manager.OnChanged += changed;
        }
    }
    return profile;
}

void UserOverridesProfile::GatherComponentsFieldInfos() {
    auto& fields = FieldsPerType();
    fields.clear();
    // Positions are stored instead of pointers, since the same index has to address the stack's,
    // the user's and an imported component of one type. A parameter list of {set, null, set} gives
    // {0, 2}; a component with no usable parameter gets no entry.
    for (const auto& [type, component] : ProfileManager::Instance().Stack().Components()) {
        std::vector<std::size_t> indices;
        const auto parameters = component->Parameters();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i] != nullptr) {
                indices.push_back(i);
            }
        }
        if (!indices.empty()) {
            fields.emplace_back(type, std::move(indices));
        }
    }
}

void UserOverridesProfile::FillProfileParametersData() {
    // The list is gathered once and then reused; while the stack has no components it stays empty,
    // so the next call tries again.
    if (FieldsPerType().empty()) {
        GatherComponentsFieldInfos();
    }
    Performance::Profile& profile = *UserProfile();
    const Performance::ProfileStack& stack = ProfileManager::Instance().Stack();
    for (const auto& [type, indices] : FieldsPerType()) {
        std::shared_ptr<ProfileComponent> user;
        if (!profile.TryGet(type, user)) {
            user = profile.Add(type, false);
        }
        const Engine::Ref<ProfileComponent> effective = stack.GetComponent(type);
        if (!effective) {
            continue;
        }
        for (const std::size_t i : indices) {
            Performance::ProfileParameter<>* const parameter = user->Parameters()[i];
            // Only parameters without an override follow the stack. With an effective 5 and a user
            // value of 8, an overridden parameter stays 8 and any other becomes 5.
            if (!parameter->OverrideState()) {
                parameter->SetValue(*effective->Parameters()[i]);
            }
        }
    }
}

// Makes the user profile mirror the override flags of the given profile, for the component types
// the user profile already has; further types in the source are ignored.
void UserOverridesProfile::ImportFromProfile(const Performance::Profile& profileToImport) {
    const Performance::ProfileStack& stack = ProfileManager::Instance().Stack();
    for (const std::shared_ptr<ProfileComponent>& user : Profile()->components) {
        if (user == nullptr || !user->IsAlive()) {
            continue;
        }
        const std::type_index type(typeid(*user));
        std::shared_ptr<ProfileComponent> imported;
        if (!profileToImport.TryGet(type, imported)) {
            // The source says nothing about this type, so its overrides go off; the values are
            // left for the next FillProfileParametersData.
            user->SetAllOverridesTo(false);
            continue;
        }
        const Engine::Ref<ProfileComponent> effective = stack.GetComponent(type);
        for (const auto& [fieldType, indices] : FieldsPerType()) {
            if (fieldType != type) {
                continue;
            }
            for (const std::size_t i : indices) {
                Performance::ProfileParameter<>* const parameter = user->Parameters()[i];
                const Performance::ProfileParameter<>* const source = imported->Parameters()[i];
                // The flag is copied even when it is off, so an earlier user override does not
                // survive the import. The value then comes from the source if overridden there,
                // else from the stack if it has this component.
                parameter->SetOverrideState(source->OverrideState());
                if (source->OverrideState()) {
                    parameter->SetValue(*source);
                } else if (effective) {
                    parameter->SetValue(*effective->Parameters()[i]);
                }
            }
        }
    }
}

// Switches off the flags only. The old values stay until the next manager change, when
// FillProfileParametersData overwrites them because they no longer count as overridden.
void UserOverridesProfile::ClearAllOverrides() {
    for (const std::shared_ptr<ProfileComponent>& user : Profile()->components) {
        if (user != nullptr && user->IsAlive()) {
            user->SetAllOverridesTo(false);
        }
    }
}

void UserOverridesProfile::OnProfileManagerChanged(const Performance::ProfileStack& /*profilestack*/) {
    FillProfileParametersData();
}

void UserOverridesProfile::ResetForTests() {
    UserProfile().reset();
    // With the list empty, the next Profile() call gathers it again from the current stack.
    FieldsPerType().clear();
}

}  // namespace Vesk
