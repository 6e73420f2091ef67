/*
 * Adds a level line to the two-button popup, whose own arguments travel inside this popup's record
 * and are unpacked for the base Setup.
 */
#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"

#include <fmt/format.h>

#include "PopupSupport.hpp"

namespace Pemble::Tiles {

void WinPopup::Setup(const std::any& args) {
    const Args& winArgs = PopupSupport::ArgsOf<Args>(args);
    TwoButtonPopup::Setup(std::any(winArgs.TwoButtonArgs));
    if (!levelText) {
        return;
    }
    // An explicit number is shown as given; the service counts from 0, so its 4 becomes "Level 5".
    if (winArgs.LevelNumber > 0) {
        levelText->SetText(fmt::format("Level {0}", winArgs.LevelNumber));
    } else if (winArgs.LevelProgressionService) {
        levelText->SetText(fmt::format("Level {0}", winArgs.LevelProgressionService->GetCurrentLevel() + 1));
    }
}

}  // namespace Pemble::Tiles
