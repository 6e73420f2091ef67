#pragma once
// The stages of the level map: which levels each stage holds and which art it shows.
// Levels here count from 1 and a stage's range includes both ends.
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/EnumTraits.hpp"

namespace Pemble::Tiles {

// One value per stage of the map; the value picks the stage's art and means nothing else.
enum class ProgressionItemCharacters : std::int32_t {
    Character0 = 0,
    Character1 = 1,
    Character2 = 2,
    Character3 = 3,
    Character4 = 4,
    Character5 = 5,
    Character6 = 6,
    Character7 = 7,
};

struct ProgressionItem {
    ProgressionItemCharacters character = ProgressionItemCharacters::Character0;
    std::int32_t startLevel = 1;
    std::int32_t endLevel = 1;
    std::string title;
};

struct ProgressionCollection {
    // The stages in map order.
    std::vector<ProgressionItem> items;

    // The character of the first stage holding `level` (1-based). A level no stage holds
    // gets the last stage's character when there are two or more stages, else 0.
    ProgressionItemCharacters GetItemDataIndex(std::int32_t level) const;
};

}  // namespace Pemble::Tiles

RUNTIME_ENUM_NAMES(Pemble::Tiles::ProgressionItemCharacters,
                   {Pemble::Tiles::ProgressionItemCharacters::Character0, "Character0"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character1, "Character1"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character2, "Character2"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character3, "Character3"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character4, "Character4"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character5, "Character5"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character6, "Character6"},
                   {Pemble::Tiles::ProgressionItemCharacters::Character7, "Character7"});
