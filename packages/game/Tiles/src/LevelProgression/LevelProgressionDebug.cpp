/*
 * Drives a debug panel for choosing the current level by stepping or by typing a number. Awake
 * fetches the progression service and the optional level manager from the root container, and
 * Start wires the buttons. Levels are stored from 0 and shown from 1, so each path converts
 * between the two. Typing a valid digit sequence sets the level at once, and Load sets it again
 * and closes the panel. The service holds the chosen level; the panel keeps no copy.
 */
#include "Pemble/Tiles/LevelProgression/LevelProgressionDebug.hpp"

#include <charconv>
#include <string>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/GameObject.hpp"

namespace Pemble::Tiles {

namespace {

constexpr Engine::UI::Color Valid{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Engine::UI::Color Invalid{1.0f, 0.0f, 0.0f, 1.0f};

// The whole text as a decimal integer, or nothing.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" parses as 12 but stops before the end, and a number too large for long long sets an
    // error, so both give nothing. A leading minus is accepted, so callers check the range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void OnClick(const Engine::Ref<Shared::ValdryButton>& button, std::function<void()> action) {
    if (button) {
        button->onClick.AddListener(std::move(action));
    }
}

void Throttle(const Engine::Ref<Shared::ValdryButton>& button, const std::int32_t threshold) {
    if (button) {
        button->Setup(threshold);
    }
}

}  // namespace

void LevelProgressionDebug::Inject(Di::Container& container) {
    Engine::Ref<LevelManager> levels;
    // The level manager may be absent, leaving an empty reference and a level count of 0; the
    // progression service is resolved without such a fallback.
    if (const auto found = container.TryResolve<LevelManager>()) {
        levels = Engine::Ref<LevelManager>(found.get());
    }
    Inject(container.Resolve<Shared::ILevelProgressionService>(), levels);
}

void LevelProgressionDebug::Inject(std::shared_ptr<Shared::ILevelProgressionService> levelProgressionService,
                                   Engine::Ref<LevelManager> levelManager) {
    levelProgressionService_ = std::move(levelProgressionService);
    levelManager_ = std::move(levelManager);
}

void LevelProgressionDebug::Awake() {
    // Without the root container nothing is injected, and the handlers that need the service
    // return early.
    if (const auto container = Di::ContextRoot::FindContainer(Shared::InjectionContainers::TilesRoot)) {
        Inject(*container);
    }
}

void LevelProgressionDebug::Start() {
    // The listeners capture this object by pointer, so it must outlive any click they can receive.
    OnClick(levelSelectorButton, [this] { Open(); });
    OnClick(incLevelButton, [this] { Increase(); });
    Throttle(incLevelButton, buttonThreshold);
    OnClick(decLevelButton, [this] { Decrease(); });
    Throttle(decLevelButton, buttonThreshold);
    for (std::size_t digit = 0; digit < numberButtons.size(); ++digit) {
        // The digit is captured by value, so each button keeps its own number; a reference would
        // outlive the loop variable.
        OnClick(numberButtons[digit], [this, digit] { TypeDigit(static_cast<int>(digit)); });
        Throttle(numberButtons[digit], buttonThreshold);
    }
    OnClick(loadButton, [this] { Load(); });
    OnClick(clearButton, [this] { Clear(); });
    OnClick(closeButton, [this] { Close(); });
    // These are pointers to the button members, so no handles are copied. Buttons unset in the
    // scene are skipped inside Throttle.
    for (const auto* button : {&loadButton, &clearButton, &publishedButton, &testButton, &closeButton}) {
        Throttle(*button, buttonThreshold);
    }
}

void LevelProgressionDebug::Open() {
    if (levelSelector) {
        levelSelector->SetActive(true);
    }
    if (levelSelectorButton) {
        levelSelectorButton->gameObject().SetActive(false);
    }
    // Each opening starts with an empty entry, so digits do not append to an earlier number.
    Clear();
}

void LevelProgressionDebug::Close() {
    if (levelSelector) {
        levelSelector->SetActive(false);
    }
    if (levelSelectorButton) {
        levelSelectorButton->gameObject().SetActive(true);
    }
}

void LevelProgressionDebug::Clear() {
    if (inputField) {
        inputField->SetText("");
    }
}

void LevelProgressionDebug::TypeDigit(const int digit) {
    if (!inputField || levelProgressionService_ == nullptr) {
        return;
    }
    inputField->SetText(inputField->text() + std::to_string(digit));
    const std::optional<long long> number = WholeNumber(inputField->text());
    // Typing 12 with at least 12 levels stores 0 after the first digit and 11 after the second.
    // With no level manager the count is 0 and no number passes.
    if (number && *number >= 1 && *number <= LevelCount()) {
        SetEntryColour(Valid);
        levelProgressionService_->SetCurrentLevel(static_cast<std::int32_t>(*number - 1));
        ShowLevelText(static_cast<std::int32_t>(*number));
    } else {
        // The level set by an earlier valid digit stays in the service; only the colour changes.
        SetEntryColour(Invalid);
    }
}

void LevelProgressionDebug::Load() {
    const std::optional<long long> number = inputField ? WholeNumber(inputField->text()) : std::nullopt;
    if (!number || levelProgressionService_ == nullptr) {
        return;
    }
    // "0" (or less) picks no level, and the panel still closes.
    if (*number >= 1 && *number <= INT32_MAX) {
        levelProgressionService_->SetCurrentLevel(static_cast<std::int32_t>(*number - 1));
    }
    Close();
    // Read back from the service, so the text shows the level in force even when the number picked
    // none.
    ShowLevelText(levelProgressionService_->GetCurrentLevel() + 1);
}

void LevelProgressionDebug::Decrease() {
    if (levelProgressionService_ == nullptr) {
        return;
    }
    const std::int32_t level = levelProgressionService_->GetCurrentLevel();
    // At the first level nothing is stored, but the field and the text are still refreshed.
    if (level > 0) {
        levelProgressionService_->SetCurrentLevel(level - 1);
    }
    ShowCurrentLevel();
}

void LevelProgressionDebug::Increase() {
    if (levelProgressionService_ == nullptr) {
        return;
    }
    const std::int32_t level = levelProgressionService_->GetCurrentLevel();
    // With 10 levels the last index is 9, so stepping stops there. A count of 0 gives a bound of
    // -1, and no level from 0 up can pass.
    if (level < LevelCount() - 1) {
        levelProgressionService_->SetCurrentLevel(level + 1);
    }
    ShowCurrentLevel();
}

int LevelProgressionDebug::LevelCount() const {
    return levelManager_ ? static_cast<int>(levelManager_->GetLevelConfigs().size()) : 0;
}

// Callers must have checked the service, because it is used here without a test.
void LevelProgressionDebug::ShowCurrentLevel() {
    const std::int32_t shown = levelProgressionService_->GetCurrentLevel() + 1;
    if (inputField) {
        inputField->SetText(std::to_string(shown));
    }
    ShowLevelText(shown);
}

void LevelProgressionDebug::ShowLevelText(const std::int32_t level) const {
    if (metaScreen) {
        metaScreen->UpdateLevelText(level);
    }
}

void LevelProgressionDebug::SetEntryColour(const Engine::UI::Color& colour) const {
    if (inputField) {
        inputField->colors.normalColor = colour;
    }
}

}  // namespace Pemble::Tiles
