/*
 * Builds the audio assets from JSON documents and finds them by name. Each load call makes a
 * Reader, which parses the text, fills in the objects and throws an error naming the document when
 * something does not fit. Names are resolved to objects while reading, so containers must be
 * loaded before the events that target them, and events before the init pack; LoadFolder keeps
 * that order. Containers and events are stored one by one, so those read before a failure stay in
 * the library.
 */
#include "Vaula/Common/VaulaAssetLibrary.hpp"

#include "Engine/Resources.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/ReaderLimits.hpp"
#include "Runtime/SaveFile.hpp"
#include "Vaula/Common/Containers/ClipPlayableContainer.hpp"
#include "Vaula/Common/Containers/GroupContainer.hpp"
#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"
#include "Vaula/Common/VaulaMixer.hpp"
#include "Vaula/VaulaDebug.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>

namespace Vaula::Common {

using Json = nlohmann::json;

// Turns one document into assets; every failure names the document.
class VaulaAssetLibrary::Reader {
public:
    // Refers to the library but copies the source name; a reader is made for a single load call.
    Reader(VaulaAssetLibrary& library, std::string_view source) : library(library), source(source) {}

    // Does not return, which lets functions such as FindGroup and ReadPlayMode end in this call
    // without a result.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Runtime::FormatException(source + ": " + what);
    }

    // Both stages turn their own errors into one that names the document, so callers have a single
    // exception type to expect from bad text.
    Json Parse(std::string_view text) const {
        // Refused on the text, before the container readers recurse into it.
        // A NUL byte is refused too: the parser would take the text before it as whole.
        try {
            Runtime::CheckJsonText(text, Runtime::kMaxJsonDepth, "the text");
        } catch (const Runtime::FormatException& error) {
            Fail(error.what());
        }
        try {
            return Json::parse(text.begin(), text.end());
        } catch (const Json::exception& error) {  // a syntax error, or a number beyond any double (1e400)
            Fail(std::string("not valid JSON (") + error.what() + ")");
        }
    }

    // A missing key reads as an empty list, so callers can loop without a check; any other value,
    // null included, is an error. The result refers into the document, which must outlive the loop
    // over it.
    const Json& Array(const Json& object, const char* key) const {
        // Static because a reference to it is returned; a plain local would be gone by then.
        static const Json empty = Json::array();
        if (!object.contains(key)) {
            return empty;
        }
        if (!object.at(key).is_array()) {
            Fail(std::string("\"") + key + "\" must be an array");
        }
        return object.at(key);
    }

    // A missing key leaves the field as it is, so the defaults set in the asset classes stay in
    // force. A value that is present must fit.
    template <typename T>
    void Read(const Json& object, const char* key, T& field) const {
        if (!object.contains(key)) {
            return;
        }
        // bool counts as arithmetic in C++ but is not a number in JSON, so it takes the other
        // branch, where get accepts just true or false.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // Range-checked: a value the field cannot hold is an error, never wrapped or cast.
            const Json& value = object.at(key);
            if (!value.is_number()) {
                Fail(std::string("\"") + key + "\" has the wrong type");
            }
            const std::optional<T> number = Runtime::JsonNumberAs<T>(value);
            // For a 32-bit int field, 3000000000 ends here with the value quoted in the message.
            if (!number) {
                Fail(std::string("\"") + key + "\" is " + value.dump() + ", which is out of range for the field");
            }
            field = *number;
        } else {
            try {
                field = object.at(key).get<T>();
            } catch (const Json::exception&) {
                Fail(std::string("\"") + key + "\" has the wrong type");
            }
        }
    }

    // A string field that may be absent or null; both read as "not set".
    std::optional<std::string> ReadOptionalString(const Json& object, const char* key) const {
        if (!object.contains(key) || object.at(key).is_null()) {
            return std::nullopt;
        }
        std::string value;
        // The key is present and not null here, so anything but a string fails as the wrong type.
        Read(object, key, value);
        return value;
    }

    // Reads the fields that groups and playable containers have in common. Without a mixer group
    // name the container keeps its default group.
    void ReadMixable(const Json& object, MixableContainer& container) const {
        if (const auto groupName = ReadOptionalString(object, "m_MixerGroup")) {
            container.m_MixerGroup = FindGroup(*groupName);
        }
        Read(object, "m_OverrideParentMixerGroup", container.m_OverrideParentMixerGroup);
        Read(object, "m_Volume", container.m_Volume);
        Read(object, "m_RandomiseVolume", container.m_RandomiseVolume);
        Read(object, "m_MinVolume", container.m_MinVolume);
        Read(object, "m_MaxVolume", container.m_MaxVolume);
        Read(object, "m_Pitch", container.m_Pitch);
        Read(object, "m_RandomisePitch", container.m_RandomisePitch);
        Read(object, "m_MinPitch", container.m_MinPitch);
        Read(object, "m_MaxPitch", container.m_MaxPitch);
        Read(object, "m_OverrideParentCooldown", container.m_OverrideParentCooldown);
        Read(object, "m_CoolDown", container.m_CoolDown);
    }

    // Adds looping, fades and delay to the mixing fields; clips, random containers and sequences
    // all start with this call.
    void ReadPlayable(const Json& object, PlayableContainer& container) const {
        ReadMixable(object, container);
        Read(object, "m_Loop", container.m_Loop);
        Read(object, "m_NumLoops", container.m_NumLoops);
        Read(object, "m_NumLoopsOn", container.m_NumLoopsOn);
        Read(object, "m_FadeIn", container.m_FadeIn);
        Read(object, "m_FadeOut", container.m_FadeOut);
        Read(object, "m_Delay", container.m_Delay);
        Read(object, "m_DelayActive", container.m_DelayActive);
    }

    // Accepts the mode by name or by number, and takes Step when the key is missing. The
    // comparison respects the JSON type, so the string "1" is refused although the number 1 means
    // Continuous.
    PlayMode ReadPlayMode(const Json& object) const {
        if (!object.contains("m_PlayModeType")) {
            return PlayMode::Step;
        }
        const Json& value = object.at("m_PlayModeType");
        if (value == "Step" || value == 0) {
            return PlayMode::Step;
        }
        if (value == "Continuous" || value == 1) {
            return PlayMode::Continuous;
        }
        Fail("\"m_PlayModeType\" must be \"Step\" or \"Continuous\"");
    }

    MixerGroupPtr FindGroup(const std::string& name) const {
        // Without a mixer no name can be looked up, so containers load with no group instead of
        // failing. With one, an unknown name is an error.
        if (!library.mixer) {
            return nullptr;
        }
        if (MixerGroupPtr group = VaulaMixer::FindGroupNamed(*library.mixer, name)) {
            return group;
        }
        Fail("the mixer has no group named \"" + name + "\"");
    }

    // Reads a container and everything beneath it; `parent` becomes its parent.
    std::shared_ptr<BaseContainer> ReadContainer(const Json& object, const std::shared_ptr<BaseContainer>& parent) {
        if (!object.is_object()) {
            Fail("a container must be an object");
        }
        std::string type;
        // A missing "$type" leaves the string empty, which matches no branch and ends in the error
        // below.
        Read(object, "$type", type);
        std::shared_ptr<BaseContainer> container;
        if (type == "Clip") {
            container = ReadClip(object);
        } else if (type == "Random") {
            container = ReadRandom(object);
        } else if (type == "Sequence") {
            container = ReadSequence(object);
        } else if (type == "Group") {
            container = ReadGroup(object);
        } else if (type == "Folder" || type == "EventFolder") {
            container = ReadFolder(object, type == "EventFolder");
        } else {
            Fail("container type \"" + type + "\" is not one of Clip, Random, Sequence, Group, Folder, EventFolder");
        }
        // The children were read inside the call above, so they have been kept already:
        // library.containers lists them before their parent.
        container->SetParent(parent);
        // Comes after the type's own reader because that is where the name is set, and Keep files
        // the container under it.
        Keep(container);
        return container;
    }

    // Reads the child like any other container and then tests its type, so a group or folder
    // inside a playlist is refused with its name in the message.
    std::shared_ptr<PlayableContainer> ReadPlayableChild(const Json& object,
                                                         const std::shared_ptr<BaseContainer>& parent) {
        std::shared_ptr<BaseContainer> child = ReadContainer(object, parent);
        auto playable = std::dynamic_pointer_cast<PlayableContainer>(child);
        if (!playable) {
            Fail("\"" + child->VaulaName() + "\" cannot be played: only Clip, Random and Sequence containers can");
        }
        return playable;
    }

    std::shared_ptr<BaseContainer> ReadClip(const Json& object) {
        auto clip = std::make_shared<ClipPlayableContainer>();
        ReadPlayable(object, *clip);
        Read(object, "m_ContainerName", clip->m_ContainerName);
        // A clip container without a clip name is accepted here; its Play logs a warning and
        // returns an empty handle.
        clip->clipName = ReadOptionalString(object, "clipName");
        Read(object, "m_RandomStart", clip->m_RandomStart);
        Read(object, "m_StartTime", clip->m_StartTime);
        clip->SetName(clip->m_ContainerName);
        return clip;
    }

    std::shared_ptr<BaseContainer> ReadRandom(const Json& object) {
        auto random = std::make_shared<RandomPlayableContainer>();
        ReadPlayable(object, *random);
        Read(object, "m_ContainerName", random->m_ContainerName);
        bool avoidRepeat = false;
        Read(object, "m_AvoidRepeat", avoidRepeat);
        // Goes through the setter, which also empties the list of recent entries when repeats are
        // allowed.
        random->SetAvoidRepeat(avoidRepeat);
        Read(object, "m_NumAvoidRepeating", random->m_NumAvoidRepeating);
        random->m_PlayModeType = ReadPlayMode(object);
        random->SetName(random->m_ContainerName);
        for (const Json& entry : Array(object, "data")) {
            ContainerData data;
            Read(entry, "weight", data.weight);
            // Either key may hold the child; "playableContainer" wins if both are there.
            const char* key = entry.contains("playableContainer") ? "playableContainer" : "container";
            if (!entry.contains(key)) {
                Fail("an entry of \"" + random->m_ContainerName + "\" has no \"playableContainer\"");
            }
            // The container passes itself as the parent, so it must already be owned by a shared
            // pointer at this point.
            data.playableContainer = ReadPlayableChild(entry.at(key), random);
            random->data.push_back(std::move(data));
        }
        // Must follow the loop: OnEnable draws the first index from the weights and sizes the play
        // stamps to the entries. On an empty list it would settle for index 0 and no stamps.
        random->OnEnable();
        return random;
    }

    std::shared_ptr<BaseContainer> ReadSequence(const Json& object) {
        auto sequence = std::make_shared<SequencePlayableContainer>();
        ReadPlayable(object, *sequence);
        Read(object, "m_ContainerName", sequence->m_ContainerName);
        sequence->m_PlayModeType = ReadPlayMode(object);
        Read(object, "m_ResetPlaylist", sequence->m_ResetPlaylist);
        sequence->SetName(sequence->m_ContainerName);
        for (const Json& child : Array(object, "m_Containers")) {
            sequence->m_Containers.push_back(ReadPlayableChild(child, sequence));
        }
        // Called last, once the children are in place, as in ReadRandom.
        sequence->OnEnable();
        return sequence;
    }

    // A group takes mixing fields but no loops or delay. Its children go through ReadContainer, so
    // groups and folders may nest here, unlike in a playlist.
    std::shared_ptr<BaseContainer> ReadGroup(const Json& object) {
        auto group = std::make_shared<Editor::GroupContainer>();
        ReadMixable(object, *group);
        Read(object, "m_GroupContainerName", group->m_GroupContainerName);
        group->SetName(group->m_GroupContainerName);
        for (const Json& child : Array(object, "m_Containers")) {
            group->m_Containers.push_back(ReadContainer(child, group));
        }
        return group;
    }

    std::shared_ptr<BaseContainer> ReadFolder(const Json& object, const bool eventFolder) {
        // Both kinds are handled through the base pointer, since they differ in type but not in
        // the fields read here.
        std::shared_ptr<Editor::FolderContainer> folder = eventFolder ? std::make_shared<Editor::EventFolderContainer>()
                                                                      : std::make_shared<Editor::FolderContainer>();
        Read(object, "m_FolderContainerName", folder->m_FolderContainerName);
        folder->SetName(folder->m_FolderContainerName);
        for (const Json& child : Array(object, "m_Containers")) {
            folder->m_Containers.push_back(ReadContainer(child, folder));
        }
        return folder;
    }

    // Names are unique across all documents loaded into the library, not just within one; two
    // containers with an empty name clash as well. emplace leaves the earlier entry in place when
    // the name is taken.
    void Keep(const std::shared_ptr<BaseContainer>& container) {
        if (!library.containersByName.emplace(container->VaulaName(), container).second) {
            Fail("two containers are named \"" + container->VaulaName() + "\"");
        }
        library.containers.push_back(container);
    }

    // Actions keep the order of the document. The name is read before them because their error
    // messages quote it.
    std::shared_ptr<VaulaEvent> ReadEvent(const Json& object) {
        if (!object.is_object()) {
            Fail("an event must be an object");
        }
        auto event = std::make_shared<VaulaEvent>();
        Read(object, "vaulaName", event->vaulaName);
        event->SetName(event->vaulaName);
        event->m_SoundPackName = ReadOptionalString(object, "m_SoundPackName");
        for (const Json& entry : Array(object, "actions")) {
            event->AddAction(ReadAction(entry, event->vaulaName));
        }
        return event;
    }

    VaulaAction ReadAction(const Json& entry, const std::string& eventName) const {
        VaulaAction action;
        // "actionType" is preferred to "type"; with neither, the action keeps its default type.
        const Json* type = entry.contains("actionType") ? &entry.at("actionType")
                                                        : (entry.contains("type") ? &entry.at("type") : nullptr);
        if (type != nullptr) {
            static const std::pair<const char*, VaulaActionType> kNames[] = {{"Play", VaulaActionType::Play},
                                                                             {"Stop", VaulaActionType::Stop},
                                                                             {"Reset", VaulaActionType::Reset},
                                                                             {"StopAll", VaulaActionType::StopAll}};
            bool known = false;
            for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
                // A type may be given by name or by position, so "Stop" and 1 mean the same.
                // Reordering kNames would change what the numbers in data files stand for.
                if (*type == kNames[i].first || *type == i) {
                    action.actionType = kNames[i].second;
                    known = true;
                }
            }
            if (!known) {
                Fail("an action of \"" + eventName + "\" has an unknown type (Play, Stop, Reset or StopAll)");
            }
        }
        const char* key = entry.contains("targetPlayableContainer") ? "targetPlayableContainer" : "targetContainer";
        if (const auto target = ReadOptionalString(entry, key)) {
            action.targetPlayableContainer = library.FindContainer(*target);
            // A group or folder gives null here just like an unknown name, and both end in the
            // same error.
            if (!action.targetPlayableContainer) {
                Fail("\"" + eventName + "\" names the container \"" + *target + "\", which is not a loaded playable container");
            }
        }
        // An action without a target is kept: the service reports such an event when triggered.
        return action;
    }

private:
    VaulaAssetLibrary& library;
    std::string source;
};

// Without a loader, clips come from the engine's resources by name. The default is set here so
// that LoadSoundPack can call clipLoader unchecked; calling an empty std::function throws.
VaulaAssetLibrary::VaulaAssetLibrary(std::shared_ptr<Engine::AudioMixer> audioMixer, ClipLoader loader)
    : mixer(std::move(audioMixer)), clipLoader(std::move(loader)) {
    if (!clipLoader) {
        clipLoader = [](const std::string& name) { return Engine::Resources::Load<Engine::AudioClip>(name); };
    }
}

void VaulaAssetLibrary::LoadContainers(const std::string_view json, const std::string_view source) {
    Reader reader(*this, source);
    const Json document = reader.Parse(json);
    // Containers at the top of the document have no parent. ReadContainer stores each of them in
    // the library itself, so its result is not needed.
    for (const Json& container : reader.Array(document, "containers")) {
        reader.ReadContainer(container, nullptr);
    }
}

void VaulaAssetLibrary::LoadEvents(const std::string_view json, const std::string_view source) {
    Reader reader(*this, source);
    const Json document = reader.Parse(json);
    for (const Json& object : reader.Array(document, "events")) {
        std::shared_ptr<VaulaEvent> event = reader.ReadEvent(object);
        // A second event with the same name stops the load, and the first one stays findable.
        if (!eventsByName.emplace(event->vaulaName, event).second) {
            reader.Fail("two events are named \"" + event->vaulaName + "\"");
        }
        events.push_back(std::move(event));
    }
}

// Connects numeric ids to events that are already loaded. The pack is named after the source
// unless the document gives a name.
std::shared_ptr<VaulaInitPack> VaulaAssetLibrary::LoadInitPack(const std::string_view json,
                                                                const std::string_view source) {
    Reader reader(*this, source);
    const Json document = reader.Parse(json);
    std::string name(source);
    reader.Read(document, "name", name);
    auto pack = std::make_shared<VaulaInitPack>(name);
    for (const Json& entry : reader.Array(document, "vaulaEvents")) {
        EventEnumPair pair;
        reader.Read(entry, "enumId", pair.enumId);
        std::string eventName;
        reader.Read(entry, "vaulaEvent", eventName);
        pair.vaulaEvent = FindEvent(eventName);
        // An id must lead to a loaded event, so a misspelt name shows up at load time and not when
        // the sound is due.
        if (!pair.vaulaEvent) {
            reader.Fail("id " + std::to_string(pair.enumId) + " names the event \"" + eventName +
                        "\", which is not loaded");
        }
        pack->vaulaEvents.push_back(std::move(pair));
    }
    // Set once all entries are read, so a document that fails leaves the earlier init pack in
    // place.
    initPack = pack;
    return pack;
}

std::shared_ptr<VaulaSoundPack> VaulaAssetLibrary::LoadSoundPack(const std::string_view json,
                                                                  const std::string_view source) {
    Reader reader(*this, source);
    const Json document = reader.Parse(json);
    std::string name(source);
    reader.Read(document, "name", name);
    auto pack = std::make_shared<VaulaSoundPack>(name);
    reader.Read(document, "m_VaulaSoundPackName", pack->m_VaulaSoundPackName);
    reader.Read(document, "m_SoundPackDiskSize", pack->m_SoundPackDiskSize);
    for (const Json& entry : reader.Array(document, "clips")) {
        if (!entry.is_string()) {
            reader.Fail("the clips of \"" + name + "\" must be resource names");
        }
        // Clips are fetched while the pack loads, and a single one that cannot be found fails the
        // whole pack.
        std::shared_ptr<Engine::AudioClip> clip = clipLoader(entry.get<std::string>());
        if (!clip) {
            reader.Fail("the clip \"" + entry.get<std::string>() + "\" of \"" + name + "\" cannot be loaded");
        }
        pack->clips.push_back(std::move(clip));
    }
    // Known by the document's name as well as by the asset's own name.
    soundPacks[std::string(source)] = pack;
    // Plain assignment: a later pack with the same name replaces the earlier one, where containers
    // and events would raise an error.
    soundPacks[name] = pack;
    return pack;
}

namespace {
// Far above any authored audio data file (events, containers, packs, the init pack).
constexpr std::uint64_t MaxDataFileBytes = 4u << 20;

// The limit of 4 << 20 is 4194304 bytes, or 4 MiB.
std::string ReadText(const std::filesystem::path& path) {
    return Runtime::ReadFileWithin(path.string(), MaxDataFileBytes);
}

// Lists the .json entries directly inside the folder. A folder that does not exist gives an empty
// list, so each kind of data is optional.
std::vector<std::filesystem::path> JsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            std::error_code error;
            // With an error code the test returns false instead of throwing, so an entry that
            // cannot be examined gets the warning too.
            if (entry.is_regular_file(error)) {
                files.push_back(entry.path());
            } else {
                // A folder, a pipe or a link to a device where a data file belongs: left
                // unread, and said, so a missing sound has its reason in the log.
                VaulaDebug::LogWarning("Audio data file " + entry.path().string() +
                                       " is not a regular file; it is not read.");
            }
        }
    }
    // Directory order is unspecified. Sorting makes loading repeatable, which decides which of two
    // documents is blamed for a duplicate and which sound pack wins a shared name.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

// Loads in order of dependence: events look up containers, and the init pack looks up events.
// Sound packs refer to none of these and come last.
void VaulaAssetLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    // The main folder must exist, unlike its subfolders, which may be left out.
    if (!std::filesystem::is_directory(folder, error)) {
        throw Runtime::Exception("The audio data folder " + folder.string() + " does not exist");
    }
    for (const auto& file : JsonFilesIn(folder / "containers")) {
        LoadContainers(ReadText(file), file.filename().string());
    }
    for (const auto& file : JsonFilesIn(folder / "events")) {
        LoadEvents(ReadText(file), file.filename().string());
    }
    // symlink_status looks at the link itself, so a link to a missing file still counts as present
    // and goes to the read, rather than being reported as no init pack.
    if (const auto init = folder / "init_pack.json"; std::filesystem::exists(std::filesystem::symlink_status(init))) {
        LoadInitPack(ReadText(init), "init_pack");
    } else {
        // Without it no game event reaches a sound: say so rather than stay silent.
        VaulaDebug::LogWarning("No init pack at " + init.string() + "; no game event has a sound.");
    }
    for (const auto& file : JsonFilesIn(folder / "soundpacks")) {
        // "weapons.json" gives the name "weapons", which is a lookup key for the pack and also its
        // default name. For containers and events the file name serves error messages alone.
        const std::string name = file.stem().string();
        LoadSoundPack(ReadText(file), name);
    }
}

std::shared_ptr<BaseContainer> VaulaAssetLibrary::FindAnyContainer(const std::string& vaulaName) const {
    const auto found = containersByName.find(vaulaName);
    return found == containersByName.end() ? nullptr : found->second;
}

// The cast gives null for groups and folders as well as for unknown names; FindAnyContainer tells
// the two cases apart.
std::shared_ptr<PlayableContainer> VaulaAssetLibrary::FindContainer(const std::string& vaulaName) const {
    return std::dynamic_pointer_cast<PlayableContainer>(FindAnyContainer(vaulaName));
}

std::shared_ptr<VaulaEvent> VaulaAssetLibrary::FindEvent(const std::string& vaulaName) const {
    const auto found = eventsByName.find(vaulaName);
    return found == eventsByName.end() ? nullptr : found->second;
}

// Finds a pack by its document's name or its own, as both keys lead to the same object.
std::shared_ptr<VaulaSoundPack> VaulaAssetLibrary::FindSoundPack(const std::string& name) const {
    const auto found = soundPacks.find(name);
    return found == soundPacks.end() ? nullptr : found->second;
}

}  // namespace Vaula::Common
