// Links between widgets kept across frames are handles: once the linked object is
// destroyed (and freed at the end of its frame) the widget reads it as absent and
// goes on working. Under AddressSanitizer a widget that still looked through a raw
// pointer would be caught reading freed memory here.
#include <Engine/Camera.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/ScrollRect.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Toggle.hpp>

#include "UiFixture.hpp"

namespace UiTest {

namespace {

constexpr float Dt = 1.0f / 60.0f;

class WidgetLinkTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
    }
    RectTransform& Root() { return canvas->rectTransform(); }
    // Destroys the object and runs a frame, so its memory is gone.
    static void DestroyAndFree(Object& object) {
        Object::Destroy(object);
        StepFrames(1, Dt);
    }
    Canvas* canvas = nullptr;
    const Vector2 center{640.0f, 360.0f};
};

TEST_F(WidgetLinkTest, ADestroyedTargetGraphicReadsAbsentAndTheButtonStillWorks) {
    GameObject& object = MakeBox(Root(), "button", Vector2(0.0f), Vector2(200.0f, 80.0f));
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    GameObject& tintObject = MakeBox(Root(), "tint", Vector2(300.0f, 0.0f), Vector2(50.0f));
    Image& tint = tintObject.AddComponent<Image>();
    button.SetTargetGraphic(&tint);
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });

    DestroyAndFree(tintObject);
    EXPECT_EQ(button.targetGraphic(), nullptr);
    // Hover and press change the selection state: the tint is written every LateUpdate.
    Events().PointerDown(0, center);
    StepFrames(1, Dt);
    Events().PointerUp(0, center);
    StepFrames(1, Dt);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetLinkTest, SliderWithDestroyedFillAndHandleKeepsItsValue) {
    GameObject& object = MakeBox(Root(), "slider", Vector2(0.0f), Vector2(400.0f, 20.0f));
    object.AddComponent<Image>();
    Slider& slider = object.AddComponent<Slider>();
    GameObject& fill = CreateUiObject("fill", GetRectTransform(object));
    GameObject& handle = CreateUiObject("handle", GetRectTransform(object));
    slider.SetFillRect(GetRectTransform(fill));
    slider.SetHandleRect(GetRectTransform(handle));

    DestroyAndFree(fill);
    DestroyAndFree(handle);
    EXPECT_EQ(slider.fillRect(), nullptr);
    EXPECT_EQ(slider.handleRect(), nullptr);
    slider.SetValue(0.75f);
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // A drag measures along the slider itself once its parts are gone.
    Events().PointerDown(0, Vector2(440.0f + 100.0f, 360.0f));
    EXPECT_NEAR(slider.value(), 0.25f, 1e-3f);
    Events().PointerUp(0, Vector2(540.0f, 360.0f));
}

TEST_F(WidgetLinkTest, ScrollRectWithDestroyedContentDoesNothing) {
    GameObject& view = MakeBox(Root(), "view", Vector2(0.0f), Vector2(300.0f, 200.0f));
    view.AddComponent<Image>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = CreateUiObject("content", GetRectTransform(view));
    scroll.SetContent(GetRectTransform(content));

    DestroyAndFree(content);
    EXPECT_EQ(scroll.content(), nullptr);
    const Vector2 before = scroll.normalizedPosition();
    scroll.SetVerticalNormalizedPosition(0.0f);
    Events().PointerDown(0, center);
    Events().PointerMove(0, center + Vector2(0.0f, -100.0f));
    Events().PointerUp(0, center + Vector2(0.0f, -100.0f));
    EXPECT_EQ(scroll.normalizedPosition(), before) << "no content: nothing to scroll";
}

// Either side of a toggle group may go first; the other side lets go of it.
TEST_F(WidgetLinkTest, ToggleAndGroupOutliveEachOther) {
    GameObject& groupObject = CreateUiObject("group", &Root());
    ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
    GameObject& firstObject = MakeBox(Root(), "first", Vector2(-100.0f, 0.0f), Vector2(50.0f));
    GameObject& secondObject = MakeBox(Root(), "second", Vector2(100.0f, 0.0f), Vector2(50.0f));
    Toggle& first = firstObject.AddComponent<Toggle>();
    Toggle& second = secondObject.AddComponent<Toggle>();
    first.SetGroup(&group);
    second.SetGroup(&group);
    first.SetIsOn(true);

    DestroyAndFree(firstObject);
    ASSERT_EQ(group.toggles().size(), 1u);
    EXPECT_EQ(group.toggles().front(), &second);

    DestroyAndFree(groupObject);
    EXPECT_EQ(second.group(), nullptr);
    second.SetIsOn(true);
    second.SetIsOn(false);
    EXPECT_FALSE(second.isOn()) << "outside a group a toggle may switch off";
}

// Both sides destroyed in one frame, in either order: neither touches the other's memory.
TEST_F(WidgetLinkTest, ToggleAndGroupDestroyedTogether) {
    for (const bool groupFirst : {false, true}) {
        GameObject& groupObject = CreateUiObject("group", &Root());
        ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
        GameObject& toggleObject = MakeBox(Root(), "toggle", Vector2(0.0f), Vector2(50.0f));
        toggleObject.AddComponent<Toggle>().SetGroup(&group);
        Object::Destroy(groupFirst ? groupObject : toggleObject);
        Object::Destroy(groupFirst ? toggleObject : groupObject);
        StepFrames(1, Dt);
    }
}

TEST_F(WidgetLinkTest, ACanvasForgetsADestroyedCamera) {
    GameObject& cameraObject = GameObject::Create("camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    ASSERT_EQ(canvas->worldCamera(), &camera);
    Object::Destroy(cameraObject);
    EXPECT_EQ(canvas->worldCamera(), nullptr) << "absent from the moment of Destroy";
    StepFrames(1, Dt);
    EXPECT_EQ(canvas->worldCamera(), nullptr);
}

}  // namespace
}  // namespace UiTest
