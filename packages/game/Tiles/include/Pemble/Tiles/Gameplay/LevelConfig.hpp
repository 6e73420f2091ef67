#pragma once
// A level: which kinds it spawns and how many, its time, its goals.
//
// The level's JSON text is its authoring form:
//   {"Pieces":[{"Tag":"RedSphere","Amount":9}, ...], "Time":120,
//    "Goals":[{"Tag":"RedSphere","Amount":9,"CustomAmount":false}, ...]}
// PopulateFromJson applies it to Pieces, Time and Goals, then ValidateGoals brings the
// goal amounts in line with the pieces. EnableStreak is the asset's own setting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/Util/TagTable.hpp"

namespace Pemble::Tiles {

struct LevelGoal {
    Tiles::Tag Tag = Tiles::Tag::None;  // the kind to collect
    std::int32_t Amount = 0;            // how many
    // The amount was chosen by the author and may be below the number of pieces.
    bool CustomAmount = false;

    bool operator==(const LevelGoal&) const = default;
};

// The JSON text as read: members by name, absent ones at their defaults, others ignored.
struct LevelJsonObject {
    struct PieceAmount {
        std::string Tag;
        std::int32_t Amount = 0;
    };
    struct GoalAmount {
        std::string Tag;
        std::int32_t Amount = 0;
        bool CustomAmount = false;
    };

    std::vector<PieceAmount> Pieces;
    float Time = 0.0f;
    std::vector<GoalAmount> Goals;

    // Limits of what a level file may hold.
    static constexpr std::size_t MaxTextBytes = 256 * 1024;
    static constexpr int MaxDepth = 8;
    static constexpr std::size_t MaxEntries = 256;
    static constexpr std::int32_t MaxAmount = 999;
    static constexpr float MaxTime = 24.0f * 3600.0f;

    // Parses the text. Malformed JSON, a member of the wrong type, nesting deeper than
    // MaxDepth or a number out of range throws Runtime::FormatException whose message
    // names the source and the field ("level_001: Pieces[2].Amount must be ...").
    static LevelJsonObject Parse(std::string_view text, std::string_view sourceName);
};

class LevelConfig {
public:
    // The asset's name; warnings and errors about the level name it.
    std::string name;
    // The JSON text (the authoring source); none when the asset has no text.
    std::optional<std::string> Json;
    // For each kind, how many pieces the level spawns, in spawn order.
    TagTable<std::int32_t> Pieces;
    // The level timer's start value and cap, seconds.
    float Time = 0.0f;
    std::vector<LevelGoal> Goals;
    bool EnableStreak = true;

    // Applies the JSON text (nothing without one). The text is parsed before anything
    // changes, so a malformed text (FormatException) leaves the asset as it was.
    // Unrecognised kind names become None; of several entries for one kind the first wins.
    void PopulateFromJson();
    // Brings goal amounts in line with the pieces, with a warning per change; logs an
    // error when no goal's kind is among the pieces at all.
    void ValidateGoals();
    // Stores the text, then applies and validates it.
    void LoadJson(std::string text);

    // The number of pieces the level spawns (every kind).
    std::int32_t TotalPieceCount() const;
};

}  // namespace Pemble::Tiles
