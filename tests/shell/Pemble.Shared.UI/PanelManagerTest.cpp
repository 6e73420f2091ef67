/*
 * Tests how a panel manager shows and hides panels under the stacked, single and multiple
 * visibility strategies. A show makes or reuses the panel, sets it up, lets the strategy close or
 * pause others and then opens it; the recording panels write these steps to a journal that the
 * tests compare in order. Two tasks must be kept apart: the one ShowAsync returns ends when the
 * panel is shown, while the openTask in its result stays pending until the panel's life ends with
 * a close. A test has to choose a strategy before its first show, since that is what creates the
 * manager.
 */
#include <Engine/Transform.hpp>

#include <memory>
#include <string>
#include <vector>

#include "PanelTestFixture.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/UI/AppPopupId.hpp"
#include "Pemble/Shared/UI/Panel/MultiplePanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/SinglePanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/UIManager.hpp"

namespace PanelTest {

namespace {

using Pemble::Shared::PanelBase;
using Pemble::Shared::UIManager;
using Pemble::Shared::RUVO::Events::GuiShowEvent;
using Strategy = Pemble::Shared::IPanelVisibilityStrategy<TestPanelId, PanelBase>;
using Manager = UIManager<TestPanelId>;
using Result = Manager::Result;

// Records every GuiShowEvent published on the bus.
struct ShowRecorder {
    std::vector<GuiShowEvent> shown;
    void OnShow(const GuiShowEvent& event) { shown.push_back(event); }
};

class PanelManagerTest : public PanelFixture {
protected:
    // The delegate is bound to the address of recorder, so events may only be published while the
    // fixture is alive. The ids are mapped to template names before a manager is built from the
    // collection.
    void SetUp() override {
        PanelFixture::SetUp();
        events = std::make_shared<Pemble::Shared::EventService>();
        events->Subscribe<GuiShowEvent>(Pemble::Shared::EventDelegate<GuiShowEvent>::Bind<&ShowRecorder::OnShow>(&recorder));
        collection.Add(TestPanelId::A, "PanelA");
        collection.Add(TestPanelId::B, "PanelB");
        collection.Add(TestPanelId::C, "PanelC");
    }

    // Replaces any earlier manager; until it is called, manager is null and Show, Hide and Spawned
    // must not be used.
    void UseStrategy(std::shared_ptr<Strategy> strategy) {
        manager = std::make_unique<Manager>(Engine::Ref<Engine::UI::Canvas>(canvas), collection, std::move(strategy), events);
    }
    void UseStacked() { UseStrategy(std::make_shared<Pemble::Shared::StackedPanelVisibilityStrategy<TestPanelId, PanelBase>>()); }

    // Waits for the show alone and not for openTask, which would not complete while the panel
    // stays up. Shows are animated, so "still" in a journal is the strategy's choice.
    Result Show(TestPanelId id, bool showAsChild = false, std::any args = {}, Manager::Action onClose = {}) {
        return Await(manager->ShowAsync(id, showAsChild, true, std::move(args), std::move(onClose)));
    }
    void Hide(TestPanelId id) { Await(manager->HideAsync(id, true)); }

    // The cast is unchecked, so the templates behind the ids must carry a RecordingPanel.
    RecordingPanel* Spawned(TestPanelId id) const {
        return static_cast<RecordingPanel*>(manager->Panels().GetSpawnedPanel(id).Get());
    }

    Manager::Collection collection;
    std::shared_ptr<Pemble::Shared::EventService> events;
    ShowRecorder recorder;
    std::unique_ptr<Manager> manager;
};

// The journal is empty right after the call because Setup has to wait until the new panel has
// started, which takes pumping. The argument 7 must then arrive exactly once.
TEST_F(PanelManagerTest, FirstShowMakesPanelUnderCanvasAndSetsItUpOnlyAfterItStarted) {
    UseStacked();
    const Runtime::Task<Result> show = manager->ShowAsync(TestPanelId::A, false, true, 7);
    EXPECT_FALSE(show.IsCompleted());
    EXPECT_TRUE(Journal().empty());

    const Result result = Await(show);
    RecordingPanel* const panel = Spawned(TestPanelId::A);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(result.panel.Get(), panel);
    EXPECT_EQ(panel->transform().parent(), &canvas->transform());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:SetupBase(anim)", "A:Setup", "A:OPEN(anim)"}));
    EXPECT_EQ(panel->setupArgs, std::vector<int>{7});
    // The panel is open, so its life is still pending although the show has finished.
    EXPECT_FALSE(result.openTask.IsCompleted());
    EXPECT_TRUE(Logged("I Started to show TestPanelId.A"));
    EXPECT_TRUE(Logged("I Showing TestPanelId.A"));

    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].guiScreen, "A");
    EXPECT_EQ(recorder.shown[0].sourceScreen, "");
    EXPECT_EQ(recorder.shown[0].details, std::nullopt);
    EXPECT_EQ(recorder.shown[0].funnelId, std::nullopt);
}

// One child under the canvas after two shows means the same object was used again, and it was set
// up with 1 and then 2. The first action is used up by the first hide; if it stayed registered,
// closes would read first, first, second.
TEST_F(PanelManagerTest, ReshownPanelIsReusedAndOnlyTheNewOnCloseRunsAtTheNextHide) {
    UseStacked();
    std::vector<std::string> closes;
    const Result first = Show(TestPanelId::A, false, 1, [&closes] { closes.push_back("first"); });
    Hide(TestPanelId::A);
    EXPECT_TRUE(first.openTask.IsCompletedSuccessfully());
    EXPECT_TRUE(first.openTask.Result());

    const Result second = Show(TestPanelId::A, false, 2, [&closes] { closes.push_back("second"); });
    EXPECT_EQ(second.panel, first.panel);
    EXPECT_EQ(canvas->transform().childCount(), 1u);
    EXPECT_EQ(Spawned(TestPanelId::A)->setupArgs, (std::vector<int>{1, 2}));
    Hide(TestPanelId::A);
    EXPECT_EQ(closes, (std::vector<std::string>{"first", "second"}));
}

// The second show neither sets the panel up again nor passes on its argument 9. It returns the
// same panel and the same openTask, yet a second event and a second log line still appear.
TEST_F(PanelManagerTest, ShowOfShownIdAnswersFromStrategyAndStillPublishes) {
    UseStacked();
    const Result first = Show(TestPanelId::A);
    Journal().clear();
    const Result again = Show(TestPanelId::A, false, 9);

    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(again.panel, first.panel);
    EXPECT_TRUE(again.openTask == first.openTask);
    EXPECT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(std::count(logs.begin(), logs.end(), "I Showing TestPanelId.A"), 2);
}

TEST_F(PanelManagerTest, ShowDuringAnOpenWaitsForItAndDropsItsOwnArgsAndActions) {
    UseStacked();
    // This first round exists only so that there is a panel object on which the next show can be
    // held.
    const Result warm = Show(TestPanelId::A, false, 1);
    Hide(TestPanelId::A);
    RecordingPanel* const panel = Spawned(TestPanelId::A);
    // Must be in place before ShowAsync, as it keeps the panel's opening from finishing until the
    // test sets a result.
    panel->heldShow.emplace();

    bool lateCloseRan = false;
    const Runtime::Task<Result> opening = manager->ShowAsync(TestPanelId::A, false, true, 2);
    const Runtime::Task<Result> waiting =
        manager->ShowAsync(TestPanelId::A, false, true, 3, [&lateCloseRan] { lateCloseRan = true; });
    // Neither show may finish while the opening is held, however often the loop is pumped here.
    Pump(3);
    EXPECT_FALSE(opening.IsCompleted());
    EXPECT_FALSE(waiting.IsCompleted());

    panel->heldShow->SetResult();
    panel->heldShow.reset();
    const Result opened = Await(opening);
    const Result answered = Await(waiting);
    // The values 1 and 2 come from the warm-up and the held show. The 3 is missing because the
    // waiting call takes over the result of the open in progress and drops its own argument and
    // on-close action.
    EXPECT_EQ(panel->setupArgs, (std::vector<int>{1, 2}));
    EXPECT_EQ(answered.panel, opened.panel);
    EXPECT_TRUE(answered.openTask == opened.openTask);

    Hide(TestPanelId::A);
    EXPECT_FALSE(lateCloseRan);
}

// The waiting call must fail along with the open it waits for, or it would stay pending for good.
// The later show succeeds and sets up only with 6, so the failed attempt has left nothing behind
// that blocks the id.
TEST_F(PanelManagerTest, FailedOpenFailsItsWaitersAndLeavesNoEntryBehind) {
    UseStacked();
    const Runtime::Task<Result> failing = manager->ShowAsync(TestPanelId::A, false, true, FailingArgs{});
    const Runtime::Task<Result> waiting = manager->ShowAsync(TestPanelId::A, false, true, 5);
    PumpUntilDone(failing);
    PumpUntilDone(waiting);

    ASSERT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), Runtime::InvalidOperationException);
    ASSERT_TRUE(waiting.IsFaulted());
    EXPECT_TRUE(Logged("E Error opening TestPanelId.A"));
    EXPECT_TRUE(recorder.shown.empty());

    const Result later = Show(TestPanelId::A, false, 6);
    EXPECT_TRUE(later.panel);
    EXPECT_EQ(Spawned(TestPanelId::A)->setupArgs, std::vector<int>{6});
    EXPECT_EQ(recorder.shown.size(), 1u);
}

// A hide the strategy refuses (the id not shown, or shown under a child) closes nothing
// and completes no life, and still logs both lines with the id.
TEST_F(PanelManagerTest, HideTheStrategyRefusesLogsBothLinesAndClosesNothing) {
    // C was not shown at all, and A lies under its child B, so the strategy refuses both and B
    // stays active.
    UseStacked();
    const Result a = Show(TestPanelId::A);
    const Result b = Show(TestPanelId::B, true);
    Journal().clear();
    for (const TestPanelId refused : {TestPanelId::C, TestPanelId::A}) {
        Hide(refused);
        EXPECT_TRUE(Journal().empty());
        EXPECT_FALSE(a.openTask.IsCompleted());
        EXPECT_FALSE(b.openTask.IsCompleted());
        const std::string idText = Pemble::Shared::PanelIdText(refused);
        EXPECT_TRUE(Logged("I Started to close " + idText)) << idText;
        EXPECT_TRUE(Logged("I Screen closed " + idText)) << idText;
    }
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::B);

    // The top one is closed, with the same lines.
    Hide(TestPanelId::B);
    EXPECT_TRUE(b.openTask.IsCompletedSuccessfully());
    EXPECT_TRUE(Logged("I Started to close TestPanelId.B"));
    EXPECT_TRUE(Logged("I Screen closed TestPanelId.B"));
}

// --- Stacked strategy ---

TEST_F(PanelManagerTest, StackedShowNotAsChildClosesTheWholeStackOnlyTheTopAnimated) {
    // C is set up before anything closes and opens only after the old stack is gone. B, on top,
    // closes animated, while A beneath it closes without animation. Both lives complete, which
    // leaves C as the only active screen.
    UseStacked();
    const Result a = Show(TestPanelId::A);
    const Result b = Show(TestPanelId::B, true);
    Journal().clear();
    const Result c = Show(TestPanelId::C, false);

    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:SetupBase(anim)", "C:Setup", "B:CLOSE(anim)", "A:CLOSE(still)",
                                                   "C:OPEN(anim)"}));
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
    EXPECT_TRUE(b.openTask.IsCompletedSuccessfully());
    EXPECT_EQ(manager->Panels().GetAllActiveScreens().size(), 1u);
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::C);
}

// The child's hide resumes the parent with SetupBase but without Setup, so the parent is not given
// its arguments again. Its life runs on through the pause and ends only with its own hide.
TEST_F(PanelManagerTest, StackedChildPausesParentAndItsHideResumesIt) {
    UseStacked();
    int parentCloses = 0;
    const Result a = Show(TestPanelId::A, false, {}, [&parentCloses] { ++parentCloses; });
    Journal().clear();
    const Result c = Show(TestPanelId::C, true);
    EXPECT_EQ(parentCloses, 1);  // the pause fires the parent's on-close actions
    // Entries 0 and 1 are the set-up of C, so the pause of the parent comes third.
    EXPECT_EQ(Journal()[2], "A:PAUSE(anim)");

    Journal().clear();
    Hide(TestPanelId::C);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"C:CLOSE(anim)", "A:SetupBase(anim)", "A:RESUME(anim)"}));
    EXPECT_TRUE(c.openTask.IsCompletedSuccessfully());
    EXPECT_FALSE(a.openTask.IsCompleted());
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::A);

    Hide(TestPanelId::A);
    // Still 1, because the pause already used up the action and the resume did not register it
    // again.
    EXPECT_EQ(parentCloses, 1);
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
}

// The refused hide is not remembered: once C is gone, A is on top again and needs a second call to
// close.
TEST_F(PanelManagerTest, StackedHideOfPausedParentDoesNothingUntilItIsOnTopAgain) {
    UseStacked();
    const Result a = Show(TestPanelId::A);
    Show(TestPanelId::C, true);
    Journal().clear();
    Hide(TestPanelId::A);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(a.openTask.IsCompleted());
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::C);

    Hide(TestPanelId::C);
    Hide(TestPanelId::A);
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
    EXPECT_FALSE(manager->IsAnyPanelActive());
}

// Unlike a new show, which animates only the top, this animates each panel from the top down. It
// also leaves both openTasks pending, so code awaiting a panel's life gets no answer from
// CloseAll.
TEST_F(PanelManagerTest, StackedCloseAllAnimatesEveryPopupAndLeavesLivesPending) {
    UseStacked();
    const Result a = Show(TestPanelId::A);
    const Result b = Show(TestPanelId::B, true);
    Journal().clear();
    Await(manager->CloseAll());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B:CLOSE(anim)", "A:CLOSE(anim)"}));
    EXPECT_FALSE(a.openTask.IsCompleted());
    EXPECT_FALSE(b.openTask.IsCompleted());
    EXPECT_FALSE(manager->IsAnyPanelActive());
}

// --- Single and multiple strategies ---

TEST_F(PanelManagerTest, SingleShowClosesThePreviousScreenAndCompletesItsLife) {
    // The previous screen closes between the set-up and the opening of the new one. The later hide
    // of A finds it already closed and must not touch B.
    UseStrategy(std::make_shared<Pemble::Shared::SinglePanelVisibilityStrategy<TestPanelId, PanelBase>>());
    const Result a = Show(TestPanelId::A);
    Journal().clear();
    const Result b = Show(TestPanelId::B);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B:SetupBase(anim)", "B:Setup", "A:CLOSE(anim)", "B:OPEN(anim)"}));
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::B);

    Journal().clear();
    Hide(TestPanelId::A);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(b.openTask.IsCompleted());
}

// A screen closed without telling the strategy is closed all the same: the next show does
// not close it or complete its life a second time, and every later show works.
TEST_F(PanelManagerTest, SingleShowsWorkAfterAHideThatIgnoresTheStrategy) {
    UseStrategy(std::make_shared<Pemble::Shared::SinglePanelVisibilityStrategy<TestPanelId, PanelBase>>());
    const Result a = Show(TestPanelId::A);
    // Goes straight to the panel collection, so the strategy is not told, but the panel's life
    // completes all the same.
    Await(manager->Panels().HidePanelIgnoreChildAsync(TestPanelId::A, true));
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
    EXPECT_FALSE(manager->IsAnyPanelActive());
    Await(manager->Panels().HidePanelIgnoreChildAsync(TestPanelId::A, true));  // nothing left to close

    Journal().clear();
    const Result b = Show(TestPanelId::B);
    // No close of A appears here, so the strategy did not act on the screen it was last told
    // about.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B:SetupBase(anim)", "B:Setup", "B:OPEN(anim)"}));
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::B);

    Journal().clear();
    const Result again = Show(TestPanelId::A);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A:SetupBase(anim)", "A:Setup", "B:CLOSE(anim)", "A:OPEN(anim)"}));
    EXPECT_TRUE(b.openTask.IsCompletedSuccessfully());
    EXPECT_FALSE(again.openTask.IsCompleted());
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::A);
}

// Showing B closes nothing, so with both open the active id is the one shown first, A. Once A is
// hidden, B moves up to be the earliest.
TEST_F(PanelManagerTest, MultipleKeepsPanelsSideBySideAndAnswersTheEarliest) {
    UseStrategy(std::make_shared<Pemble::Shared::Panel::MultiplePanelVisibilityStrategy<TestPanelId, PanelBase>>());
    const Result a = Show(TestPanelId::A);
    const Result b = Show(TestPanelId::B);
    EXPECT_FALSE(a.openTask.IsCompleted());
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::A);

    Hide(TestPanelId::A);
    EXPECT_TRUE(a.openTask.IsCompletedSuccessfully());
    EXPECT_TRUE(manager->Panels().IsPanelActive(TestPanelId::B));
    EXPECT_EQ(manager->GetActivePanelId(), TestPanelId::B);
}

// --- The application popups ---

TEST(AppPopupManagerTest, MissingTemplateFailsTheShowWithLoggedIdTextAndNeverHangsALaterShow) {
    // This test does not use the fixture, so it resets the engine and the main-thread queue itself
    // and captures the log on its own.
    Engine::Reset();
    Runtime::MainThreadQueue::ResetForTests();
    Engine::Debug::SetConsoleOutput(false);
    std::vector<std::string> logs;
    // Kept in a variable so that the same delegate can be removed later. It writes to the local
    // logs, so it must be unsubscribed before the test ends.
    const Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> handler =
        [&logs](const std::string& message, const std::string&, Engine::LogType) { logs.push_back(message); };
    Engine::Debug::logMessageReceivedThreaded += handler;

    Engine::GameObject& canvasObject = Engine::UI::CreateUiObject("PopupCanvas");
    auto events = std::make_shared<Pemble::Shared::EventService>();
    ShowRecorder recorder;
    events->Subscribe<GuiShowEvent>(Pemble::Shared::EventDelegate<GuiShowEvent>::Bind<&ShowRecorder::OnShow>(&recorder));
    // The panel collection is empty, so GameSelect has no template and showing it fails with a
    // missing key.
    UIManager<Pemble::Shared::AppPopupId> popups(
        Engine::Ref<Engine::UI::Canvas>(canvasObject.AddComponent<Engine::UI::Canvas>()), {},
        std::make_shared<Pemble::Shared::StackedPanelVisibilityStrategy<Pemble::Shared::AppPopupId, PanelBase>>(), events);

    // The second attempt shows that the first failure left no pending open for it to wait on: it
    // has to fail within two frames as well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto show = popups.ShowAsync(Pemble::Shared::AppPopupId::GameSelect, false, true, {});
        Engine::StepFrames(2, 0.02f);
        ASSERT_TRUE(show.IsFaulted()) << "attempt " << attempt;
        EXPECT_THROW(show.Result(), Runtime::KeyNotFoundException);
    }
    Engine::Debug::logMessageReceivedThreaded -= handler;

    // Guards the indexing below. The three entries checked come from the first attempt and carry
    // no leading type letter, because this handler stores the raw message.
    ASSERT_GE(logs.size(), 3u);
    EXPECT_EQ(logs[0], "Started to show AppPopupId.GameSelect");
    EXPECT_EQ(logs[1], "Error opening AppPopupId.GameSelect");
    EXPECT_NE(logs[2].find("GameSelect"), std::string::npos);  // the exception itself
    EXPECT_TRUE(recorder.shown.empty());
    Engine::Reset();
}

}  // namespace

}  // namespace PanelTest
