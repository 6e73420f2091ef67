/*
 * Feeds window facts (focus, visibility, finish) into ActivityLifecycle and compares the events
 * its listeners hear with Android's activity callbacks. A table case goes in through Apply, which
 * makes the static calls, and comes back through a listener that records each event's name. The
 * lifecycle's state is shared by the tests, so each one starts from a reset and registers its
 * listener before it applies a fact. A reset leaves the activity resumed: losing focus then yields
 * Pause with no Create before it.
 */
#include <gmock/gmock.h>

#include <Android/ActivityLifecycle.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using Android::ActivityEvent;
using Android::ActivityLifecycle;

const char* NameOf(const ActivityEvent event) {
    switch (event) {
        case ActivityEvent::Create: return "Create";
        case ActivityEvent::Start: return "Start";
        case ActivityEvent::Resume: return "Resume";
        case ActivityEvent::Pause: return "Pause";
        case ActivityEvent::Stop: return "Stop";
        case ActivityEvent::Restart: return "Restart";
        case ActivityEvent::Destroy: return "Destroy";
    }
    return "?";
}

// One window fact: "blur", "focus", "hide", "show" or "finish".
void Apply(const std::string& fact) {
    if (fact == "blur") ActivityLifecycle::OnWindowFocusChanged(false);
    if (fact == "focus") ActivityLifecycle::OnWindowFocusChanged(true);
    if (fact == "hide") ActivityLifecycle::OnWindowVisibilityChanged(false);
    if (fact == "show") ActivityLifecycle::OnWindowVisibilityChanged(true);
    if (fact == "finish") ActivityLifecycle::OnFinish();
}

struct Case {
    const char* name;
    std::vector<std::string> facts;
    std::vector<std::string> events;
};

class ActivityLifecycleTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ActivityLifecycle::Reset(); }
    void TearDown() override { ActivityLifecycle::Reset(); }
};

// The window's facts become an activity's callbacks in Android's order, none repeated.
TEST_P(ActivityLifecycleTest, WindowFactsBecomeTheActivityCallbacksInOrder) {
    std::vector<std::string> seen;
    ActivityLifecycle::AddListener([&seen](const ActivityEvent event) { seen.emplace_back(NameOf(event)); });
    for (const std::string& fact : GetParam().facts) {
        Apply(fact);
    }
    EXPECT_THAT(seen, ::testing::ElementsAreArray(GetParam().events));
}

// A finish on a resumed activity supplies the Pause and Stop that must precede Destroy, and a
// second finish adds nothing. After blur, Pause has been sent already, so hide or finish does not
// repeat it. Show and focus lead to the same five events in either order.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ActivityLifecycleTest,
    ::testing::Values(
        Case{"FocusLostAndRegained", {"blur", "blur", "focus", "focus"}, {"Pause", "Resume"}},
        Case{"FocusAloneWhileResumed", {"focus"}, {}},
        Case{"MinimisedWithFocus", {"hide", "show", "focus"}, {"Pause", "Stop", "Restart", "Start", "Resume"}},
        Case{"MinimisedAfterFocusLoss", {"blur", "hide", "hide"}, {"Pause", "Stop"}},
        Case{"FocusBeforeShown", {"hide", "focus", "show"}, {"Pause", "Stop", "Restart", "Start", "Resume"}},
        Case{"FinishWhileResumed", {"finish", "finish"}, {"Pause", "Stop", "Destroy"}},
        Case{"FinishWhilePaused", {"blur", "finish"}, {"Pause", "Stop", "Destroy"}},
        Case{"FinishWhileStopped", {"hide", "finish"}, {"Pause", "Stop", "Destroy"}},
        Case{"NothingAfterDestroy", {"finish", "focus", "show", "blur"}, {"Pause", "Stop", "Destroy"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A listener may remove itself while it runs; it hears nothing after that.
TEST(ActivityLifecycleListenerTest, ListenerRemovedWhileRunningHearsNothingMore) {
    ActivityLifecycle::Reset();
    std::vector<std::string> first;
    std::vector<std::string> second;
    int id = 0;
    // id is captured by reference because AddListener returns it after the lambda has been built.
    // It must be assigned before the first event, or the listener would ask to remove id 0.
    id = ActivityLifecycle::AddListener([&first, &id](const ActivityEvent event) {
        first.emplace_back(NameOf(event));
        ActivityLifecycle::RemoveListener(id);
    });
    ActivityLifecycle::AddListener([&second](const ActivityEvent event) { second.emplace_back(NameOf(event)); });
    // The first listener leaves during this event; the second, registered after it, must hear
    // Pause all the same.
    ActivityLifecycle::OnWindowFocusChanged(false);
    ActivityLifecycle::OnWindowFocusChanged(true);
    EXPECT_THAT(first, ::testing::ElementsAre("Pause"));
    EXPECT_THAT(second, ::testing::ElementsAre("Pause", "Resume"));
    EXPECT_EQ(ActivityLifecycle::CurrentState(), ActivityLifecycle::State::Resumed);
    ActivityLifecycle::Reset();
}

}  // namespace
