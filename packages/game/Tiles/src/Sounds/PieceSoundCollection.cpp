/*
 * Turns JSON tables into sound lookups keyed by tag, one for pieces and one for booster
 * voice-overs. Both parsers walk a required "Sounds" array, demand a tag in each entry and treat
 * the other members as optional. They build the field path as they go, so the reading helpers know
 * which entry they are working on.
 */
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"

#include <fmt/format.h>

#include "Pemble/Tiles/Util/AssetJson.hpp"

namespace Pemble::Tiles {

namespace {

// Upper limit handed to RequireArray for the entry count, shared by both collections.
constexpr std::size_t MaxEntries = 256;

// A missing member gives nullopt, which stays distinct from a text that is present but empty. A
// present member goes through ReadText with its full path, for example Sounds[2].OnPressEvent.
std::optional<std::string> OptionalText(const nlohmann::json& entry, const char* member, std::string_view asset,
                                        const std::string& field) {
    const nlohmann::json* const value = AssetJson::Find(entry, member);
    if (value == nullptr) {
        return std::nullopt;
    }
    return AssetJson::ReadText(*value, asset, field + "." + member);
}

}  // namespace

PieceSoundCollection PieceSoundCollection::FromJson(const std::string_view text, const std::string_view assetName) {
    using namespace AssetJson;
    const nlohmann::json root = Parse(text, assetName);
    const nlohmann::json& sounds = RequireArray(root, "Sounds", MaxEntries, assetName, "");
    PieceSoundCollection collection;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string field = fmt::format("Sounds[{}]", i);
        // The tag is the lookup key, so it goes through Require, unlike the events below, which an
        // entry may leave out.
        const Tag tag = ReadTag(Require(sounds[i], "Tag", assetName, field), assetName, field + ".Tag");
        PieceAudioEvents events;
        events.OnPressEvent = OptionalText(sounds[i], "OnPressEvent", assetName, field);
        events.OnInventoryEvent = OptionalText(sounds[i], "OnInventoryEvent", assetName, field);
        events.OnMergeEvent = OptionalText(sounds[i], "OnMergeEvent", assetName, field);
        collection.Sounds.Add(tag, std::move(events));
    }
    return collection;
}

PieceSoundCollection PieceSoundCollection::Load(const std::string& path) {
    return AssetJson::FromFileOrDefaults<PieceSoundCollection>(path, "PieceSoundCollection");
}

BoosterVoiceOverSoundCollection BoosterVoiceOverSoundCollection::FromJson(const std::string_view text,
                                                                          const std::string_view assetName) {
    using namespace AssetJson;
    const nlohmann::json root = Parse(text, assetName);
    const nlohmann::json& sounds = RequireArray(root, "Sounds", MaxEntries, assetName, "");
    BoosterVoiceOverSoundCollection collection;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const std::string field = fmt::format("Sounds[{}]", i);
        const Tag tag = ReadTag(Require(sounds[i], "Tag", assetName, field), assetName, field + ".Tag");
        BoosterSoundData data;
        // When the member is absent, BoosterSoundData's own default stays in place; the same holds
        // for coolDown below.
        if (const auto* play = Find(sounds[i], "playSound")) {
            data.playSound = ReadBool(*play, assetName, field + ".playSound");
        }
        data.soundEvent = OptionalText(sounds[i], "soundEvent", assetName, field);
        if (const auto* coolDown = Find(sounds[i], "coolDown")) {
            // The accepted range is 0 to 3600, passed to the reader together with the field path.
            data.coolDown = ReadInt(*coolDown, 0, 3600, assetName, field + ".coolDown");
        }
        collection.Sounds.Add(tag, std::move(data));
    }
    return collection;
}

BoosterVoiceOverSoundCollection BoosterVoiceOverSoundCollection::Load(const std::string& path) {
    return AssetJson::FromFileOrDefaults<BoosterVoiceOverSoundCollection>(path, "BoosterVoiceOverSoundCollection");
}

}  // namespace Pemble::Tiles
