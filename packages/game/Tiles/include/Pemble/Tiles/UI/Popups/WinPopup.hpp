#pragma once
// WinPopup: the won level's number and two buttons; the first continues (to the survey or
// the meta screen), the second is the level controller's to give (nothing in this game).
// The number shown is the args' LevelNumber, else the progression's current level + 1.
#include "Runtime/TypeName.hpp"
#include <cstdint>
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
        // The won level, 1-based; 0 reads it from the service (shown before completion).
        std::int32_t LevelNumber = 0;
    };

    Engine::Ref<Engine::UI::Text> levelText;

    // `args` must hold a WinPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::WinPopup, "Pemble.Tiles.WinPopup");
