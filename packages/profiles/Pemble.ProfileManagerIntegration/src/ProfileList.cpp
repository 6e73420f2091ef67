/*
 * Turns a JSON profile list into profile objects and connects them to the profile manager. Read
 * checks the text, parses it and lets Reader build each profile with its components and condition;
 * one bad field fails the whole list. The list it returns is not registered yet. RegisterProfiles
 * and UnregisterProfiles do that, driven by the scene component's OnEnable and OnDisable, and a
 * later Apply on the manager follows the change.
 */
#include "Vesk/Pemble/ProfileManagerIntegration/ProfileList.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include <Engine/Object.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>
#include <Runtime/SaveFile.hpp>
#include <Vesk/Performance/ProfileComponentTypes.hpp>
#include <Vesk/Performance/ProfileManager.hpp>

namespace Vesk::Pemble::ProfileManagerIntegration {

using Performance::DeviceSpecField;
using Performance::DeviceSpecsComparison;
using Performance::Profile;
using Performance::ProfileComponent;
using Performance::ProfileCondition;

// ---------------------------------------------------------------- registration

void ProfileList::RegisterProfiles() {
    UnregisterProfiles();
    Performance::ProfileManager& manager = Performance::ProfileManager::Instance();
    manager.Register(Profiles);
    // Keeps its own copy of what was registered, because Profiles is public and may change before
    // the next UnregisterProfiles, which must remove the same entries.
    registeredProfiles_.insert(registeredProfiles_.end(), Profiles.begin(), Profiles.end());
}

void ProfileList::UnregisterProfiles() {
    Performance::ProfileManager::Instance().Unregister(registeredProfiles_);
    registeredProfiles_.clear();
}

void ProfileListRegistration::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

void ProfileListRegistration::OnEnable() {
    if (profilesContainer != nullptr) {
        profilesContainer->UnregisterProfiles();
        profilesContainer->RegisterProfiles();
    }
    // Apply comes after registration so that it takes the new profiles into account. It also runs
    // when there is no list.
    if (applyProfilesOnEnable) {
        Performance::ProfileManager::Instance().Apply();
    }
}

void ProfileListRegistration::OnDisable() {
    // The profiles are taken out before Apply, so that the settings are worked out without them.
    if (profilesContainer != nullptr) {
        profilesContainer->UnregisterProfiles();
    }
    if (applyProfilesOnDisable) {
        Performance::ProfileManager::Instance().Apply();
    }
}

// ---------------------------------------------------------------- reading

namespace {

// Far above any real profile list; a larger file is refused unread.
constexpr std::uint64_t MaxFileBytes = 1u << 20;


using Json = nlohmann::json;

// Reads values out of parsed JSON for one file. The methods take the place they read from as "at"
// and extend it on the way down, so an error can name the exact field. An absent optional member
// gives its fallback, while a present one of the wrong kind, null included, is an error.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // A message reads like "low.json: Profiles[0].PriorityOffset: expected a whole number from 0
    // to 99". Since this never returns, callers need no return after it.
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw Runtime::FormatException(file_ + ": " + field + ": " + reason);
    }

    // The result refers into the parsed document, so it is valid only as long as that document.
    const Json& Member(const Json& object, const char* name, const std::string& at) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            Fail(at + "." + name, "missing");
        }
        return *found;
    }

    // Must come before the lookups: find on a value that is not an object finds nothing, so a
    // number in place of a profile would pass as a profile with all defaults.
    void RequireObject(const Json& json, const std::string& at) const {
        if (!json.is_object()) {
            Fail(at, "expected an object");
        }
    }
    // Needed before looping by size(), since a JSON text reports a size of 1 and an object its
    // member count.
    void RequireArray(const Json& json, const std::string& at) const {
        if (!json.is_array()) {
            Fail(at, "expected an array");
        }
    }

    bool Bool(const Json& object, const char* name, const bool fallback, const std::string& at) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            return fallback;
        }
        if (!found->is_boolean()) {
            Fail(at + "." + name, "expected true or false");
        }
        return found->get<bool>();
    }

    // Both bounds are inclusive. They apply to a number from the file, not to the fallback.
    std::int32_t Int(const Json& object, const char* name, const std::int32_t fallback, const std::int32_t min,
                     const std::int32_t max, const std::string& at) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            return fallback;
        }
        const std::optional<std::int32_t> value = Runtime::JsonNumberAs<std::int32_t>(*found);
        if (!value || *value < min || *value > max) {
            Fail(at + "." + name, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return *value;
    }

    template <typename E>
    E Enum(const Json& object, const char* name, const E fallback, const std::string& at) const {
        // The file holds the enumerator's number, not its name. The full int32 range is allowed
        // here so that the table below decides. The fallback goes through the table as well, so it
        // must have an entry there.
        const std::int32_t number = Int(object, name, static_cast<std::int32_t>(fallback), INT32_MIN, INT32_MAX, at);
        for (const auto& entry : Runtime::EnumTraits<E>::Entries()) {
            if (static_cast<std::int32_t>(entry.value) == number) {
                return entry.value;
            }
        }
        Fail(at + "." + name, std::to_string(number) + " names no member");
    }

    // Finds the class by its "type", creates a component and then overwrites only what the file
    // gives. Parameters that the file does not name keep the values they were created with.
    std::shared_ptr<ProfileComponent> Component(const Json& json, const std::string& at) const {
        RequireObject(json, at);
        const Json& type = Member(json, "type", at);
        if (!type.is_string()) {
            Fail(at + ".type", "expected the component's class name");
        }
        const Performance::ProfileComponentType* const componentType =
            Performance::ProfileComponentTypes::FindByName(type.get<std::string>());
        if (componentType == nullptr) {
            Fail(at + ".type", "no profile component class is named \"" + type.get<std::string>() + "\"");
        }
        std::shared_ptr<ProfileComponent> component = componentType->create();
        component->Active = Bool(json, "Active", true, at);
        const auto parameters = json.find("parameters");
        if (parameters == json.end()) {
            return component;
        }
        RequireObject(*parameters, at + ".parameters");
        for (const auto& [name, entry] : parameters->items()) {
            const std::string where = at + ".parameters." + name;
            Performance::ProfileParameter<>* const parameter = FindParameter(*component, name);
            if (parameter == nullptr) {
                Fail(where, "the component has no parameter of that name");
            }
            RequireObject(entry, where);
            // A parameter named in the file without "overrideState" is set to not overridden,
            // whatever it was created with.
            parameter->SetOverrideState(Bool(entry, "overrideState", false, where));
            const auto value = entry.find("value");
            if (value != entry.end()) {
                // ReadValue knows only the member name, so its error is raised again with the file
                // and the full place in front.
                try {
                    parameter->ReadValue(*value, "value");
                } catch (const Runtime::FormatException& error) {
                    Fail(where, error.what());
                }
            }
        }
        return component;
    }

    static Performance::ProfileParameter<>* FindParameter(const ProfileComponent& component, const std::string& name) {
        const auto& names = component.ParameterNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                // The names and the parameters are parallel lists, so the index of one is used in
                // the other. The component keeps ownership of the result.
                return component.Parameters()[i];
            }
        }
        return nullptr;
    }

    DeviceSpecsComparison Comparison(const Json& json, const std::string& at) const {
        RequireObject(json, at);
        DeviceSpecsComparison comparison;
        comparison.field = Enum(json, "field", DeviceSpecField::DeviceType, at);
        comparison.comparison = Enum(json, "comparison", DeviceSpecsComparison::Comparison::Equal, at);
        // "value" itself is required, but each of its three members may be absent; the text and
        // the float then keep their initial values and the integer is 0.
        const Json& value = Member(json, "value", at);
        RequireObject(value, at + ".value");
        if (const auto text = value.find("StringValue"); text != value.end()) {
            if (!text->is_string()) {
                Fail(at + ".value.StringValue", "expected a text");
            }
            comparison.value.StringValue = text->get<std::string>();
        }
        comparison.value.IntValue = Int(value, "IntValue", 0, INT32_MIN, INT32_MAX, at + ".value");
        if (const auto number = value.find("FloatValue"); number != value.end()) {
            const std::optional<float> read = Runtime::JsonNumberAs<float>(*number);
            if (!read) {
                Fail(at + ".value.FloatValue", "expected a number in the float range");
            }
            comparison.value.FloatValue = *read;
        }
        return comparison;
    }

    ProfileCondition Condition(const Json& json, const std::string& at) const {
        RequireObject(json, at);
        ProfileCondition condition;
        const auto groups = json.find("comparisonsWithOr");
        // Without groups the condition stays as constructed.
        if (groups == json.end()) {
            return condition;
        }
        RequireArray(*groups, at + ".comparisonsWithOr");
        for (std::size_t g = 0; g < groups->size(); ++g) {
            const std::string groupAt = at + ".comparisonsWithOr[" + std::to_string(g) + "]";
            const Json& group = (*groups)[g];
            RequireObject(group, groupAt);
            std::vector<DeviceSpecsComparison> comparisons;
            if (const auto list = group.find("Comparisons"); list != group.end()) {
                RequireArray(*list, groupAt + ".Comparisons");
                for (std::size_t c = 0; c < list->size(); ++c) {
                    comparisons.push_back(
                        Comparison((*list)[c], groupAt + ".Comparisons[" + std::to_string(c) + "]"));
                }
            }
            // A group without "Comparisons" is still added, as an empty group, so the groups match
            // the file in number and order.
            condition.AddComparisonGroup(std::move(comparisons));
        }
        return condition;
    }

    // Fills the profile in a fixed order: its own fields, the components, the condition, and
    // OnEnable last.
    std::shared_ptr<Profile> ReadProfile(const Json& json, const std::string& at) const {
        RequireObject(json, at);
        std::string name;
        if (const auto found = json.find("name"); found != json.end()) {
            if (!found->is_string()) {
                Fail(at + ".name", "expected a text");
            }
            name = found->get<std::string>();
        }
        auto profile = std::make_shared<Profile>(name);
        profile->Enabled = Bool(json, "Enabled", true, at);
        profile->BasePriority = Enum(json, "BasePriority", Profile::Priorities::BaseConfiguration, at);
        profile->PriorityOffset = Int(json, "PriorityOffset", 0, 0, 99, at);
        if (const auto components = json.find("components"); components != json.end()) {
            RequireArray(*components, at + ".components");
            for (std::size_t i = 0; i < components->size(); ++i) {
                const std::string componentAt = at + ".components[" + std::to_string(i) + "]";
                std::shared_ptr<ProfileComponent> component = Component((*components)[i], componentAt);
                // typeid of the dereferenced pointer gives the actual class, so a profile holds at
                // most one component of each class read. The check has to precede push_back, or
                // the component would find itself.
                if (profile->Has(typeid(*component))) {
                    Fail(componentAt, "Component already exists in the profile");
                }
                profile->components.push_back(std::move(component));
            }
        }
        if (const auto condition = json.find("condition"); condition != json.end()) {
            profile->condition = Condition(*condition, at + ".condition");
        }
        // Comes last so that it runs on a completely filled profile.
        profile->OnEnable();
        return profile;
    }

private:
    std::string file_;
};

}  // namespace

// The size limit and the text check both come before parsing, so an oversized file or one nested
// beyond the limit is refused before a document is built from it.
std::shared_ptr<ProfileList> ProfileList::Read(const std::filesystem::path& path) {
    const std::string file = path.string();
    const std::string contents = Runtime::ReadFileWithin(file, MaxFileBytes);
    Runtime::CheckJsonText(contents, Runtime::kMaxJsonDepth, file);
    Json json;
    try {
        json = Json::parse(contents.begin(), contents.end());
    } catch (const Json::exception& parseError) {
        // Parser errors become FormatException, so that callers handle bad syntax and bad fields
        // alike.
        throw Runtime::FormatException(file + ": not JSON: " + parseError.what());
    }
    const Reader reader(file);
    reader.RequireObject(json, "(root)");
    const Json& profiles = reader.Member(json, "Profiles", "(root)");
    reader.RequireArray(profiles, "Profiles");
    // The list is named after the file without its extension: "assets/profiles/low.json" gives
    // "low".
    auto list = std::make_shared<ProfileList>(path.stem().string());
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        list->Profiles.push_back(reader.ReadProfile(profiles[i], "Profiles[" + std::to_string(i) + "]"));
    }
    return list;
}

}  // namespace Vesk::Pemble::ProfileManagerIntegration
