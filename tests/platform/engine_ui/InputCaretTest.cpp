// The input field's caret, editing at the caret, blinking and horizontal scrolling,
// seen through the primitives it paints. Text is measured by the UI's estimate: half
// an em per code point, so at font size 20 every character is 10 units wide.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <Engine/Time.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiPaint.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

// Keeps the caret bar (the one quad in the label's colour), the label's text runs and
// the clip rectangles pushed.
class CaretPainter final : public Painter {
public:
    explicit CaretPainter(const Color& caretColor) : caretColor_(caretColor) {}

    std::optional<Quad> caret;
    std::vector<Vector2> textStarts;
    std::vector<Rect> clips;

    void FillQuad(const Quad& quad, const Color& color) override {
        if (color == caretColor_) {
            caret = quad;
        }
    }
    void FillPolygon(const std::vector<Vector2>&, const Color&) override {}
    void DrawTexturedPolygon(TextureHandle, const std::vector<Vector2>&, const std::vector<Vector2>&,
                             const Color&) override {}
    void DrawText(const Vector2& topLeft, float, const Color&, std::string_view, bool) override {
        textStarts.push_back(topLeft);
    }
    void PushClipRect(const Rect& screenRect) override { clips.push_back(screenRect); }
    void PopClipRect() override {}

private:
    Color caretColor_;
};

// A field 200 x 40 units centred on the screen: its label spans x 540 to 740.
constexpr float kLeft = 540.0f;
constexpr float kRight = 740.0f;
constexpr float kAdvance = 10.0f;

class InputCaretTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas& canvas = MakeCanvas();
        GameObject& object = MakeBox(canvas.rectTransform(), "field", Vector2(0.0f), Vector2(200.0f, 40.0f));
        object.AddComponent<Image>();
        field = &object.AddComponent<InputField>();
        GameObject& textObject = CreateUiObject("text", GetRectTransform(object));
        Stretch(*GetRectTransform(textObject));
        label = &textObject.AddComponent<Text>();
        label->SetFontSize(20.0f);
        label->SetRaycastTarget(false);
        field->SetTextComponent(label);
    }

    CaretPainter Paint() const {
        CaretPainter painter(label->color());
        UiPaint::PaintAll(painter);
        return painter;
    }

    // Left edge of the caret bar on screen, or nullopt when none is drawn.
    std::optional<float> CaretX() const {
        const CaretPainter painter = Paint();
        if (!painter.caret) {
            return std::nullopt;
        }
        return painter.caret->corners[0].x;
    }

    void Focus() { Events().Click(Vector2(640.0f, 360.0f), 0); }

    InputField* field = nullptr;
    Text* label = nullptr;
};

// Typed text or an editing key.
using Step = std::variant<std::string, KeyCode>;

struct EditCase {
    const char* name;
    InputField::ContentType contentType;
    std::vector<Step> steps;
    std::string text;
    int caretByte;
    // Characters shown left of the caret.
    int caretColumn;
};

TEST_F(InputCaretTest, EditsHappenAtTheCaretAndTheBarSitsThere) {
    using K = KeyCode;
    using C = InputField::ContentType;
    const EditCase cases[] = {
        {"typing appends", C::Standard, {"abc"}, "abc", 3, 3},
        {"left then type inserts", C::Standard, {"abc", K::LeftArrow, K::LeftArrow, "X"}, "aXbc", 2, 2},
        {"home then type prepends", C::Standard, {"abc", K::Home, "X"}, "Xabc", 1, 1},
        {"end after home", C::Standard, {"abc", K::Home, K::End, "d"}, "abcd", 4, 4},
        {"backspace removes before", C::Standard, {"abcd", K::LeftArrow, K::Backspace}, "abd", 2, 2},
        {"delete removes after", C::Standard, {"abcd", K::Home, K::RightArrow, K::Delete}, "acd", 1, 1},
        {"keys stop at the ends", C::Standard, {"ab", K::RightArrow, K::Delete, K::Home, K::LeftArrow, K::Backspace},
         "ab", 0, 0},
        {"moves step whole code points", C::Standard, {"aéb", K::LeftArrow, K::LeftArrow, K::Delete}, "ab", 1, 1},
        {"backspace removes a whole code point", C::Standard, {"aé", K::Backspace, "z"}, "az", 2, 2},
        {"password caret counts masked characters", C::Password, {"éé", K::LeftArrow}, "éé", 2, 1},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        field->SetTextWithoutNotify("");
        field->SetContentType(c.contentType);
        Focus();
        ASSERT_TRUE(field->isFocused());
        for (const Step& step : c.steps) {
            if (const auto* const typed = std::get_if<std::string>(&step)) {
                Events().SubmitText(*typed);
            } else {
                Events().SubmitKey(std::get<KeyCode>(step));
            }
        }
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caretByte);
        const std::optional<float> x = CaretX();
        ASSERT_TRUE(x.has_value());
        EXPECT_FLOAT_EQ(*x, kLeft + kAdvance * static_cast<float>(c.caretColumn));
        field->DeactivateInputField();
    }
}

TEST_F(InputCaretTest, CaretIsABarInTheTextColourOverTheGlyphs) {
    label->SetColor(Color(0.1f, 0.6f, 0.3f, 1.0f));
    Focus();
    Events().SubmitText("ab");
    const CaretPainter painter = Paint();
    ASSERT_TRUE(painter.caret.has_value());
    const Quad& bar = *painter.caret;
    EXPECT_FLOAT_EQ(bar.corners[2].x - bar.corners[1].x, label->caretWidth());
    // The bar spans the em box: font size 20, centred in a 24-unit line at the top.
    EXPECT_FLOAT_EQ(bar.corners[1].y - bar.corners[0].y, 20.0f);
    ASSERT_FALSE(painter.textStarts.empty());
    EXPECT_FLOAT_EQ(bar.corners[1].y, painter.textStarts.front().y);
}

TEST_F(InputCaretTest, CaretBlinksOnTheUnscaledClockAndRestartsOnEdits) {
    Time::SetTimeScale(0.0f);
    Focus();
    Events().SubmitText("abc");
    const double start = Time::unscaledTimeAsDouble();
    // Frames of 0.1 s: on for the first 0.53 s, off for the next 0.53 s, on again.
    const bool expected[] = {true, true, true, true, true, false, false, false, false, false, true, true};
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
        StepFrames(1, 0.1f);
        const double elapsed = Time::unscaledTimeAsDouble() - start;
        SCOPED_TRACE(elapsed);
        ASSERT_NEAR(elapsed, 0.1 * static_cast<double>(frame + 1), 1e-4);
        EXPECT_EQ(CaretX().has_value(), expected[frame]);
    }
    // Typing during the off phase shows the caret at once.
    while (CaretX().has_value()) {
        StepFrames(1, 0.1f);
    }
    Events().SubmitText("d");
    EXPECT_EQ(CaretX(), kLeft + 4 * kAdvance);
    Time::SetTimeScale(1.0f);
}

TEST_F(InputCaretTest, LongTextScrollsToKeepTheCaretInsideAndClipsTheRest) {
    Focus();
    // 30 characters: 300 units in a 200-unit field.
    Events().SubmitText("abcdefghijabcdefghijabcdefghij");
    CaretPainter atEnd = Paint();
    ASSERT_TRUE(atEnd.caret.has_value());
    // Scrolled so the bar's right edge meets the field's; the start is left of the field.
    EXPECT_FLOAT_EQ(atEnd.caret->corners[2].x, kRight);
    ASSERT_EQ(atEnd.textStarts.size(), 1u);
    EXPECT_LT(atEnd.textStarts.front().x, kLeft);
    EXPECT_FLOAT_EQ(atEnd.textStarts.front().x, kRight - label->caretWidth() - 30 * kAdvance);
    // The label clips to the field.
    ASSERT_FALSE(atEnd.clips.empty());
    EXPECT_FLOAT_EQ(atEnd.clips.back().xMin(), kLeft);
    EXPECT_FLOAT_EQ(atEnd.clips.back().xMax(), kRight);

    // Home brings the start back; moving right stays unscrolled while the caret fits.
    Events().SubmitKey(KeyCode::Home);
    EXPECT_EQ(CaretX(), kLeft);
    EXPECT_FLOAT_EQ(Paint().textStarts.front().x, kLeft);
    for (int i = 0; i < 19; ++i) {
        Events().SubmitKey(KeyCode::RightArrow);
    }
    EXPECT_EQ(CaretX(), kLeft + 19 * kAdvance);
    EXPECT_FLOAT_EQ(Paint().textStarts.front().x, kLeft);
    // One more and the bar would cross the right edge: the text moves just enough.
    Events().SubmitKey(KeyCode::RightArrow);
    const CaretPainter stepped = Paint();
    ASSERT_TRUE(stepped.caret.has_value());
    EXPECT_FLOAT_EQ(stepped.caret->corners[2].x, kRight);
    EXPECT_FLOAT_EQ(stepped.textStarts.front().x, kLeft - 1.0f);

    // Going back left scrolls the other way once the caret reaches the left edge.
    for (int i = 0; i < 20; ++i) {
        Events().SubmitKey(KeyCode::LeftArrow);
    }
    EXPECT_EQ(CaretX(), kLeft);
    EXPECT_FLOAT_EQ(Paint().textStarts.front().x, kLeft);
}

TEST_F(InputCaretTest, LosingFocusHidesTheCaretAndShowsTheStart) {
    Focus();
    Events().SubmitText("abcdefghijabcdefghijabcdefghij");
    ASSERT_TRUE(CaretX().has_value());
    Events().Click(Vector2(10.0f, 10.0f), 0);
    ASSERT_FALSE(field->isFocused());
    const CaretPainter painter = Paint();
    EXPECT_FALSE(painter.caret.has_value());
    ASSERT_EQ(painter.textStarts.size(), 1u);
    EXPECT_FLOAT_EQ(painter.textStarts.front().x, kLeft);
    // And so does ending the edit with Return, or before any text is typed.
    Focus();
    EXPECT_EQ(CaretX(), kRight - label->caretWidth());
    Events().SubmitKey(KeyCode::Return);
    EXPECT_FALSE(CaretX().has_value());
}

TEST_F(InputCaretTest, CaretFollowsAlignmentAndLineBreaks) {
    // Centred text that fits is not scrolled: "abcd" spans 620 to 660.
    label->SetAlignment(TextAnchor::MiddleCenter);
    Focus();
    Events().SubmitText("abcd");
    EXPECT_EQ(CaretX(), 660.0f);
    Events().SubmitKey(KeyCode::Home);
    EXPECT_EQ(CaretX(), 620.0f);
    field->DeactivateInputField();

    // A newline field puts the caret on the line it is in.
    label->SetAlignment(TextAnchor::UpperLeft);
    field->SetTextWithoutNotify("");
    field->SetLineType(InputField::LineType::MultiLineNewline);
    Focus();
    Events().SubmitText("ab");
    const float firstTop = Paint().caret.value().corners[1].y;
    Events().SubmitKey(KeyCode::Return);
    Events().SubmitText("c");
    const CaretPainter painter = Paint();
    ASSERT_TRUE(painter.caret.has_value());
    EXPECT_FLOAT_EQ(painter.caret->corners[0].x, kLeft + kAdvance);
    EXPECT_FLOAT_EQ(painter.caret->corners[1].y, firstTop - 24.0f);
    // Home goes to the start of the text (the field has no line-wise keys).
    Events().SubmitKey(KeyCode::Home);
    EXPECT_FLOAT_EQ(Paint().caret.value().corners[1].y, firstTop);
    field->DeactivateInputField();

    // Wrapped lines: 21 characters break after the space; the caret just past the
    // space starts the second line.
    field->SetTextWithoutNotify("aaaaaaaaaa bbbbbbbbbb");
    Focus();
    EXPECT_EQ(CaretX(), kLeft + 10 * kAdvance);
    EXPECT_FLOAT_EQ(Paint().caret.value().corners[1].y, firstTop - 24.0f);
    field->SetCaretPosition(11);
    EXPECT_EQ(CaretX(), kLeft);
    EXPECT_FLOAT_EQ(Paint().caret.value().corners[1].y, firstTop - 24.0f);
    field->SetCaretPosition(10);
    EXPECT_EQ(CaretX(), kLeft + 10 * kAdvance);
    EXPECT_FLOAT_EQ(Paint().caret.value().corners[1].y, firstTop);
}

TEST_F(InputCaretTest, TypedTagsShowAsTyped) {
    Focus();
    Events().SubmitText("<b>x");
    const CaretPainter painter = Paint();
    ASSERT_EQ(painter.textStarts.size(), 1u);
    EXPECT_EQ(CaretX(), kLeft + 4 * kAdvance);
}

}  // namespace

}  // namespace UiTest
