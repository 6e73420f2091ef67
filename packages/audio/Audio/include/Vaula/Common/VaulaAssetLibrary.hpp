#pragma once
// Reads the audio data that sound designers author (container trees, events, the init
// pack, sound packs) from JSON documents and owns the assets made from them. Assets refer
// to each other by VaulaName: actions name containers, the init pack names events.
//
// Containers document:  { "containers": [ <container>, ... ] }
//   <container>: { "$type": "Folder" | "EventFolder" | "Group" | "Clip" | "Random" | "Sequence",
//                  the class's stored fields by name ("m_ContainerName", "m_Volume", "clipName",
//                  "m_Loop", "m_PlayModeType": "Step" | "Continuous", "m_MixerGroup": group name, ...),
//                  children: "m_Containers": [ <container>, ... ] (folders, groups, sequences)
//                  or "data": [ { "weight": 3, "playableContainer": <container> } ] (random) }
// Events document:      { "events": [ { "vaulaName": "...", "m_SoundPackName": "...",
//                          "actions": [ { "actionType": "Play", "targetPlayableContainer": "name" } ] } ] }
// Init pack:            { "name": "...", "vaulaEvents": [ { "enumId": 41, "vaulaEvent": "name" } ] }
// Sound pack:           { "name": "...", "m_VaulaSoundPackName": "...", "m_SoundPackDiskSize": 0,
//                          "clips": [ "sounds/tile_press_1", ... ] }   (resource names of clips)
// Older stored names are read too: "container" (for "playableContainer"), "type" (for
// "actionType"), "targetContainer" (for "targetPlayableContainer").
// A document that does not follow this shape throws Runtime::FormatException naming the
// document and the offending item.
#include "Engine/AudioClip.hpp"
#include "Engine/AudioMixer.hpp"
#include "Vaula/Common/Containers/PlayableContainer.hpp"
#include "Vaula/Common/Events/VaulaEvent.hpp"
#include "Vaula/Common/Events/VaulaInitPack.hpp"
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vaula::Common {

class VaulaAssetLibrary {
public:
    // Finds a clip by resource name; the default loads it through Engine::Resources.
    using ClipLoader = std::function<std::shared_ptr<Engine::AudioClip>(const std::string& resourceName)>;

    // Mixer group names in containers are looked up in `mixer`; without one they stay unset.
    explicit VaulaAssetLibrary(std::shared_ptr<Engine::AudioMixer> mixer = nullptr, ClipLoader clipLoader = {});

    // `source` names the document in error messages.
    void LoadContainers(std::string_view json, std::string_view source);
    void LoadEvents(std::string_view json, std::string_view source);
    std::shared_ptr<VaulaInitPack> LoadInitPack(std::string_view json, std::string_view source);
    std::shared_ptr<VaulaSoundPack> LoadSoundPack(std::string_view json, std::string_view source);

    // Reads a folder laid out as assets/audio is: containers/*.json, then events/*.json,
    // then init_pack.json, then soundpacks/*.json (each folder in name order). Sound packs
    // are found by their file name ("game" for soundpacks/game.json) and by their "name".
    void LoadFolder(const std::filesystem::path& folder);

    std::shared_ptr<PlayableContainer> FindContainer(const std::string& vaulaName) const;
    std::shared_ptr<BaseContainer> FindAnyContainer(const std::string& vaulaName) const;
    std::shared_ptr<VaulaEvent> FindEvent(const std::string& vaulaName) const;
    std::shared_ptr<VaulaSoundPack> FindSoundPack(const std::string& name) const;
    const std::shared_ptr<VaulaInitPack>& InitPack() const noexcept { return initPack; }
    const std::vector<std::shared_ptr<BaseContainer>>& Containers() const noexcept { return containers; }
    const std::vector<std::shared_ptr<VaulaEvent>>& Events() const noexcept { return events; }

private:
    class Reader;

    std::shared_ptr<Engine::AudioMixer> mixer;
    ClipLoader clipLoader;
    std::vector<std::shared_ptr<BaseContainer>> containers;
    std::map<std::string, std::shared_ptr<BaseContainer>> containersByName;
    std::vector<std::shared_ptr<VaulaEvent>> events;
    std::map<std::string, std::shared_ptr<VaulaEvent>> eventsByName;
    std::map<std::string, std::shared_ptr<VaulaSoundPack>> soundPacks;
    std::shared_ptr<VaulaInitPack> initPack;
};

}  // namespace Vaula::Common
