#pragma once
// ProgressionScreenItem: one stage's view on the progression screen, with a locked and an
// unlocked look, the stage's title and its level range.
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionCollection.hpp"
#include "Runtime/TypeName.hpp"

namespace Pemble::Tiles {

class ProgressionScreenItem : public Engine::Behaviour {
public:
    // --- Authored (the template sets them) ---
    ProgressionItemCharacters character = ProgressionItemCharacters::Character0;
    Engine::Ref<Engine::GameObject> locked;
    Engine::Ref<Engine::GameObject> unlocked;
    std::vector<Engine::Ref<Engine::UI::Text>> titles;
    std::vector<Engine::Ref<Engine::UI::Text>> levels;

    ProgressionItemCharacters Character() const noexcept { return character; }

    // Shows exactly one of the two looks; every title shows the stage's title and every
    // level text "Level <start>-<end>".
    void Setup(bool isLocked, const ProgressionItem& data);
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::ProgressionScreenItem, "Pemble.Tiles.ProgressionScreenItem");
