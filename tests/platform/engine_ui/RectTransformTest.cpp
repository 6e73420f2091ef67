/*
 * Checks how anchors, pivot, anchored position and size delta place an element, and how canvas
 * scaling, a scaled parent and rotation change the result. The tests build a canvas from the
 * fixture or by hand, put elements under it, and mostly compare their world corners with pixel
 * positions through ExpectCorners. Where the screen or the scaler settings change,
 * UpdateScreenPlacement has to run before anything is read, because the expected scale belongs to
 * the new state.
 */
#include <Engine/UI/CanvasScaler.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

class RectTransformTest : public UiFixture {};

// GetWorldCorners is expected to go round the rectangle from the bottom left: bottom-left,
// top-left, top-right, bottom-right. Two opposite corners therefore describe all four, which holds
// only for upright rectangles, so the rotated case below uses hit tests instead.
void ExpectCorners(const RectTransform& rect, const Vector2& bottomLeft, const Vector2& topRight) {
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(corners[1].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(corners[1].y, topRight.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, topRight.y, 1e-3f);
    EXPECT_NEAR(corners[3].x, topRight.x, 1e-3f);
    EXPECT_NEAR(corners[3].y, bottomLeft.y, 1e-3f);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreen) {
    Canvas& canvas = MakeCanvas();
    ExpectCorners(canvas.rectTransform(), Vector2(0.0f), Vector2(1280.0f, 720.0f));
}

struct CornerCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 bottomLeft;
    Vector2 topRight;
};

// Anchors pick a point or span of the parent, and sizeDelta is added to that span. "top-right
// anchor": the pivot lands at (1280 - 10, 720 - 20) = (1270, 700), and the 100 x 50 size extends
// left and down to (1170, 650). "stretched with insets": the size is 1280 - 40 by 720 - 20,
// centred, giving 20..1260 and 10..710. "bottom strip": the width is the whole span, and the
// height is 0 + 60 starting at y 5.
TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndPosition) {
    // Screen 1280 x 720, scale 1.
    const CornerCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310}, {740, 410}},
        {"pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {640, 360}, {840, 460}},
        {"top-right anchor", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650}, {1270, 700}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1260, 710}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5}, {1280, 65}},
    };
    Canvas& canvas = MakeCanvas();
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = CreateUiObject(c.name, &canvas.rectTransform());
        RectTransform& rect = *GetRectTransform(object);
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.anchoredPosition);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectCorners(rect, c.bottomLeft, c.topRight);
    }
}

// A match of 0 follows the width ratio and 1 the height ratio. Values between blend the ratios as
// powers, not linearly: 2560 x 720 has ratios 2 and 1, so a match of 0.5 gives 2^0.5 * 1^0.5 =
// 1.414, where a plain average would give 1.5.
TEST_F(RectTransformTest, CanvasScalerMatchesWidthOrHeight) {
    struct ScaleCase {
        Vector2 screen;
        float match;
        float expected;
    };
    const ScaleCase cases[] = {
        {{1280, 720}, 0.0f, 1.0f},  {{2560, 1440}, 0.5f, 2.0f}, {{2560, 720}, 0.0f, 2.0f},
        {{2560, 720}, 1.0f, 1.0f},  {{2560, 720}, 0.5f, 1.41421356f},
    };
    GameObject& object = CreateUiObject("Canvas");
    Canvas& canvas = object.AddComponent<Canvas>();
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vector2(1280.0f, 720.0f);
    for (const ScaleCase& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        Screen::SetResolution(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        // The match value and the resolution are both set before this call, so the scale factor
        // read next reflects the current case and not the previous one.
        canvas.UpdateScreenPlacement();
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
    }
}

TEST_F(RectTransformTest, CornersUnderCanvasScalingAreScreenPixels) {
    Screen::SetResolution(2560, 1440);
    GameObject& object = CreateUiObject("Canvas");
    Canvas& canvas = object.AddComponent<Canvas>();
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vector2(1280.0f, 720.0f);
    canvas.UpdateScreenPlacement();
    // The canvas rect is measured in reference units: 2560 x 1440 pixels divided by the scale of
    // 2. Both axes have the same ratio, so the match setting, left alone here, makes no
    // difference.
    EXPECT_EQ(canvas.rectTransform().rect().size(), Vector2(1280.0f, 720.0f));
    GameObject& child = CreateUiObject("Child", &canvas.rectTransform());
    RectTransform& rect = *GetRectTransform(child);
    rect.SetAnchorMin(Vector2(1.0f, 0.0f));
    rect.SetAnchorMax(Vector2(1.0f, 0.0f));
    rect.SetPivot(Vector2(1.0f, 0.0f));
    rect.SetSizeDelta(Vector2(100.0f, 50.0f));
    // The 100 x 50 element covers 200 x 100 pixels at scale 2 and hangs from the bottom-right
    // corner, so its left edge is at 2560 - 200 = 2360.
    ExpectCorners(rect, Vector2(2360.0f, 0.0f), Vector2(2560.0f, 100.0f));
    // The screen grows: the element stays anchored to the corner.
    Screen::SetResolution(1280, 720);
    canvas.UpdateScreenPlacement();
    ExpectCorners(rect, Vector2(1180.0f, 0.0f), Vector2(1280.0f, 50.0f));
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    Canvas& canvas = MakeCanvas();
    GameObject& object = CreateUiObject("Panel", &canvas.rectTransform());
    RectTransform& rect = *GetRectTransform(object);
    rect.SetAnchorMin(Vector2(0.0f));
    rect.SetAnchorMax(Vector2(1.0f));
    rect.SetSizeDelta(Vector2(0.0f));
    // Offsets are measured from the anchor corners, here the screen corners, so a negative
    // offsetMax moves the top-right corner inwards: 1280 - 30 = 1250 and 720 - 40 = 680. Setting
    // the second offset must leave the first one as it was.
    rect.SetOffsetMin(Vector2(10.0f, 20.0f));
    rect.SetOffsetMax(Vector2(-30.0f, -40.0f));
    EXPECT_EQ(rect.offsetMin(), Vector2(10.0f, 20.0f));
    EXPECT_EQ(rect.offsetMax(), Vector2(-30.0f, -40.0f));
    ExpectCorners(rect, Vector2(10.0f, 20.0f), Vector2(1250.0f, 680.0f));
    EXPECT_EQ(rect.rect().width, 1240.0f);

    // The anchors still span the full 1280 width, so reaching a width of 300 takes a sizeDelta of
    // -980. The anchors themselves stay put.
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    EXPECT_FLOAT_EQ(rect.rect().width, 300.0f);
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, 300.0f - 1280.0f);
}

TEST_F(RectTransformTest, ScaledParentScalesCornersAndMovingTheTransformUpdatesAnchoredPosition) {
    Canvas& canvas = MakeCanvas();
    GameObject& parent = MakeBox(canvas.rectTransform(), "parent", Vector2(0.0f), Vector2(200.0f));
    GetRectTransform(parent)->SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    GameObject& child = MakeBox(*GetRectTransform(parent), "child", Vector2(25.0f, 0.0f), Vector2(50.0f));
    // The parent's scale of 2 applies to both the child's offset and its size: the centre is at
    // 640 + 25 * 2 = 690, and the 50-unit box is 100 pixels wide, so x runs 640..740.
    ExpectCorners(*GetRectTransform(child), Vector2(640.0f, 310.0f), Vector2(740.0f, 410.0f));

    // Writing the transform's position directly must carry over to the anchored position. The two
    // values are equal here because the child's anchor point coincides with the parent's pivot.
    GetRectTransform(child)->SetLocalPosition(Vector3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(GetRectTransform(child)->anchoredPosition(), Vector2(10.0f, 20.0f));
}

TEST_F(RectTransformTest, ScreenPointMapsIntoARotatedRect) {
    Canvas& canvas = MakeCanvas();
    GameObject& object = MakeBox(canvas.rectTransform(), "box", Vector2(0.0f), Vector2(200.0f, 20.0f));
    RectTransform& rect = *GetRectTransform(object);
    // After the turn the box covers x 630..650 and y 260..460. The first point below is inside
    // only when rotated, the second only when not, so a hit test that ignored the rotation would
    // fail both checks.
    rect.SetLocalRotation(Math::Euler(0.0f, 0.0f, 90.0f));
    // Turned a quarter: now tall and thin.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(640.0f, 450.0f)));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(730.0f, 360.0f)));
}

}  // namespace
}  // namespace UiTest
