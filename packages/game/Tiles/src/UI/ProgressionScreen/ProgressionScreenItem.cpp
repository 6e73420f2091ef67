/*
 * Fills one stage's view by switching between its locked and unlocked objects and writing the same
 * title and level range into every label it has, whichever state is showing.
 */
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreenItem.hpp"

#include <fmt/format.h>

namespace Pemble::Tiles {

void ProgressionScreenItem::Setup(const bool isLocked, const ProgressionItem& data) {
    if (locked) {
        locked->SetActive(isLocked);
    }
    if (unlocked) {
        unlocked->SetActive(!isLocked);
    }
    for (const Engine::Ref<Engine::UI::Text>& title : titles) {
        if (title) {
            title->SetText(data.title);
        }
    }
    // Levels 1 to 20 give "Level 1-20".
    const std::string range = fmt::format("Level {}-{}", data.startLevel, data.endLevel);
    for (const Engine::Ref<Engine::UI::Text>& level : levels) {
        if (level) {
            level->SetText(range);
        }
    }
}

}  // namespace Pemble::Tiles
