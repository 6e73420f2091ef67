#pragma once
// SurveyPopup: asks the player, once, to answer the survey. Button 1 goes to the meta
// screen, button 2 opens the survey; both are the level controller's actions.
#include "Runtime/TypeName.hpp"
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"

namespace Pemble::Tiles {

class SurveyPopup : public Shared::TwoButtonPopup {};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::SurveyPopup, "Pemble.Tiles.SurveyPopup");
