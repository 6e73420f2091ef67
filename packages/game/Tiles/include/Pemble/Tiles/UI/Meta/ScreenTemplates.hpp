#pragma once
// The object templates of the game's screens, laid out in code for a portrait phone (the
// screen canvas scales 720 x 1280, as the popup canvas does), and the screen collection
// that maps every ScreenId to its template. The screen manager makes each screen from its
// template on its first show and keeps it.
//
//   const ScreenCollection screens = ScreenTemplates::RegisterAll();
//   auto manager = std::make_shared<ScreenManager>(screenCanvas, screens,
//       std::make_shared<Shared::SinglePanelVisibilityStrategy<ScreenId, Shared::PanelBase>>(), eventService);
#include <memory>

#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionCollection.hpp"

namespace Pemble::Tiles::ScreenTemplates {

inline constexpr const char* Meta = "Screen/Meta";
inline constexpr const char* Shop = "Screen/Shop";
inline constexpr const char* Social = "Screen/Social";
inline constexpr const char* Splash = "Screen/Splash";
inline constexpr const char* Progression = "Screen/Progression";

// The stages of the level map the meta and progression screens show: eight stages of
// ten levels each, "Level 1-10" to "Level 71-80".
std::shared_ptr<const ProgressionCollection> DefaultProgression();

// Registers (or replaces) every screen template with the given stages (the default ones
// when none) and answers the collection.
ScreenCollection RegisterAll(std::shared_ptr<const ProgressionCollection> progression = nullptr);

}  // namespace Pemble::Tiles::ScreenTemplates
