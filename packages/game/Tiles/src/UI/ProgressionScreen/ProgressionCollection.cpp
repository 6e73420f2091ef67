#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionCollection.hpp"

namespace Pemble::Tiles {

ProgressionItemCharacters ProgressionCollection::GetItemDataIndex(const std::int32_t level) const {
    for (const ProgressionItem& item : items) {
        if (item.startLevel <= level && level <= item.endLevel) {
            return item.character;
        }
    }
    // Past the map (or before it): the last stage stands in, once there is a choice.
    if (items.size() >= 2) {
        return items.back().character;
    }
    return ProgressionItemCharacters::Character0;
}

}  // namespace Pemble::Tiles
