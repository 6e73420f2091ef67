/*
 * Sends clicks and pointer events at chosen screen points and checks which button reacts. Every
 * button made by AddButton appends its name to one shared list, so the list shows both who was
 * clicked and in what order. Hits are decided by sibling order, depth, canvas sorting order,
 * raycast flags, groups and masks, and a hit object without a handler passes the click to its
 * parents. Most tests use Click for a whole press and release, while the drag and input tests
 * split the steps.
 */
#include <string>
#include <vector>

#include <Engine/UI/Button.hpp>
#include <Engine/UI/CanvasGroup.hpp>
#include <Engine/UI/RaycastBlocker.hpp>
#include <Engine/UI/ScrollRect.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

class RoutingTest : public UiFixture {
protected:
    // Adds an Image for the raycast to hit and a Button to handle the click. The listener copies
    // the name, since the caller's string may be a temporary, but reaches the list through the
    // fixture, which must outlive the click.
    Button& AddButton(RectTransform& parent, const std::string& name, const Vector2& center, const Vector2& size) {
        GameObject& object = MakeBox(parent, name, center, size);
        object.AddComponent<Image>();
        Button& button = object.AddComponent<Button>();
        button.onClick.AddListener([this, name] { clicked.push_back(name); });
        return button;
    }

    // A click that reaches no working button leaves no entry, so comparing the whole list also
    // proves that swallowed clicks did nothing.
    std::vector<std::string> clicked;
    // The middle of the 1280 x 720 screen. Boxes placed at offset zero on a canvas surround it, so
    // one click there tests everything stacked at that point.
    const Vector2 center{640.0f, 360.0f};
};

TEST_F(RoutingTest, LaterSiblingAndDeeperChildAreOnTop) {
    Canvas& canvas = MakeCanvas();
    AddButton(canvas.rectTransform(), "first", Vector2(0.0f), Vector2(200.0f));
    Button& second = AddButton(canvas.rectTransform(), "second", Vector2(0.0f), Vector2(200.0f));
    Events().Click(center, 0);
    AddButton(*GetRectTransform(second), "child", Vector2(0.0f), Vector2(50.0f));
    Events().Click(center, 0);
    // Outside the child but inside both siblings: the later sibling.
    Events().Click(center + Vector2(80.0f, 0.0f), 0);
    // Being first among siblings means being drawn and hit last, so "first" now lies on top and
    // takes the same click that "second" took a moment ago.
    GetRectTransform(second)->SetAsFirstSibling();
    Events().Click(center + Vector2(80.0f, 0.0f), 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"second", "child", "second", "first"}));
}

// The "top" button reaches 50 pixels from the centre and the "bottom" one 200, so a click 150 to
// the right meets only the lower canvas. Lowering the order from 5 to -1 puts that canvas beneath
// order 0, and the centre click changes hands.
TEST_F(RoutingTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
    Canvas& top = MakeCanvas("top", 5);
    Canvas& bottom = MakeCanvas("bottom", 0);
    AddButton(top.rectTransform(), "top", Vector2(0.0f), Vector2(100.0f));
    AddButton(bottom.rectTransform(), "bottom", Vector2(0.0f), Vector2(400.0f));
    Events().Click(center, 0);
    // Where only the lower canvas has a target, it gets the click.
    Events().Click(center + Vector2(150.0f, 0.0f), 0);
    top.SetSortingOrder(-1);
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"top", "bottom", "bottom"}));
}

TEST_F(RoutingTest, NonRaycastTargetLetsTheClickThrough) {
    Canvas& canvas = MakeCanvas();
    AddButton(canvas.rectTransform(), "below", Vector2(0.0f), Vector2(200.0f));
    GameObject& label = MakeBox(canvas.rectTransform(), "label", Vector2(0.0f), Vector2(200.0f));
    Image& image = label.AddComponent<Image>();
    image.SetRaycastTarget(false);
    Events().Click(center, 0);
    // The label now takes the hit although it has no handler. Its siblings are not tried after
    // that, since a click is passed on only to parents, so "below" gets no second entry.
    image.SetRaycastTarget(true);
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"below"}));
}

TEST_F(RoutingTest, CanvasGroupWithoutBlocksRaycastsPassesClicksToWhatIsBeneath) {
    Canvas& canvas = MakeCanvas();
    AddButton(canvas.rectTransform(), "below", Vector2(0.0f), Vector2(200.0f));
    GameObject& popup = MakeBox(canvas.rectTransform(), "popup", Vector2(0.0f), Vector2(300.0f));
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    AddButton(*GetRectTransform(popup), "popupButton", Vector2(0.0f), Vector2(100.0f));

    Events().Click(center, 0);
    // The flag covers the whole subtree: the popup's button is skipped by the raycast, and the
    // click falls through to the sibling beneath.
    group.SetBlocksRaycasts(false);
    Events().Click(center, 0);
    // Not interactable: the click stops at the popup's button but does nothing.
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false);
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"popupButton", "below"}));
}

TEST_F(RoutingTest, IgnoreParentGroupsRestoresRaycastsBelowIt) {
    Canvas& canvas = MakeCanvas();
    GameObject& outer = MakeBox(canvas.rectTransform(), "outer", Vector2(0.0f), Vector2(300.0f));
    outer.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    GameObject& inner = MakeBox(*GetRectTransform(outer), "inner", Vector2(0.0f), Vector2(300.0f));
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    // The inner group stops looking at its ancestors, so the outer group's refusal of raycasts no
    // longer reaches the button. No alpha is changed in either group, so the effective alpha is
    // expected to stay 1.
    innerGroup.SetIgnoreParentGroups(true);
    AddButton(*GetRectTransform(inner), "button", Vector2(0.0f), Vector2(100.0f));
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"button"}));
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner), 1.0f);
}

TEST_F(RoutingTest, FullScreenBlockerSwallowsEveryClick) {
    Canvas& canvas = MakeCanvas();
    AddButton(canvas.rectTransform(), "below", Vector2(0.0f), Vector2(200.0f));
    // Created after the button, so it is the later sibling and lies on top. The points (1, 1) and
    // (1279, 719) probe opposite corners to show that it covers the whole screen.
    RaycastBlocker& blocker = RaycastBlocker::CreateFullScreen(canvas.rectTransform());
    Events().Click(center, 0);
    Events().Click(Vector2(1.0f, 1.0f), 0);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(Events().RaycastTopmost(Vector2(1279.0f, 719.0f)), &blocker.gameObject());
    blocker.gameObject().SetActive(false);
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"below"}));
}

TEST_F(RoutingTest, ClickGoesToNearestParentWithAHandler) {
    Canvas& canvas = MakeCanvas();
    Button& button = AddButton(canvas.rectTransform(), "button", Vector2(0.0f), Vector2(200.0f));
    // The icon is the topmost hit but has no click handler, so the event climbs to the button that
    // holds it.
    GameObject& icon = MakeBox(*GetRectTransform(button), "icon", Vector2(0.0f), Vector2(50.0f));
    icon.AddComponent<Image>();
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"button"}));
}

TEST_F(RoutingTest, MaskHidesTargetsOutsideItsRect) {
    Canvas& canvas = MakeCanvas();
    GameObject& viewport = MakeBox(canvas.rectTransform(), "viewport", Vector2(0.0f), Vector2(100.0f));
    viewport.AddComponent<RectMask2D>();
    AddButton(*GetRectTransform(viewport), "wide", Vector2(0.0f), Vector2(400.0f, 100.0f));
    // The point is 150 from the centre: inside the 400-wide button, which reaches 200, but outside
    // the mask, which reaches 50. The mask must limit hits as well as drawing, so only the centre
    // click counts.
    Events().Click(center + Vector2(150.0f, 0.0f), 0);
    Events().Click(center, 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"wide"}));
}

TEST_F(RoutingTest, DragTakenByScrollViewCancelsTheButtonClick) {
    Canvas& canvas = MakeCanvas();
    GameObject& view = MakeBox(canvas.rectTransform(), "view", Vector2(0.0f), Vector2(400.0f));
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // The content is 1200 tall in a 400 view, so there is room to scroll vertically.
    GameObject& content = MakeBox(*GetRectTransform(view), "content", Vector2(0.0f), Vector2(400.0f, 1200.0f));
    scroll.SetContent(GetRectTransform(content));
    AddButton(*GetRectTransform(content), "item", Vector2(0.0f), Vector2(200.0f));

    Events().PointerDown(0, center);
    // A move of 40 is enough to count as a drag. The item reaches 100 from its centre, so the
    // pointer is still over it on release, and only the drag can explain the missing click.
    Events().PointerMove(0, center + Vector2(0.0f, 40.0f));
    Events().PointerUp(0, center + Vector2(0.0f, 40.0f));
    EXPECT_TRUE(clicked.empty());
    // A press without movement still clicks.
    Events().Click(center + Vector2(0.0f, 40.0f), 0);
    EXPECT_EQ(clicked, (std::vector<std::string>{"item"}));
}

TEST_F(RoutingTest, ProcessReadsFingersFromTheInputRoom) {
    Canvas& canvas = MakeCanvas();
    AddButton(canvas.rectTransform(), "button", Vector2(0.0f), Vector2(200.0f));
    // Goes through the input layer instead of calling the event system directly. The event is fed,
    // a frame begins, and then Process reads it; the same three steps follow for the release. The
    // press alone only raises the pressed count, and the click comes with the release of the same
    // finger.
    InputFeed::PointerDown(3, center.x, center.y);
    Input::BeginFrame(1, 0.0);
    Events().Process(0.0);
    EXPECT_EQ(Events().pressedPointerCount(), 1);
    InputFeed::PointerUp(3, center.x, center.y);
    Input::BeginFrame(2, 0.016);
    Events().Process(0.016);
    EXPECT_EQ(clicked, (std::vector<std::string>{"button"}));
    EXPECT_EQ(Events().pressedPointerCount(), 0);
}

}  // namespace
}  // namespace UiTest
