/*
 * Drives sliders, input fields, toggles, dropdowns and scroll views through the event system and
 * checks both their state and the events they raise. Each test builds its widget on a 1280 x 720
 * canvas, then clicks, drags or types at screen positions worked out from the widget's box.
 * Listeners append to plain vectors, so the checks cover how often and in what order a widget
 * notified, not just its final value. Most steps take effect within the call itself; no test here
 * steps a frame.
 */
#include <string>
#include <vector>

#include <Engine/UI/Dropdown.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/ScrollRect.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/Toggle.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

class WidgetTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    RectTransform& Root() { return canvas->rectTransform(); }
    Canvas* canvas = nullptr;
    // The screen position of a box made at (0, 0), since box positions count from the canvas
    // centre.
    const Vector2 center{640.0f, 360.0f};
};

// --- Slider ---

class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // 400 units wide from x 440 to 840.
        GameObject& object = MakeBox(Root(), "slider", Vector2(0.0f), Vector2(400.0f, 20.0f));
        object.AddComponent<Image>();
        slider = &object.AddComponent<Slider>();
        // Logs each notification, so a missing or doubled one shows up in the comparison.
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, WholeNumbersRoundAndClamp) {
    slider->SetMaxValue(4.0f);
    slider->SetWholeNumbers(true);
    // A half goes to the even number, so 2.5 becomes 2 and not 3. Values outside 0..4 are clamped:
    // 9 gives 4 and -1 gives 0.
    const std::pair<float, float> cases[] = {{2.4f, 2.0f}, {2.6f, 3.0f}, {2.5f, 2.0f}, {9.0f, 4.0f}, {-1.0f, 0.0f}};
    for (const auto& [in, out] : cases) {
        slider->SetValue(in);
        EXPECT_EQ(slider->value(), out) << in;
    }
    // Each case ends on a value different from the one before it, so each adds one entry. Two
    // neighbouring cases with equal results would add only one.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 3.0f, 2.0f, 4.0f, 0.0f}));
}

TEST_F(SliderTest, SetValueWithoutNotifyChangesTheValueSilently) {
    slider->SetMaxValue(4.0f);
    // Whole numbers are off here, so 2.83 is kept as it is.
    slider->SetValueWithoutNotify(2.83f);
    EXPECT_FLOAT_EQ(slider->value(), 2.83f);
    EXPECT_TRUE(changes.empty());
    // Setting the same value again does not notify either.
    slider->SetValue(2.83f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, PressAndDragMoveTheValue) {
    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    // The press is 100 units into the 400 wide slider: 0.25 of 10 is 2.5, which rounds to the even
    // 2.
    Events().PointerDown(0, Vector2(540.0f, 360.0f));
    EXPECT_EQ(slider->value(), 2.0f);
    // 360 of 400 units is 0.9, so the value is 9. The small change in y has no effect on a
    // horizontal slider.
    Events().PointerMove(0, Vector2(800.0f, 365.0f));
    EXPECT_EQ(slider->value(), 9.0f);
    // The pointer is now far outside the slider, but the drag that began on it goes on and the
    // value stops at the maximum.
    Events().PointerMove(0, Vector2(2000.0f, 365.0f));
    EXPECT_EQ(slider->value(), 10.0f);
    Events().PointerUp(0, Vector2(2000.0f, 365.0f));
    // Letting go at the last position adds no further entry.
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 9.0f, 10.0f}));
}

TEST_F(SliderTest, FillRectFollowsTheValue) {
    GameObject& fill = CreateUiObject("fill", GetRectTransform(*slider));
    slider->SetFillRect(GetRectTransform(fill));
    slider->SetValue(0.25f);
    // The fill is sized through its anchors: it starts at the left edge and ends at the value's
    // share of the range, here 0.25 of 0..1.
    EXPECT_FLOAT_EQ(GetRectTransform(fill)->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(GetRectTransform(fill)->anchorMin().x, 0.0f);
}

// --- Input field ---

class InputFieldTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        GameObject& object = MakeBox(Root(), "field", Vector2(0.0f), Vector2(300.0f, 50.0f));
        object.AddComponent<Image>();
        field = &object.AddComponent<InputField>();
        GameObject& textObject = CreateUiObject("text", GetRectTransform(object));
        label = &textObject.AddComponent<Text>();
        // The label lies over the field as its child, so it must not take the clicks meant for the
        // field.
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](const std::string& t) { changed.push_back(t); });
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changed;
};

TEST_F(InputFieldTest, TypingThenReturnEndsTheEditWithTheText) {
    // The click gives the field focus; without it the typed text and keys below would not reach
    // it.
    Events().Click(center, 0);
    ASSERT_TRUE(field->isFocused());
    Events().SubmitText("hé");
    Events().SubmitText("llo");
    Events().SubmitKey(KeyCode::Backspace);
    Events().SubmitKey(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(label->text(), "héll");
    EXPECT_EQ(ended, (std::vector<std::string>{"héll"}));
    // Each piece of text and the Backspace notify once with the whole text so far. Return changes
    // no text, so it adds only the end-of-edit entry.
    EXPECT_EQ(changed, (std::vector<std::string>{"hé", "héllo", "héll"}));
}

TEST_F(InputFieldTest, ClickingElsewhereEndsTheEdit) {
    Events().Click(center, 0);
    Events().SubmitText("abc");
    // This point is outside the field, which covers x 490..790 and y 335..385.
    Events().Click(Vector2(10.0f, 10.0f), 0);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
}

TEST_F(InputFieldTest, EscapeRestoresTheTextFromBeforeTheEdit) {
    field->SetText("keep");
    Events().Click(center, 0);
    Events().SubmitText("junk");
    Events().SubmitKey(KeyCode::Escape);
    EXPECT_EQ(field->text(), "keep");
    // Escape still ends the edit and notifies, but with the restored text and not with what was
    // typed.
    EXPECT_EQ(ended, (std::vector<std::string>{"keep"}));
}

TEST_F(InputFieldTest, LimitAndContentTypeFilterTypedText) {
    field->SetCharacterLimit(4);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    Events().Click(center, 0);
    // The letter is skipped without using up the limit: "-", "1", "2" and "3" fill the four
    // places, and the rest is dropped.
    Events().SubmitText("-12a34x5");
    EXPECT_EQ(field->text(), "-123");
    // Text is not taken when the field is not focused.
    field->DeactivateInputField();
    Events().SubmitText("9");
    EXPECT_EQ(field->text(), "-123");
}

TEST_F(InputFieldTest, OnScreenKeyboardOpensAndItsTextFlowsIn) {
    // Must come before the click, because the keyboard opens when the field takes focus.
    TouchScreenKeyboard::SetSupported(true);
    Events().Click(center, 0);
    EXPECT_TRUE(TouchScreenKeyboard::visible());
    TouchScreenKeyboard::SetText("typed");
    // The field picks up the keyboard's text in its Update, called by hand here in place of a
    // frame.
    field->Update();
    EXPECT_EQ(field->text(), "typed");
    // Closing as Done does not end the edit by itself; the field notices it in the next Update.
    TouchScreenKeyboard::Hide(TouchScreenKeyboard::Status::Done);
    field->Update();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"typed"}));
}

// --- Toggle ---

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject& groupObject = CreateUiObject("group", &Root());
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The offsets -200, 0 and 200 put the toggles at screen x 440, 640 and 840.
        GameObject& object = MakeBox(Root(), "t" + std::to_string(i), Vector2(-200.0f + 200.0f * i, 0.0f), Vector2(100.0f));
        object.AddComponent<Image>();
        Toggle& toggle = object.AddComponent<Toggle>();
        toggle.SetGroup(&group);
        // Added after the toggle has joined the group, so anything raised by joining is not
        // logged.
        toggle.onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    toggles[0]->SetIsOn(true);
    Events().Click(Vector2(840.0f, 360.0f), 0);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // Clicking the one that is on keeps it on.
    Events().Click(Vector2(840.0f, 360.0f), 0);
    EXPECT_TRUE(toggles[2]->isOn());
    // The old toggle reports off before the new one reports on. The second click on the third
    // toggle leaves no entry, because the group refuses to let its last one go off.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
}

// --- Dropdown ---

TEST_F(WidgetTest, DropdownOpensAListAndChoosingSetsTheValue) {
    GameObject& object = MakeBox(Root(), "dropdown", Vector2(0.0f, 100.0f), Vector2(200.0f, 40.0f));
    object.AddComponent<Image>();
    GameObject& captionObject = CreateUiObject("caption", GetRectTransform(object));
    Text& caption = captionObject.AddComponent<Text>();
    caption.SetRaycastTarget(false);
    Dropdown& dropdown = object.AddComponent<Dropdown>();
    dropdown.SetCaptionText(&caption);
    // The first option becomes the caption straight away, but without a notification: the only
    // entry in values comes from the later choice.
    dropdown.AddOptions({"Low", "Medium", "High"});
    std::vector<int> values;
    dropdown.onValueChanged.AddListener([&values](int v) { values.push_back(v); });
    EXPECT_EQ(caption.text(), "Low");

    // The dropdown spans y 440..480; its items hang below, 40 units each.
    Events().Click(Vector2(640.0f, 460.0f), 0);
    ASSERT_TRUE(dropdown.IsExpanded());
    // The items cover y 400..440 and 360..400, so 380 falls in the second one, which has index 1.
    Events().Click(Vector2(640.0f, 440.0f - 60.0f), 0);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_EQ(caption.text(), "Medium");
    EXPECT_EQ(values, (std::vector<int>{1}));

    // A click outside closes the list and changes nothing.
    Events().Click(Vector2(640.0f, 460.0f), 0);
    Events().Click(Vector2(10.0f, 10.0f), 0);
    EXPECT_FALSE(dropdown.IsExpanded());
    // With three options, 7 is clamped to the last index, 2. The change is silent, so values stays
    // as it was.
    dropdown.SetValueWithoutNotify(7);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(values, (std::vector<int>{1}));
}

// --- Scroll view ---

TEST_F(WidgetTest, ScrollRectNormalizedPositionAndDrag) {
    GameObject& view = MakeBox(Root(), "view", Vector2(0.0f), Vector2(300.0f, 200.0f));
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // Leaves the vertical axis as the only one that can scroll.
    scroll.horizontal = false;
    GameObject& content = CreateUiObject("content", GetRectTransform(view));
    RectTransform& contentRect = *GetRectTransform(content);
    // Top-anchored content 600 tall showing its top.
    contentRect.SetPivot(Vector2(0.5f, 1.0f));
    // The anchors span the view's top edge, so a width of 0 means as wide as the view. With the
    // pivot at the top, the anchored y is how far the content has moved up from its starting
    // place.
    contentRect.SetRectDrivenBy(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.0f), Vector2(0.0f, 600.0f));
    scroll.SetContent(&contentRect);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);

    scroll.SetVerticalNormalizedPosition(0.0f);
    // Content 600 tall in a view of 200 leaves 400 to scroll. Position 1 is the top with y 0,
    // position 0 the bottom with y 400, and 0.5 gives 200.
    EXPECT_NEAR(contentRect.anchoredPosition().y, 400.0f, 1e-3f);
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 200.0f, 1e-3f);

    // Dragging down by 100 shows content nearer the top, clamped at the top.
    Events().PointerDown(0, center);
    // The content follows the pointer: y was 200 and the pointer moved by -100, so y is 100.
    Events().PointerMove(0, center + Vector2(0.0f, -100.0f));
    EXPECT_NEAR(contentRect.anchoredPosition().y, 100.0f, 1e-3f);
    // Offsets count from the press: 200 - 500 would be -300, past the top, so the content stops at
    // y 0.
    Events().PointerMove(0, center + Vector2(0.0f, -500.0f));
    Events().PointerUp(0, center + Vector2(0.0f, -500.0f));
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace UiTest
