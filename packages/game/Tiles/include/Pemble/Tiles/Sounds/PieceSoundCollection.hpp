#pragma once
// Per-kind sounds, each an audio event triggered by its name. A kind without an entry
// (or an entry without that event) uses the numbered defaults: press 41, arrival in the
// tray 32, merge 38, and 1 for a reward booster's appearance.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Pemble/Tiles/Util/TagTable.hpp"

namespace Pemble::Tiles {

struct PieceSoundCollection {
    struct PieceAudioEvents {
        std::optional<std::string> OnPressEvent;      // the finger lands on the piece
        std::optional<std::string> OnInventoryEvent;  // it arrives in the tray; a reward booster appears
        std::optional<std::string> OnMergeEvent;      // a matched piece reaches the middle of its run
    };
    TagTable<PieceAudioEvents> Sounds;

    // {"Sounds":[{"Tag":"RedSphere","OnPressEvent":"...","OnInventoryEvent":"...","OnMergeEvent":"..."}]}
    static PieceSoundCollection FromJson(std::string_view text, std::string_view assetName);
    static PieceSoundCollection Load(const std::string& path);
};

struct BoosterVoiceOverSoundCollection {
    struct BoosterSoundData {
        bool playSound = false;
        std::optional<std::string> soundEvent;  // triggered by name
        std::int32_t coolDown = 0;              // least whole seconds between two plays
    };
    TagTable<BoosterSoundData> Sounds;

    // {"Sounds":[{"Tag":"Bomb","playSound":true,"soundEvent":"...","coolDown":3}]}
    static BoosterVoiceOverSoundCollection FromJson(std::string_view text, std::string_view assetName);
    static BoosterVoiceOverSoundCollection Load(const std::string& path);
};

using PieceSoundCollectionPtr = std::shared_ptr<const PieceSoundCollection>;
using BoosterVoiceOverSoundCollectionPtr = std::shared_ptr<const BoosterVoiceOverSoundCollection>;

}  // namespace Pemble::Tiles
