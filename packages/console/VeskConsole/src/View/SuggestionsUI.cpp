/*
 * Shows completion results as a scrolling list of rows and reports the chosen command through
 * OnSuggestionSelected. SetEntries discards the old rows, measures the row height, builds new
 * rows, then sizes and places them. SelectNext moves the highlight and recomputes the scroll
 * offset, while a click on a row and SelectCurrent raise the same event. The row vector,
 * currentIndex_ and scrollOffset_ belong together and are reset together in Hide. Each row also
 * slides its own text sideways when it is too wide.
 */
#include "Vesk/VeskConsole/View/Scripts/SuggestionsUI.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiObjects.hpp"

namespace Vesk::VeskConsole {

namespace {

const Engine::UI::Color SelectedColor(0.28f, 0.74f, 0.93f, 0.55f);
const Engine::UI::Color PlainColor(0.12f, 0.13f, 0.17f, 0.95f);

}  // namespace

std::string SuggestionsUI::GetEntryText(const std::string& command, const MatchRanges& ranges) {
    std::string entry = command;
    // Ranges are handled from last to first, and the closing tag goes in before the opening one,
    // so that no insertion shifts a position still to be used. This needs ascending ranges that do
    // not overlap, with an exclusive end: "help" with (0, 2) becomes "he</u>lp", then
    // "<u>he</u>lp".
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        entry.insert(static_cast<std::size_t>(range->second), "</u>");
        entry.insert(static_cast<std::size_t>(range->first), "<u>");
    }
    return entry;
}

// --- entry ---

void SuggestionEntryUI::Start() {
    containerWidth = Engine::UI::GetRectTransform(gameObject())->rect().width;
    time = 0.0f;
}

void SuggestionEntryUI::Update() {
    if (!textComponent) {
        return;
    }
    const float textWidth = textComponent->preferredWidth();
    if (textWidth < containerWidth) {
        return;
    }
    time += Engine::Time::deltaTime();
    // The phase shift starts the sine at -1, which clamps to t = 0, so the text begins at rest.
    // Clamping at half the amplitude holds it at each end for a third of the cycle, leaving time
    // to read both.
    const float t =
        std::clamp(std::sin(time * SCROLL_SPEED - std::numbers::pi_v<float> / 2.0f), -0.5f, 0.5f) + 0.5f;
    const float x = -PADDING + t * (-(textWidth - containerWidth + 2.0f * PADDING) + PADDING);
    Engine::UI::RectTransform& textRect = *Engine::UI::GetRectTransform(textComponent->gameObject());
    textRect.SetAnchoredPosition(Engine::Vector2(x, textRect.anchoredPosition().y));
}

void SuggestionEntryUI::Select() {
    selected_ = true;
    if (background) {
        background->SetColor(SelectedColor);
    }
}

void SuggestionEntryUI::Deselect() {
    selected_ = false;
    if (background) {
        background->SetColor(PlainColor);
    }
}

// --- list ---

void SuggestionsUI::Start() { Hide(); }

void SuggestionsUI::MeasureEntry() {
    if (measured_ || !container || !entryTemplate) {
        return;
    }
    // Set before the probe is made, so that measuring is tried once even if the template yields
    // nothing.
    measured_ = true;
    if (Engine::Ref<SuggestionEntryUI> probe = entryTemplate(*Engine::UI::GetRectTransform(*container))) {
        entryHeight_ = Engine::UI::GetRectTransform(probe->gameObject())->sizeDelta().y;
        // Removed at once rather than later, so that the probe is not left in the container beside
        // the real rows.
        Engine::Object::DestroyImmediate(probe->gameObject());
    }
}

bool SuggestionsUI::IsVisible() const { return container && container->activeSelf(); }

void SuggestionsUI::Hide() {
    for (const Engine::Ref<SuggestionEntryUI>& entry : suggestions_) {
        if (entry) {
            Engine::Object::Destroy(entry->gameObject());
        }
    }
    suggestions_.clear();
    currentIndex_ = 0;
    scrollOffset_ = 0.0f;
    if (container) {
        container->SetActive(false);
    }
}

Engine::Ref<SuggestionEntryUI> SuggestionsUI::AddEntry(const std::string& text, const std::string& command,
                                                       const bool interactable) {
    Engine::Ref<SuggestionEntryUI> entry = entryTemplate(*Engine::UI::GetRectTransform(*container));
    // A failed creation adds no row, so the list can hold fewer rows than there are results.
    if (!entry) {
        return {};
    }
    entry->transform().SetLocalScale(Engine::Vector3(1.0f));
    entry->command = command;
    if (entry->textComponent) {
        entry->textComponent->SetText(text);
    }
    if (entry->button) {
        entry->button->SetInteractable(interactable);
        // The command is captured by copy because the parameter is gone by the time of a click;
        // the list reference is tested then too.
        entry->button->onClick.AddListener([list = Engine::Ref<SuggestionsUI>(this), command] {
            if (list) {
                list->OnSuggestionSelected.Invoke(command);
            }
        });
    }
    entry->Deselect();
    suggestions_.push_back(entry);
    return entry;
}

void SuggestionsUI::SetEntries(const std::vector<AutoCompleteResult>& results) {
    Hide();
    if (results.empty() || !container || !entryTemplate) {
        return;
    }
    // Must come before ResizeScrollArea and PlaceEntries, which both multiply by the row height.
    MeasureEntry();
    container->SetActive(true);
    // On mobile a blank row that cannot be pressed comes first, and no row starts highlighted.
    if (isMobile) {
        AddEntry("", "", false);
    }
    for (const AutoCompleteResult& result : results) {
        AddEntry(GetEntryText(result.command, result.matchPositions), result.command, true);
    }
    currentIndex_ = 0;
    if (!isMobile && !suggestions_.empty() && suggestions_.front()) {
        suggestions_.front()->Select();
    }
    ResizeScrollArea();
    scrollOffset_ = 0.0f;
    PlaceEntries();
}

void SuggestionsUI::ResizeScrollArea() {
    // The list grows with its rows up to maxHeight: 5 rows of 30 with a limit of 100 give 100, not
    // 150.
    listHeight_ = std::min(entryHeight_ * static_cast<float>(suggestions_.size()), maxHeight);
    if (container) {
        Engine::UI::RectTransform& rect = *Engine::UI::GetRectTransform(*container);
        rect.SetSizeDelta(Engine::Vector2(width, listHeight_));
        // Half the height is added so that, with a centred pivot, the lower edge stays at bottom
        // while the list grows upwards.
        rect.SetAnchoredPosition(Engine::Vector2(rect.anchoredPosition().x, bottom + listHeight_ / 2.0f));
    }
}

void SuggestionsUI::SelectNext(const int increment) {
    if (suggestions_.empty()) {
        return;
    }
    const int count = static_cast<int>(suggestions_.size());
    if (suggestions_[static_cast<std::size_t>(currentIndex_)]) {
        suggestions_[static_cast<std::size_t>(currentIndex_)]->Deselect();
    }
    // The remainder of a negative number is negative in C++, hence the second step: from 0 by -1
    // with 4 rows, (-1 + 4) % 4 gives 3, the last row.
    currentIndex_ = ((currentIndex_ + increment) % count + count) % count;
    if (suggestions_[static_cast<std::size_t>(currentIndex_)]) {
        suggestions_[static_cast<std::size_t>(currentIndex_)]->Select();
    }
    CenterSelectedSuggestionInScrollbar();
}

// The target is the entry half a window below the current one (the last at most); the
// window is scrolled so that the target ends at the window's bottom edge, which keeps the
// current entry in the middle.
void SuggestionsUI::CenterSelectedSuggestionInScrollbar() {
    const int last = static_cast<int>(suggestions_.size()) - 1;
    const int half = static_cast<int>(maxHeight / entryHeight_) / 2;
    const int target = std::min(currentIndex_ + half, last);
    const float content = entryHeight_ * static_cast<float>(suggestions_.size());
    // With rows of 20, a window of 100 and 10 rows, index 4 gives half = 2, target = 6 and offset
    // 7 * 20 - 100 = 40, so rows 2 to 6 show. The clamp stops scrolling past either end.
    scrollOffset_ = std::clamp(entryHeight_ * static_cast<float>(target + 1) - listHeight_, 0.0f,
                               std::max(0.0f, content - listHeight_));
    PlaceEntries();
}

void SuggestionsUI::SelectCurrent() {
    // The bounds test also covers an empty list, where currentIndex_ is 0.
    if (currentIndex_ >= 0 && static_cast<std::size_t>(currentIndex_) < suggestions_.size() &&
        suggestions_[static_cast<std::size_t>(currentIndex_)]) {
        OnSuggestionSelected.Invoke(suggestions_[static_cast<std::size_t>(currentIndex_)]->command);
    }
}

// Entries stand top down from the list's top edge, moved up by the scroll offset; those
// outside the window are not shown.
void SuggestionsUI::PlaceEntries() {
    for (std::size_t i = 0; i < suggestions_.size(); ++i) {
        const Engine::Ref<SuggestionEntryUI>& entry = suggestions_[i];
        if (!entry) {
            continue;
        }
        const float top = entryHeight_ * static_cast<float>(i) - scrollOffset_;
        Engine::UI::RectTransform& rect = *Engine::UI::GetRectTransform(entry->gameObject());
        rect.SetAnchoredPosition(Engine::Vector2(0.0f, -top - entryHeight_ / 2.0f));
        // The half unit of slack absorbs float rounding at the edges. A row cut by more than that
        // is hidden whole.
        entry->gameObject().SetActive(top >= -0.5f && top + entryHeight_ <= listHeight_ + 0.5f);
    }
}

}  // namespace Vesk::VeskConsole
