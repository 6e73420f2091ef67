/*
 * Shows the map of stages, with each stage open or locked according to the player's level, and
 * scrolls to the last open one. Each show runs SetupItems again, so progress made since the last
 * visit appears. The home listener is added on show and removed on hide, which keeps it from
 * piling up.
 */
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreen.hpp"

#include <algorithm>

#include "../Popups/PopupSupport.hpp"
#include "Di/Container.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"

namespace Pemble::Tiles {

void ProgressionScreen::Inject(Di::Container& container) {
    Inject(container.Resolve<ScreenManager>(), container.Resolve<Shared::ILevelProgressionService>());
}

void ProgressionScreen::Inject(std::shared_ptr<ScreenManager> screenManager,
                               std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService) {
    screenManager_ = std::move(screenManager);
    levelProgressionService_ = std::move(levelProgressionService);
}

void ProgressionScreen::Awake() {
    PopupSupport::InjectFromContainers(*this, "ProgressionScreen", {Shared::InjectionContainers::TilesRoot});
}

Runtime::Task<void> ProgressionScreen::InternalShow(OpenType /*type*/, bool /*animate*/) {
    if (homeButton) {
        homeButton->onClick.AddListener([this]() { ShowMeta(); });
    }
    gameObject().SetActive(true);
    SetupItems();
    return Runtime::CompletedTask();
}

Runtime::Task<void> ProgressionScreen::InternalHide(CloseType /*type*/, bool /*animate*/) {
    if (homeButton) {
        homeButton->onClick.RemoveAllListeners();
    }
    gameObject().SetActive(false);
    return Runtime::CompletedTask();
}

void ProgressionScreen::SetupItems() {
    if (!progressionCollection) {
        return;
    }
    // Counts from 0; without the service the player is treated as being on the first level.
    const std::int32_t current = levelProgressionService_ ? levelProgressionService_->GetCurrentLevel() : 0;
    const std::vector<ProgressionItem>& entries = progressionCollection->items;
    const int count = static_cast<int>(entries.size());
    int lastOpen = -1;
    bool lockedSeen = false;
    for (int i = 0; i < count; ++i) {
        const ProgressionItem& entry = entries[static_cast<std::size_t>(i)];
        // Views are matched by character, not by position, so their order in items does not
        // matter. An entry without a view is skipped but still counts for the scroll position.
        const auto view = std::find_if(items.begin(), items.end(), [&entry](const Engine::Ref<ProgressionScreenItem>& item) {
            return item && item->Character() == entry.character;
        });
        // With current at 9 the player is on level 10: a stage starting at 10 is open, one
        // starting at 11 is locked.
        const bool isLocked = current + 1 < entry.startLevel;
        if (view != items.end()) {
            // The list shows the last stage on top.
            (*view)->transform().SetSiblingIndex(static_cast<std::size_t>(count - 1 - i));
            (*view)->Setup(isLocked, entry);
        }
        // Only the first locked stage counts; the one before it is the last open one.
        if (isLocked && !lockedSeen) {
            lockedSeen = true;
            lastOpen = i - 1;
        }
    }
    if (!scrollRect) {
        return;
    }
    // With no stage locked, lastOpen is still -1 and the list goes to its top, where the last
    // stage is.
    if (lastOpen == -1) {
        scrollRect->SetVerticalNormalizedPosition(1.0f);
        return;
    }
    // The last open stage over the scroll range; the map has at least three stage views.
    const int range = static_cast<int>(items.size()) - 2;
    // With five stages and a view for each, lastOpen can reach 3 when only the last is locked, and
    // the range is also 3, giving 1. If stage index 3 is the first locked, 2 / 3 scrolls to about
    // 0.67.
    scrollRect->SetVerticalNormalizedPosition(static_cast<float>(lastOpen) / static_cast<float>(range));
}

void ProgressionScreen::OnValueChanged(Engine::Vector2 /*position*/) {}

void ProgressionScreen::ShowMeta() const {
    if (screenManager_) {
        // The click handler cannot wait for the screen change, so the task is left to run by
        // itself.
        Runtime::FireAndForget(screenManager_->ShowAsync(ScreenId::MetaScreen, true, true, std::any()));
    }
}

}  // namespace Pemble::Tiles
