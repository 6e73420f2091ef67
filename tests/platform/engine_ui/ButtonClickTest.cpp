/*
 * Clicks a single on-screen button through the fixture's event system and checks what reaches it.
 * The set-up places the button on a canvas and counts onClick through a listener, while an
 * override records each delivered click before passing it to the base class. The two tallies can
 * therefore differ: a click may be delivered without counting. Tests set the event clock
 * themselves where the time between presses matters.
 */
#include <vector>

#include <Engine/UI/Button.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

// Records the pointer of every click it accepts, like a game button that filters.
class RecordingButton : public Button {
public:
    std::vector<int> pointerIds;
    std::vector<InputButton> buttons;
    void OnPointerClick(PointerEventData& eventData) override {
        pointerIds.push_back(eventData.pointerId);
        buttons.push_back(eventData.button);
        // Raises onClick when the base class accepts the click; the recording above happens either
        // way, so a refused click still leaves its entry.
        Button::OnPointerClick(eventData);
    }
};

class ButtonClickTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas& canvas = MakeCanvas();
        // Centre of the screen: (640, 360); 200 x 80 canvas units.
        GameObject& object = MakeBox(canvas.rectTransform(), "Button", Vector2(0.0f), Vector2(200.0f, 80.0f));
        object.AddComponent<Image>();
        button = &object.AddComponent<RecordingButton>();
        // An ordinary listener, not a persistent one, so RemoveAllListeners drops it.
        button->onClick.AddListener([this] { ++clicks; });
    }

    RecordingButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonClickTest, ClickByScreenPositionThenSecondPointerIsReportedWithItsId) {
    Events().SetTime(1.0);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    EXPECT_EQ(clicks, 1);

    Events().SetTime(1.2);
    // 60 right of and 20 above the centre, within the half size of 100 x 40.
    Events().Click(Vector2(700.0f, 380.0f), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button->pointerIds, (std::vector<int>{0, 1}));
}

// The button spans x 540..740 and y 320..400; a tap on its top-right border still hits.
TEST_F(ButtonClickTest, ClickOnTheFarBorderHits) {
    Events().Click(Vector2(740.0f, 400.0f), 0);
    EXPECT_EQ(clicks, 1);
    Events().SetTime(5.0);
    // Half a unit past the border at x 740 misses, so the count stays at 1.
    Events().Click(Vector2(740.5f, 400.0f), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClickTest, ClickOutsideOrReleasedElsewhereDoesNothing) {
    Events().Click(Vector2(100.0f, 100.0f), 0);
    Events().PointerDown(0, Vector2(640.0f, 360.0f));
    // The press hit the button but the release is far outside it, and a click needs both.
    Events().PointerUp(0, Vector2(1000.0f, 600.0f));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, RightButtonIsDeliveredButDoesNotClick) {
    Events().Click(Vector2(640.0f, 360.0f), -2, InputButton::Right);
    ASSERT_EQ(button->buttons.size(), 1u);
    EXPECT_EQ(button->buttons[0], InputButton::Right);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, NotInteractableOrInactiveDoesNotClick) {
    button->SetInteractable(false);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // Interactable again by now, so only the inactive object can stop the second click.
    button->gameObject().SetActive(false);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, RemoveAllListenersKeepsPersistentOnes) {
    int persistent = 0;
    button->onClick.AddPersistentListener([&persistent] { ++persistent; });
    const ListenerId id = button->onClick.AddListener([] {});
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    // The id is spent after the first removal, so a repeat reports false.
    EXPECT_FALSE(button->onClick.RemoveListener(id));
    button->onClick.RemoveAllListeners();
    Events().Click(Vector2(640.0f, 360.0f), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(persistent, 1);
}

TEST_F(ButtonClickTest, QuickSecondPressOnSameObjectCountsAsDoubleClick) {
    std::vector<int> counts;
    struct Counter : public Behaviour, public IPointerClickHandler {
        std::vector<int>* counts = nullptr;
        void OnPointerClick(PointerEventData& data) override { counts->push_back(data.clickCount); }
    };
    GameObject& object = button->gameObject();
    button->SetEnabled(false);
    // The handler writes through this pointer unchecked, so it must be set before the first click.
    object.AddComponent<Counter>().counts = &counts;
    Events().SetTime(1.0);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    Events().SetTime(1.1);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    Events().SetTime(2.0);
    Events().Click(Vector2(640.0f, 360.0f), 0);
    // A gap of 0.1 s raises the count to 2; the next gap of 0.9 s starts again at 1.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
}

}  // namespace
}  // namespace UiTest
