#pragma once
// LosePopup: one class behind LoseOutOfTimePopup and LoseOutOfSpacePopup. Button 1 leaves
// for the meta screen, button 2 tries the level again. A retry needs a life: without one
// the no-more-lives popup opens instead, and when it closes the lose popup comes back (a
// life arrived) or the level is left (still none).
#include "Runtime/TypeName.hpp"
#include <cstdint>
#include <memory>

#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"
#include "Pemble/Tiles/UI/Popups/PopupId.hpp"
#include "Runtime/Delegate.hpp"
#include "Runtime/Task.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class LosePopup : public Shared::TwoButtonPopup {
public:
    struct Args {
        Args(Runtime::Delegate<void()> tryAgain, Runtime::Delegate<void()> leave, PopupId sourcePopupId,
             std::int32_t levelNumber)
            : tryAgain(std::move(tryAgain)), leave(std::move(leave)), SourcePopupId(sourcePopupId), LevelNumber(levelNumber) {}
        Runtime::Delegate<void()> tryAgain;
        Runtime::Delegate<void()> leave;
        PopupId SourcePopupId;
        std::int32_t LevelNumber;  // 1-based
    };

    Engine::Ref<Engine::UI::Text> title;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<PopupManager> popupManager, std::shared_ptr<Shared::ILifeService> lifeService);
    // Injects from the TilesRoot container when it is registered.
    void Awake() override;

    // `args` must hold a LosePopup::Args (InvalidCastException otherwise).
    void Setup(const std::any& args) override;

    void OnTryAgain();
    void OnLeave();
    // The no-more-lives popup has closed.
    void OnNoMoreLivesClosed();

private:
    Runtime::Task<void> ComeBackAsync();

    std::optional<Args> losePopupArgs_;
    std::shared_ptr<PopupManager> popupManager_;
    std::shared_ptr<Shared::ILifeService> lifeService_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::LosePopup, "Pemble.Tiles.LosePopup");
