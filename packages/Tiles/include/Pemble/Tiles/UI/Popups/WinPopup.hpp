#pragma once
// WinPopup: the won level's number and two buttons; the first continues (to the survey or
// the meta screen), the second is the level controller's to give (nothing in this game).
// Shown before the level is completed, so the progression's current level is the won one.
#include "Runtime/TypeName.hpp"
#include <memory>

#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"

namespace Pemble::Tiles {

class WinPopup : public Shared::TwoButtonPopup {
public:
    struct Args {
        Shared::TwoButtonPopup::Args TwoButtonArgs;
        std::shared_ptr<const Shared::ILevelProgressionService> LevelProgressionService;
    };

    Engine::Ref<Engine::UI::Text> levelText;

    // `args` must hold a WinPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::WinPopup, "Pemble.Tiles.WinPopup");
