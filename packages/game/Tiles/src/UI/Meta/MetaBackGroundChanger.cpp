/*
 * Shows the background whose character matches the level's progression item and hides the others;
 * without a collection the level counts as Character0, and empty references are skipped.
 */
#include "Pemble/Tiles/UI/Meta/MetaBackGroundChanger.hpp"

#include "Engine/GameObject.hpp"

namespace Pemble::Tiles {

void MetaBackGroundChanger::Set(const std::int32_t levelId) {
    const ProgressionItemCharacters character =
        progressionCollection ? progressionCollection->GetItemDataIndex(levelId) : ProgressionItemCharacters::Character0;
    for (const Engine::Ref<MetaBackgroundItem>& background : backGrounds) {
        if (background) {
            background->gameObject().SetActive(background->character == character);
        }
    }
}

}  // namespace Pemble::Tiles
