/*
 * Tests the click throttle shared by the buttons, the start and forced close of a panel, and two
 * popups that connect buttons to callbacks. Clicks are built by hand and passed straight to the
 * button, while a manual clock moves only when a test advances it, so the gaps between clicks are
 * exact. Because the throttle is static, tests that click twice in a row must either advance the
 * clock or expect the second click to be dropped.
 */
#include <Engine/InputFeed.hpp>
#include <Engine/UI/Text.hpp>

#include <string>
#include <vector>

#include "PanelTestFixture.hpp"
#include "Pemble/Shared/UI/GameSelectPopup.hpp"
#include "Pemble/Shared/UI/Panel/TwoButtonPopup.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"

namespace PanelTest {

namespace {

using Pemble::Shared::GameSelectPopup;
using Pemble::Shared::PembleGame;
using Pemble::Shared::TwoButtonPopup;
using Pemble::Shared::ValdryButton;

void Click(ValdryButton& button, const int pointerId = -1,
           const Engine::UI::InputButton which = Engine::UI::InputButton::Left) {
    Engine::UI::PointerEventData data;
    data.pointerId = pointerId;
    data.button = which;
    button.OnPointerClick(data);
}

class PanelKindsTest : public PanelFixture {
protected:
    // The clock is installed after the base set-up and before any button is made, so every time a
    // button reads comes from it.
    void SetUp() override {
        PanelFixture::SetUp();
        clock = std::make_shared<Runtime::ManualClock>();
        Runtime::SetClock(clock);
    }

    // The listener keeps a reference to clicks, so the counter must outlive any click on the
    // button.
    ValdryButton& MakeButton(const std::string& name, int& clicks) {
        auto& button = Engine::GameObject::Create(name).AddComponent<ValdryButton>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    void AdvanceMs(const int ms) { clock->Advance(Runtime::TimeSpan::FromMilliseconds(ms)); }

    std::shared_ptr<Runtime::ManualClock> clock;
};

// Two different buttons are clicked, so a refused second click can only come from shared state.
// The gap must exceed the threshold: 300 ms is still refused and 301 ms passes.
TEST_F(PanelKindsTest, ButtonThrottleIsSharedByEveryButton) {
    struct Case {
        int gapMs;
        int secondClicks;
    };
    for (const Case& c : {Case{200, 0}, Case{300, 0}, Case{301, 1}}) {
        // The clock is not reset between cases, so without this the first click of the 300 ms case
        // would come only 200 ms after the accepted click of the case before and be dropped.
        ValdryButton::ResetForTests();
        int firstClicks = 0;
        int secondClicks = 0;
        ValdryButton& first = MakeButton("First", firstClicks);
        ValdryButton& second = MakeButton("Second", secondClicks);
        EXPECT_EQ(first.doubleClickThreshold, ValdryButton::DoubleClickThresholdMs);

        Click(first);
        AdvanceMs(c.gapMs);
        Click(second);
        EXPECT_EQ(firstClicks, 1) << c.gapMs;
        EXPECT_EQ(secondClicks, c.secondClicks) << c.gapMs;
    }
}

// A right click and a click during a two-finger touch are refused without recording a time. The
// clock stands still throughout, so the last click would itself be throttled if either refusal had
// counted.
TEST_F(PanelKindsTest, RefusedClicksLeaveTheThrottleAlone) {
    int clicks = 0;
    ValdryButton& button = MakeButton("Button", clicks);

    Click(button, -2, Engine::UI::InputButton::Right);
    EXPECT_EQ(ValdryButton::lastClickTime(), std::nullopt);

    Engine::InputFeed::PointerDown(0, 10.0f, 10.0f);
    Engine::InputFeed::PointerDown(1, 50.0f, 50.0f);
    Engine::Input::BeginFrame(1, 0.0);
    ASSERT_EQ(Engine::Input::touchCount(), 2);
    Click(button, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ValdryButton::lastClickTime(), std::nullopt);

    // Lifting the second finger leaves one touch, with which a click by pointer 0 is accepted.
    Engine::InputFeed::PointerUp(1, 50.0f, 50.0f);
    Engine::Input::BeginFrame(2, 0.0);
    Engine::Input::BeginFrame(3, 0.0);
    Click(button, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PanelKindsTest, SettingTheWallClockBackDoesNotLockTheButtons) {
    int clicks = 0;
    ValdryButton& button = MakeButton("Button", clicks);
    Click(button);
    // Measured by wall time the next gap would be hugely negative and never exceed the threshold.
    // The second click passes after 301 ms, so the throttle must measure elapsed time in a way
    // this jump does not affect.
    clock->SetUtcNow(Runtime::DateTime(1999, 1, 1, 0, 0, 0, Runtime::DateTimeKind::Utc));
    AdvanceMs(301);
    Click(button);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PanelKindsTest, UntilStartedOnAStartedPanelIsAlreadyComplete) {
    auto& panel = Engine::GameObject::Create("Panel").AddComponent<RecordingPanel>();
    Pump();
    EXPECT_TRUE(panel.UntilStarted().IsCompletedSuccessfully());
}

// The on-close action is used up by the first call, so the second finds nothing to run. The empty
// journal shows that the panel's own hide step was bypassed, though its object is inactive.
TEST_F(PanelKindsTest, ForceCloseRunsOnCloseActionsOnceAndSkipsInternalHide) {
    auto& panel = Engine::GameObject::Create("Panel").AddComponent<RecordingPanel>();
    panel.label = "P";
    int closes = 0;
    panel.OnHide += [&closes] { ++closes; };
    panel.ForceClose();
    panel.ForceClose();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PanelKindsTest, TwoButtonPopupWiresOnSetupAndAPauseUnwiresIt) {
    Engine::GameObject& root = Engine::GameObject::Create("Popup");
    auto& popup = root.AddComponent<TwoButtonPopup>();
    int clicks = 0;
    int ones = 0;
    // Setup has to cope with the null button and with the empty second action passed below.
    popup.button1 = &MakeButton("One", clicks);  // button2 is missing

    popup.Setup(TwoButtonPopup::Args([&ones] { ++ones; }, {}));
    Click(*popup.button1);
    EXPECT_EQ(ones, 1);

    Await(popup.PauseAsync(false));
    Await(popup.Resume(false));
    // Resume does not connect the button again; a further Setup is needed for that. The count of 0
    // also means that the listener added by MakeButton is gone.
    EXPECT_EQ(popup.button1->onClick.GetListenerCount(), 0);
    // The arguments travel as an untyped value, so a wrong type shows up only when Setup casts it.
    EXPECT_THROW(popup.Setup(42), Runtime::InvalidCastException);
}

class GameSelectPopupTest : public PanelKindsTest {
protected:
    void SetUp() override {
        PanelKindsTest::SetUp();
        // Each instance gets a button on its root and a text on a child, which is why the label is
        // later looked up among the children.
        Engine::Templates::Register("GameButton", [](Engine::GameObject& root) {
            root.AddComponent<ValdryButton>();
            Engine::GameObject::Create("Label", &root.transform()).AddComponent<Engine::UI::Text>();
        });
        Engine::GameObject& root = Engine::UI::CreateUiObject("GameSelect");
        popup = &root.AddComponent<GameSelectPopup>();
        Engine::GameObject& parent = Engine::UI::CreateUiObject("Buttons", Engine::UI::GetRectTransform(root));
        popup->buttonParent = Engine::UI::GetRectTransform(parent);
        Engine::GameObject& prefab = Engine::Instantiate("GameButton", &root.transform());
        // The prefab is inactive, so the popup has to activate each button it makes from it. It
        // hangs under the root and not under buttonParent, which keeps it out of the list Buttons
        // returns.
        prefab.SetActive(false);
        popup->buttonPrefab = prefab.GetComponent<ValdryButton>();
    }

    // Returns the buttons in child order, which the tests below index into.
    std::vector<ValdryButton*> Buttons() const {
        std::vector<ValdryButton*> buttons;
        Engine::Transform& parent = *popup->buttonParent;
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            buttons.push_back(parent.GetChild(i).gameObject().GetComponent<ValdryButton>());
        }
        return buttons;
    }

    GameSelectPopup* popup = nullptr;
};

// A second Setup adds to the buttons already there: two games set up twice give Tiles, Merge,
// Tiles, Merge, so indices 1 and 3 are both Merge.
TEST_F(GameSelectPopupTest, EachSetUpAddsOneLabelledButtonPerGame) {
    std::vector<std::string> chosen;
    GameSelectPopup::Args args{{PembleGame{"Tiles", "TilesRoot", true}, PembleGame{"Merge", "MergeRoot", true}},
                               [&chosen](const PembleGame& game) { chosen.push_back(game.name); }};
    popup->Setup(args);
    popup->Setup(args);

    const std::vector<ValdryButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_EQ(buttons[1]->GetComponentInChildren<Engine::UI::Text>()->text(), "Merge");
    EXPECT_TRUE(buttons[3]->gameObject().activeSelf());
    Click(*buttons[1]);
    // The throttle covers both buttons, so without this gap the second click would be dropped.
    AdvanceMs(301);
    Click(*buttons[3]);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Merge", "Merge"}));
}

TEST_F(GameSelectPopupTest, EmptyListMakesNoButtonAndNoCallbackMeansNothingHappens) {
    popup->Setup(GameSelectPopup::Args{});
    EXPECT_TRUE(Buttons().empty());
    popup->Setup(GameSelectPopup::Args{{PembleGame{"Tiles", "TilesRoot", true}}, {}});
    ASSERT_EQ(Buttons().size(), 1u);
    // The callback is empty here, and calling it unchecked would throw.
    Click(*Buttons()[0]);
    EXPECT_THROW(popup->Setup(std::string("games")), Runtime::InvalidCastException);
}

}  // namespace

}  // namespace PanelTest
