/*
 * Shows the number of the level about to be played, with buttons to play or close. Awake injects
 * the services, Setup then wires the buttons and writes the number, and InternalHide removes the
 * listeners again. Setup must run before each show, because hiding leaves the buttons without
 * actions.
 */
#include "Pemble/Tiles/UI/Popups/PreLevelPopup.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Engine/GameObject.hpp"
#include "PopupSupport.hpp"

namespace Pemble::Tiles {

void PreLevelPopup::Inject(Di::Container& container) {
    // Two of the services are resolved as required, while the piece models are only tried for, so
    // the popup also works in a container without them.
    Inject(container.Resolve<Shared::ILevelProgressionService>(), Engine::Ref<LevelManager>(container.Resolve<LevelManager>().get()),
           container.TryResolve<PieceModelCollection>());
}

void PreLevelPopup::Inject(std::shared_ptr<const Shared::ILevelProgressionService> levelProgressionService,
                           Engine::Ref<LevelManager> levelManager, PieceModelCollectionPtr pieceModelCollection) {
    levelProgressionService_ = std::move(levelProgressionService);
    levelManager_ = std::move(levelManager);
    pieceModelCollection_ = std::move(pieceModelCollection);
}

void PreLevelPopup::Awake() {
    PopupSupport::InjectFromContainers(*this, "PreLevelPopup", {Shared::InjectionContainers::TilesRoot});
}

void PreLevelPopup::Setup(const std::any& args) {
    const Args& popupArgs = PopupSupport::ArgsOf<Args>(args);
    // The delegates are copied because the listeners outlive this call, while popupArgs refers
    // into the caller's record.
    const Runtime::Delegate<void()> onPlay = popupArgs.OnPlay;
    const Runtime::Delegate<void()> onClose = popupArgs.OnClose;
    if (playButton) {
        playButton->onClick.AddListener([onPlay]() {
            if (onPlay) onPlay();
        });
    }
    if (closeButton) {
        closeButton->onClick.AddListener([onClose]() {
            if (onClose) onClose();
        });
    }
    if (levelText && levelProgressionService_ && levelManager_) {
        // Past the last configured level the number stays at the last one.
        const int configured = static_cast<int>(levelManager_->GetLevelConfigs().size());
        // The current level counts from 0 and the text from 1. With 50 configured levels, index 0
        // shows 1, index 49 shows 50 and index 60 is held at 49 and also shows 50.
        const int shown = std::min(levelProgressionService_->GetCurrentLevel(), configured - 1) + 1;
        levelText->SetText(fmt::format("Level {0}", shown));
    }
}

Runtime::Task<void> PreLevelPopup::InternalShow(OpenType /*type*/, bool /*animate*/) {
    gameObject().SetActive(true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> PreLevelPopup::InternalHide(CloseType /*type*/, bool /*animate*/) {
    gameObject().SetActive(false);
    // Listeners add up, so without this a second Setup would make one click run the old action and
    // the new one.
    if (playButton) playButton->onClick.RemoveAllListeners();
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    return Runtime::CompletedTask();
}

}  // namespace Pemble::Tiles
