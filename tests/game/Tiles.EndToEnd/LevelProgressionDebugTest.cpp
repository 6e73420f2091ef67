// The debug level picker: digits typed, load, one level up or down, on hand-made widgets.
#include <gmock/gmock.h>

#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Tiles/LevelProgression/LevelProgressionDebug.hpp"

namespace {

using Pemble::Tiles::LevelProgressionDebug;

// The progression as the picker sees it: a current level and nothing else.
class Progression final : public Pemble::Shared::ILevelProgressionService {
public:
    std::int32_t GetCurrentLevel() const override { return current; }
    std::int32_t GetLastPlayedId() const override { return -1; }
    void CompleteCurrentLevel() override { ++current; }
    // Stores whatever it is given, without a range check, so the limits seen in these tests come
    // from the picker.
    void SetCurrentLevel(const std::int32_t level) override { current = level; }
    void SetLastPlayedId(std::int32_t) override {}
    // Counts from zero, while the picker's text counts from one: level 2 here is "3" on screen.
    std::int32_t current = 0;
};

class LevelProgressionDebugTest : public ::testing::Test {
protected:
    static constexpr int Levels = 36;

    // The picker is added under an inactive root and gets its panel, input field and services
    // before the root is switched on, so activation finds them all set. The frame stepped at the
    // end lets the picker start before a test uses it.
    void SetUp() override {
        Engine::Reset();
        Engine::GameObject& levelsObject = Engine::GameObject::Create("Levels");
        Pemble::Tiles::LevelManager& levels = levelsObject.AddComponent<Pemble::Tiles::LevelManager>();
        levels.levelConfigs.resize(Levels);
        Engine::GameObject& root = Engine::UI::CreateUiObject("Picker");
        root.SetActive(false);
        picker_ = &root.AddComponent<LevelProgressionDebug>();
        panel_ = &Engine::UI::CreateUiObject("Panel", Engine::UI::GetRectTransform(root));
        picker_->levelSelector = panel_;
        picker_->inputField = Engine::UI::CreateUiObject("Input", Engine::UI::GetRectTransform(*panel_))
                                  .AddComponent<Engine::UI::InputField>();
        picker_->Inject(progression_, Engine::Ref<Pemble::Tiles::LevelManager>(&levels));
        root.SetActive(true);
        Engine::StepFrames(1, 1.0f / 60.0f);
    }
    void TearDown() override { Engine::Reset(); }

    // Sends one digit at a time, as key presses would, so every prefix takes effect on its own.
    // The characters must be '0' to '9' for the subtraction to give a digit.
    void Type(const std::string& digits) {
        for (const char digit : digits) {
            picker_->TypeDigit(digit - '0');
        }
    }
    Engine::UI::Color EntryColour() const { return picker_->inputField->colors.normalColor; }

    std::shared_ptr<Progression> progression_ = std::make_shared<Progression>();
    // Both objects belong to the engine, so these pointers are valid only from SetUp until the
    // Reset in TearDown.
    LevelProgressionDebug* picker_ = nullptr;
    Engine::GameObject* panel_ = nullptr;
};

struct TypedCase {
    const char* digits;
    bool valid;
    std::int32_t levelAfter;  // from level 0
};

class TypedDigitsTest : public LevelProgressionDebugTest, public ::testing::WithParamInterface<TypedCase> {};

// "36" passes through "3", which sets level 2, before it sets 35. "03" is red after its first
// digit, then reads as 3 and sets level 2, with the leading zero kept in the text.
TEST_P(TypedDigitsTest, ANumberWithinTheLevelsIsSetAtOnceAnythingElseTurnsTheEntryRed) {
    const TypedCase& c = GetParam();
    Type(c.digits);
    EXPECT_EQ(picker_->inputField->text(), c.digits);
    EXPECT_EQ(progression_->current, c.levelAfter);
    const Engine::UI::Color expected = c.valid ? Engine::UI::Color(0.0f, 1.0f, 0.0f, 1.0f) : Engine::UI::Color(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(EntryColour().r, expected.r);
    EXPECT_EQ(EntryColour().g, expected.g);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedDigitsTest,
                         ::testing::Values(TypedCase{"0", false, 0}, TypedCase{"3", true, 2}, TypedCase{"36", true, 35},
                                           // "3" sets the third level, then "37" is past the last one
                                           TypedCase{"37", false, 2}, TypedCase{"03", true, 2}));

TEST_F(LevelProgressionDebugTest, LoadTakesAnyNumberFromOneAndClosesThePanel) {
    picker_->Open();
    EXPECT_TRUE(panel_->activeSelf());
    // SetText goes round TypeDigit, so nothing is set until Load. Load has no upper limit: 100
    // gives level 99 although only 36 levels exist. "0" changes no level but still closes the
    // panel.
    picker_->inputField->SetText("100");
    picker_->Load();
    EXPECT_EQ(progression_->current, 99);
    EXPECT_FALSE(panel_->activeSelf());

    picker_->Open();
    EXPECT_EQ(picker_->inputField->text(), "");
    picker_->inputField->SetText("0");
    picker_->Load();
    EXPECT_EQ(progression_->current, 99);
    EXPECT_FALSE(panel_->activeSelf());

    // Not a number: nothing happens, the panel stays.
    picker_->Open();
    picker_->inputField->SetText("x");
    picker_->Load();
    EXPECT_TRUE(panel_->activeSelf());
}

TEST_F(LevelProgressionDebugTest, UpAndDownStopAtTheEndsAndShowTheLevel) {
    // Already at the lowest level, the press moves nothing but still writes the level into the
    // empty field.
    picker_->Decrease();
    EXPECT_EQ(progression_->current, 0);
    EXPECT_EQ(picker_->inputField->text(), "1");
    picker_->Increase();
    EXPECT_EQ(progression_->current, 1);
    EXPECT_EQ(picker_->inputField->text(), "2");
    // Changed behind the picker's back, so Increase must read the level from the service on each
    // press; a remembered 1 would go to 2.
    progression_->current = Levels - 1;
    picker_->Increase();
    EXPECT_EQ(progression_->current, Levels - 1);
    EXPECT_EQ(picker_->inputField->text(), "36");
}

}  // namespace
