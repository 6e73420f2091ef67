#pragma once
// The meta screen's background follows the level: one background object per stage art,
// exactly the one of the stage holding the level is shown.
#include <memory>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionCollection.hpp"
#include "Runtime/TypeName.hpp"

namespace Pemble::Tiles {

// Marks a background object with the stage art it belongs to.
class MetaBackgroundItem : public Engine::Behaviour {
public:
    ProgressionItemCharacters character = ProgressionItemCharacters::Character0;
};

class MetaBackGroundChanger : public Engine::Behaviour {
public:
    // --- Authored (the template sets them) ---
    std::vector<Engine::Ref<MetaBackgroundItem>> backGrounds;
    std::shared_ptr<const ProgressionCollection> progressionCollection;

    // Activates exactly the backgrounds of the stage holding `levelId` (1-based).
    void Set(std::int32_t levelId);
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::MetaBackgroundItem, "Pemble.Tiles.MetaBackgroundItem");
RUNTIME_TYPE_NAME(Pemble::Tiles::MetaBackGroundChanger, "Pemble.Tiles.MetaBackGroundChanger");
