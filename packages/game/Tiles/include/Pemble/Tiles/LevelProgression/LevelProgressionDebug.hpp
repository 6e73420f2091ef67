#pragma once
// LevelProgressionDebug: the debug level picker on the meta screen. A panel with a number
// entry (digit buttons, clear), load, one level up or down, and close; it sets the
// progression's current level by hand and refreshes the meta screen's level text. The
// meta screen hides it each time it is shown.
//
// Typing a digit checks the number at once: 1 to the number of configured levels turns
// the entry green and sets that level; anything else turns it red and changes nothing.
// Load takes any whole number from 1 (no upper bound) and closes the panel.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/InputField.hpp"
#include "Pemble/Shared/Services/LevelProgression/ILevelProgressionService.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"
#include "Runtime/TypeName.hpp"

namespace Di {
class Container;
}

namespace Pemble::Tiles {

class LevelProgressionDebug : public Engine::Behaviour {
public:
    // --- Authored (the template sets them) ---
    Engine::Ref<Shared::ValdryButton> levelSelectorButton;
    Engine::Ref<Engine::GameObject> levelSelector;
    Engine::Ref<Shared::ValdryButton> incLevelButton;
    Engine::Ref<Shared::ValdryButton> decLevelButton;
    // The button at index i types the digit i.
    std::vector<Engine::Ref<Shared::ValdryButton>> numberButtons;
    Engine::Ref<Shared::ValdryButton> loadButton;
    Engine::Ref<Shared::ValdryButton> clearButton;
    Engine::Ref<Shared::ValdryButton> publishedButton;
    Engine::Ref<Shared::ValdryButton> testButton;
    Engine::Ref<Engine::UI::InputField> inputField;
    Engine::Ref<Shared::ValdryButton> closeButton;
    // Milliseconds between accepted presses of the picker's buttons.
    std::int32_t buttonThreshold = 50;
    Engine::Ref<MetaScreen> metaScreen;

    void Inject(Di::Container& container);
    void Inject(std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService,
                Engine::Ref<LevelManager> levelManager);
    // Injects from the TilesRoot container when one exists.
    void Awake() override;
    // Wires the buttons.
    void Start() override;

    // --- Button handlers ---
    void Open();
    void Close();
    void Clear();
    void TypeDigit(int digit);
    void Load();
    void Decrease();
    void Increase();

private:
    int LevelCount() const;
    void ShowCurrentLevel();
    void ShowLevelText(std::int32_t level) const;
    void SetEntryColour(const Engine::UI::Color& colour) const;

    std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService_;
    Engine::Ref<LevelManager> levelManager_;
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::LevelProgressionDebug, "Pemble.Tiles.LevelProgressionDebug");
