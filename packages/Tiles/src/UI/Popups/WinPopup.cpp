/*
 * Sets up the two buttons through the base class, then writes the level number if both the text
 * and the service are present.
 */
#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"

#include <fmt/format.h>

#include "PopupSupport.hpp"

namespace Pemble::Tiles {

void WinPopup::Setup(const std::any& args) {
    const Args& winArgs = PopupSupport::ArgsOf<Args>(args);
    TwoButtonPopup::Setup(std::any(winArgs.TwoButtonArgs));
    if (levelText && winArgs.LevelProgressionService) {
        // A current level of 0 shows as "Level 1".
        levelText->SetText(fmt::format("Level {0}", winArgs.LevelProgressionService->GetCurrentLevel() + 1));
    }
}

}  // namespace Pemble::Tiles
