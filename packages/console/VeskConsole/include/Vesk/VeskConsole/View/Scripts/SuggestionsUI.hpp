#pragma once
// The command line's list of suggestions, built from auto-completion results: one entry
// per result with its matched ranges underlined, the current one shown selected, a click
// or SelectCurrent raising OnSuggestionSelected with the entry's command.
//
// The list stands above the command line and grows upward to at most maxHeight; entries
// beyond it scroll: only the entries inside the window are shown.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Runtime/Event.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/FuzzyMatching.hpp"

namespace Engine::UI {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Vesk::VeskConsole {

// One suggestion. A text wider than the entry slides from -PADDING to -(overflow + 2 x
// PADDING) and back, resting at each end while the sine is clipped.
class SuggestionEntryUI : public Engine::Behaviour {
public:
    static constexpr float SCROLL_SPEED = 0.75f;
    static constexpr float PADDING = 6.0f;

    Engine::Ref<Engine::UI::Text> textComponent;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Image> background;
    std::string command;
    float containerWidth = 0.0f;
    float time = 0.0f;

    void Start() override;
    void Update() override;
    void Select();
    void Deselect();
    bool Selected() const noexcept { return selected_; }

private:
    bool selected_ = false;
};

class SuggestionsUI : public Engine::Behaviour {
public:
    // "</u>" at each range's end and "<u>" at its start, from the last range to the first.
    static std::string GetEntryText(const std::string& command, const MatchRanges& ranges);

    // Makes one entry under the given parent (the list's template).
    std::function<Engine::Ref<SuggestionEntryUI>(Engine::UI::RectTransform& parent)> entryTemplate;
    Engine::Ref<Engine::GameObject> container;
    float maxHeight = 200.0f;
    // Where the list's bottom edge stands in its parent, and its width.
    float bottom = 0.0f;
    float width = 0.0f;
    // Touch screens start the list with an empty entry that cannot be clicked and select
    // nothing at first.
    bool isMobile = false;
    Runtime::Event<const std::string&> OnSuggestionSelected;

    // Starts hidden.
    void Start() override;
    bool IsVisible() const;
    void Hide();
    void SetEntries(const std::vector<AutoCompleteResult>& results);
    void SelectNext(int increment);
    void SelectCurrent();

    const std::vector<Engine::Ref<SuggestionEntryUI>>& Entries() const noexcept { return suggestions_; }
    int CurrentIndex() const noexcept { return currentIndex_; }
    float EntryHeight() const noexcept { return entryHeight_; }
    // The list's height and how far its entries are scrolled (in list units from the top).
    float ListHeight() const noexcept { return listHeight_; }
    float ScrollOffset() const noexcept { return scrollOffset_; }

private:
    Engine::Ref<SuggestionEntryUI> AddEntry(const std::string& text, const std::string& command, bool interactable);
    void ResizeScrollArea();
    void CenterSelectedSuggestionInScrollbar();
    void PlaceEntries();
    // Reads an entry's height from one made and destroyed at once, before the first list.
    void MeasureEntry();

    std::vector<Engine::Ref<SuggestionEntryUI>> suggestions_;
    int currentIndex_ = 0;
    float entryHeight_ = 28.0f;
    float listHeight_ = 0.0f;
    float scrollOffset_ = 0.0f;
    bool measured_ = false;
};

}  // namespace Vesk::VeskConsole
