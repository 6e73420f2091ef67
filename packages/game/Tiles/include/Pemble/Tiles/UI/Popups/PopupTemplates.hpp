#pragma once
// The object templates of the game's popups, laid out in code for a portrait phone (the
// popup canvas scales 720 x 1280), and the popup collection that maps every PopupId to
// its template. The popup manager makes each popup from its template on its first show.
//
//   const PopupCollection popups = PopupTemplates::RegisterAll();
//   auto manager = std::make_shared<PopupManager>(popupCanvas, popups, strategy, eventService);
#include <string>

#include "Pemble/Tiles/UI/Popups/PopupId.hpp"

namespace Pemble::Tiles::PopupTemplates {

inline constexpr const char* Win = "Popup/Win";
inline constexpr const char* LoseOutOfTime = "Popup/LoseOutOfTime";
inline constexpr const char* LoseOutOfSpace = "Popup/LoseOutOfSpace";
inline constexpr const char* NoMoreLives = "Popup/NoMoreLives";
inline constexpr const char* Settings = "Popup/Settings";
inline constexpr const char* Survey = "Popup/Survey";
inline constexpr const char* PreLevel = "Popup/PreLevel";
inline constexpr const char* Egp = "Popup/Egp";

// Registers (or replaces) every popup template and answers the collection.
PopupCollection RegisterAll();

}  // namespace Pemble::Tiles::PopupTemplates
