/*
 * Shows and hides a plain screen whose two optional buttons lead to other screens. Click handlers
 * are attached on show and removed on hide, so the two must alternate for one tap to navigate
 * once. Both steps finish at once and ignore the animate flag.
 */
#include "Pemble/Tiles/UI/Meta/ShopScreen.hpp"

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/GameObject.hpp"

namespace Pemble::Tiles {

void PlaceholderScreen::Inject(Di::Container& container) { Inject(container.Resolve<ScreenManager>()); }

void PlaceholderScreen::Inject(std::shared_ptr<ScreenManager> screenManager) { screenManager_ = std::move(screenManager); }

void PlaceholderScreen::Awake() {
    PopupSupport::InjectFromContainers(*this, "PlaceholderScreen", {Shared::InjectionContainers::TilesRoot});
}

Runtime::Task<void> PlaceholderScreen::InternalShow(OpenType /*type*/, bool /*animate*/) {
    if (homeButton) {
        homeButton->onClick.AddListener([this]() { Show(ScreenId::MetaScreen); });
    }
    if (const Engine::Ref<Shared::ValdryButton> cross = CrossButton()) {
        cross->onClick.AddListener([this]() { Show(CrossScreen()); });
    }
    gameObject().SetActive(true);
    return Runtime::CompletedTask();
}

Runtime::Task<void> PlaceholderScreen::InternalHide(CloseType /*type*/, bool /*animate*/) {
    if (homeButton) {
        // Clears every listener on the button, so one added from elsewhere would go too.
        homeButton->onClick.RemoveAllListeners();
    }
    if (const Engine::Ref<Shared::ValdryButton> cross = CrossButton()) {
        cross->onClick.RemoveAllListeners();
    }
    gameObject().SetActive(false);
    return Runtime::CompletedTask();
}

// The transition is started but not awaited, so the click handler returns at once; without a
// screen manager a tap does nothing.
void PlaceholderScreen::Show(const ScreenId id) const {
    if (screenManager_) {
        Runtime::FireAndForget(screenManager_->ShowAsync(id, true, true, std::any()));
    }
}

}  // namespace Pemble::Tiles
