#pragma once
// ProgressionScreen: the stages of the level map, the last one on top, each locked until
// the player reaches its first level; the list opens scrolled to the newest open stage.
#include <memory>
#include <vector>

#include "Engine/Ref.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/UI/Panel/PanelScreen.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenId.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionCollection.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreenItem.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class ProgressionScreen : public Shared::PanelScreen {
public:
    using ProgressionItemCharacters = Tiles::ProgressionItemCharacters;
    using ProgressionItem = Tiles::ProgressionItem;

    // --- Authored (the template sets them) ---
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Shared::ValdryButton> homeButton;
    std::shared_ptr<const ProgressionCollection> progressionCollection;
    std::vector<Engine::Ref<ProgressionScreenItem>> items;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<ScreenManager> screenManager,
                std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService);
    // Injects from the TilesRoot container.
    void Awake() override;

    Runtime::Task<void> InternalShow(OpenType type, bool animate) override;
    Runtime::Task<void> InternalHide(CloseType type, bool animate) override;

    // Orders and locks the stage views for the current level and scrolls to the newest
    // open stage. Runs at every show.
    void SetupItems();
    // The scroll view's callback; the position needs no answer.
    void OnValueChanged(Engine::Vector2 position);

private:
    void ShowMeta() const;

    std::shared_ptr<ScreenManager> screenManager_;
    std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::ProgressionScreen, "Pemble.Tiles.ProgressionScreen");
