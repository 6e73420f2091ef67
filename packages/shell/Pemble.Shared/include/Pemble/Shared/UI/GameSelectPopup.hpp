#pragma once
// GameSelectPopup: lists prototype games as buttons and reports the chosen one.
// Each set-up adds one button per game; buttons of earlier set-ups stay.
#include <Engine/Ref.hpp>
#include <Engine/UI/RectTransform.hpp>
#include <Runtime/Delegate.hpp>

#include <vector>

#include "Pemble/Shared/UI/Panel/PanelBase.hpp"
#include "Pemble/Shared/UI/PembleGame.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"

namespace Pemble::Shared {

class GameSelectPopup : public PanelBase {
public:
    struct Args {
        std::vector<PembleGame> games;
        // Called with the chosen entry; may be none.
        Runtime::Delegate<void(const PembleGame&)> callback;
    };

    // Template of one game's button: an object made from a registered template, so
    // that copies are built by the same factory.
    Engine::Ref<ValdryButton> buttonPrefab;
    Engine::Ref<Engine::UI::RectTransform> buttonParent;

    // `args` must hold a GameSelectPopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;
    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;
};

}  // namespace Pemble::Shared
