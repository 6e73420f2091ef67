/*
 * Shows the number of the lost level and offers to leave or try again. With a life left, trying
 * again runs the caller's callback; without one, the no-more-lives popup opens, and when it
 * reports closing the lives are checked again to either bring this popup back or leave. Setup
 * stores the arguments these steps depend on.
 */
#include "Pemble/Tiles/UI/Popups/LosePopup.hpp"

#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "PopupSupport.hpp"

namespace Pemble::Tiles {

void LosePopup::Inject(Di::Container& container) {
    Inject(container.Resolve<PopupManager>(), container.Resolve<Shared::ILifeService>());
}

void LosePopup::Inject(std::shared_ptr<PopupManager> popupManager, std::shared_ptr<Shared::ILifeService> lifeService) {
    popupManager_ = std::move(popupManager);
    lifeService_ = std::move(lifeService);
}

void LosePopup::Awake() {
    PopupSupport::InjectFromContainers(*this, "LosePopup", {Shared::InjectionContainers::TilesRoot});
}

void LosePopup::Setup(const std::any& args) {
    losePopupArgs_ = PopupSupport::ArgsOf<Args>(args);
    if (title) {
        title->SetText("Level " + std::to_string(losePopupArgs_->LevelNumber));
    }
    // Leaving is the first action here and trying again the second.
    TwoButtonPopup::Setup(std::any(TwoButtonPopup::Args(Runtime::Delegate<void()>::Bind<&LosePopup::OnLeave>(this),
                                                        Runtime::Delegate<void()>::Bind<&LosePopup::OnTryAgain>(this))));
}

void LosePopup::OnTryAgain() {
    if (!losePopupArgs_) {
        return;
    }
    // A missing life service counts as having no life, here and in OnNoMoreLivesClosed.
    if (lifeService_ && lifeService_->HasLife()) {
        if (losePopupArgs_->tryAgain) {
            losePopupArgs_->tryAgain();
        }
        return;
    }
    Runtime::FireAndForget(popupManager_->ShowAsync(
        PopupId::NoMoreLivesPopup, false, true,
        std::any(NoMoreLivesPopup::Args(Runtime::Delegate<void()>::Bind<&LosePopup::OnNoMoreLivesClosed>(this)))));
}

void LosePopup::OnNoMoreLivesClosed() {
    if (!lifeService_ || !lifeService_->HasLife()) {
        OnLeave();
        return;
    }
    Runtime::FireAndForget(ComeBackAsync());
}

// A life arrived: the no-more-lives popup goes and this popup comes back for another try.
Runtime::Task<void> LosePopup::ComeBackAsync() {
    // Copied into the coroutine, so the show below keeps its arguments even if the member changes
    // during the awaited hide.
    const Args args = *losePopupArgs_;
    co_await popupManager_->HideAsync(PopupId::NoMoreLivesPopup, true);
    co_await popupManager_->ShowAsync(args.SourcePopupId, false, true, std::any(args));
}

// Also reached straight from the leave button. This popup is not hidden here, only the
// no-more-lives one.
void LosePopup::OnLeave() {
    if (popupManager_) {
        Runtime::FireAndForget(popupManager_->HideAsync(PopupId::NoMoreLivesPopup, true));
    }
    if (losePopupArgs_ && losePopupArgs_->leave) {
        losePopupArgs_->leave();
    }
}

}  // namespace Pemble::Tiles
