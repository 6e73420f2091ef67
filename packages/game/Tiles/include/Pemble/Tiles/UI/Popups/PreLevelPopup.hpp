#pragma once
// PreLevelPopup: the next level's number with a play and a close button. Nothing in this
// game shows it (the meta screen only hides it before play); it is kept ready.
#include "Runtime/TypeName.hpp"
#include <memory>
#include <vector>

#include "Engine/Ref.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/View/PieceModelCollection.hpp"
#include "Runtime/Delegate.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class PreLevelPopup : public Shared::PanelBase {
public:
    struct Args {
        Runtime::Delegate<void()> OnPlay;
        Runtime::Delegate<void()> OnClose;
    };
    struct WinCondition {
        Engine::Ref<Engine::UI::Image> winConditionIcon;
        Engine::Ref<Engine::UI::Text> winConditionText;
    };

    Engine::Ref<Shared::ValdryButton> playButton;
    Engine::Ref<Shared::ValdryButton> closeButton;
    Engine::Ref<Engine::UI::Text> levelText;
    std::vector<WinCondition> winConditions;  // not read

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<const Shared::ILevelProgressionService> levelProgressionService,
                Engine::Ref<LevelManager> levelManager, PieceModelCollectionPtr pieceModelCollection);
    void Awake() override;

    // `args` must hold a PreLevelPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

private:
    std::shared_ptr<const Shared::ILevelProgressionService> levelProgressionService_;
    Engine::Ref<LevelManager> levelManager_;
    PieceModelCollectionPtr pieceModelCollection_;  // not read
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::PreLevelPopup, "Pemble.Tiles.PreLevelPopup");
