/*
 * Builds a sample screen with a button, a slider and a text field on a centred panel, and wires
 * their events to labels. Build creates the hierarchy from the canvas down, records the main parts
 * in a Widgets record, and attaches the listeners last. Those listeners keep a pointer to the
 * record, so it must outlive the widgets; each call adds a new record and a new screen.
 */
#include "Engine/UI/UiTestScreen.hpp"

#include <fmt/format.h>

#include <memory>

#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/Slider.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiObjects.hpp"

namespace Engine {

namespace {

using namespace Engine::UI;

// Uses one anchor point for both corners, so size is the rect's actual size and position is an
// offset from that point of the parent. With anchor (0.5, 1) and position (0, -40) the object sits
// 40 units below the middle of the parent's top edge. The object must have a RectTransform, as
// those from CreateUiObject do.
RectTransform& Place(GameObject& object, const Vector2& anchor, const Vector2& position, const Vector2& size) {
    RectTransform& rect = *GetRectTransform(object);
    rect.SetRectDrivenBy(anchor, anchor, position, size);
    return rect;
}

Text& AddLabel(RectTransform& parent, const std::string& name, const std::string& text, const float size,
               const TextAnchor alignment, const Color& color) {
    GameObject& object = CreateUiObject(name, &parent);
    // The label fills its parent, so the alignment is relative to the whole parent rect.
    Stretch(*GetRectTransform(object));
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    label.SetColor(color);
    // Labels lie over buttons and fields; as raycast targets they could take the pointer hit meant
    // for the graphic below.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

UiTestScreen::Widgets& UiTestScreen::Build() {
    // One set of widgets per build, kept for the process (the screen is a test aid).
    static std::vector<std::unique_ptr<Widgets>> built;
    built.push_back(std::make_unique<Widgets>());
    // The record lives on the heap, so growing the vector moves the owning pointers but not the
    // record, and references from earlier builds stay valid.
    Widgets& widgets = *built.back();

    GameObject& root = CreateUiObject("UI Test Screen");
    widgets.root = &root;
    Canvas& canvas = root.AddComponent<Canvas>();
    widgets.canvas = &canvas;
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vector2(1280.0f, 720.0f);
    scaler.matchWidthOrHeight = 0.5f;
    // Comes after the scaler settings and before any child is placed, so the canvas is laid out
    // before its rect is used as a parent.
    canvas.UpdateScreenPlacement();
    RectTransform& canvasRect = canvas.rectTransform();

    GameObject& panel = CreateUiObject("Panel", &canvasRect);
    RectTransform& panelRect = Place(panel, Vector2(0.5f), Vector2(0.0f), Vector2(640.0f, 460.0f));
    panel.AddComponent<Image>().SetColor(Color(0.12f, 0.14f, 0.2f, 0.92f));

    GameObject& title = CreateUiObject("Title", &panelRect);
    RectTransform& titleRect = Place(title, Vector2(0.5f, 1.0f), Vector2(0.0f, -40.0f), Vector2(600.0f, 50.0f));
    AddLabel(titleRect, "Label", "UI <color=#FFC040>test</color> screen", 36.0f, TextAnchor::MiddleCenter,
             Color::White());

    // Button: counts its clicks into the status line.
    GameObject& buttonObject = CreateUiObject("Button", &panelRect);
    RectTransform& buttonRect = Place(buttonObject, Vector2(0.5f, 1.0f), Vector2(0.0f, -120.0f), Vector2(260.0f, 64.0f));
    Image& buttonImage = buttonObject.AddComponent<Image>();
    buttonImage.SetColor(Color(0.25f, 0.55f, 0.95f, 1.0f));
    Button& button = buttonObject.AddComponent<Button>();
    // The button's own image is its target graphic, so the same object takes the click and shows
    // the button.
    button.SetTargetGraphic(&buttonImage);
    widgets.button = &button;
    AddLabel(buttonRect, "Label", "Press me", 28.0f, TextAnchor::MiddleCenter, Color::White());

    // Slider 0..10 in whole steps.
    GameObject& sliderObject = CreateUiObject("Slider", &panelRect);
    RectTransform& sliderRect = Place(sliderObject, Vector2(0.5f, 1.0f), Vector2(-40.0f, -210.0f), Vector2(420.0f, 24.0f));
    Image& track = sliderObject.AddComponent<Image>();
    track.SetColor(Color(0.3f, 0.3f, 0.35f, 1.0f));
    GameObject& fillArea = CreateUiObject("Fill Area", &sliderRect);
    Stretch(*GetRectTransform(fillArea));
    // Fill and handle share the Fill Area as parent, so both are placed against the same rect,
    // which matches the track.
    GameObject& fill = CreateUiObject("Fill", GetRectTransform(fillArea));
    Stretch(*GetRectTransform(fill));
    fill.AddComponent<Image>().SetColor(Color(0.35f, 0.8f, 0.45f, 1.0f));
    GameObject& handle = CreateUiObject("Handle", GetRectTransform(fillArea));
    RectTransform& handleRect = *GetRectTransform(handle);
    // Anchored to the left edge over the full height: the width is a fixed 24, while 16 is added
    // to the parent's height. With the track 24 high, the handle is 40 high and stands out 8 above
    // and below.
    handleRect.SetRectDrivenBy(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(0.0f), Vector2(24.0f, 16.0f));
    Image& handleImage = handle.AddComponent<Image>();
    Slider& slider = sliderObject.AddComponent<Slider>();
    slider.SetTargetGraphic(&handleImage);
    slider.SetFillRect(GetRectTransform(fill));
    slider.SetHandleRect(&handleRect);
    // The maximum and whole steps are set before the listener below is attached, so these calls
    // cannot change the value label, which starts at "0".
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    widgets.slider = &slider;
    GameObject& valueObject = CreateUiObject("Value", &panelRect);
    RectTransform& valueRect = Place(valueObject, Vector2(0.5f, 1.0f), Vector2(230.0f, -210.0f), Vector2(80.0f, 40.0f));
    widgets.sliderValue = &AddLabel(valueRect, "Label", "0", 28.0f, TextAnchor::MiddleLeft, Color::White());

    // Text field; a finished edit shows in the status line.
    GameObject& fieldObject = CreateUiObject("Input Field", &panelRect);
    RectTransform& fieldRect = Place(fieldObject, Vector2(0.5f, 1.0f), Vector2(0.0f, -290.0f), Vector2(420.0f, 56.0f));
    Image& fieldImage = fieldObject.AddComponent<Image>();
    InputField& field = fieldObject.AddComponent<InputField>();
    field.SetTargetGraphic(&fieldImage);
    Text& placeholder = AddLabel(fieldRect, "Placeholder", "Type here...", 24.0f, TextAnchor::MiddleLeft,
                                 Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Moves just the left edge in by 12. The typed text gets the same inset, so it starts where
    // the placeholder did.
    GetRectTransform(placeholder)->SetOffsetMin(Vector2(12.0f, 0.0f));
    Text& fieldText = AddLabel(fieldRect, "Text", "", 24.0f, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.1f, 1.0f));
    GetRectTransform(fieldText)->SetOffsetMin(Vector2(12.0f, 0.0f));
    field.SetTextComponent(&fieldText);
    field.SetPlaceholder(&placeholder);
    widgets.inputField = &field;

    GameObject& statusObject = CreateUiObject("Status", &panelRect);
    RectTransform& statusRect = Place(statusObject, Vector2(0.5f, 0.0f), Vector2(0.0f, 50.0f), Vector2(600.0f, 40.0f));
    Text& status = AddLabel(statusRect, "Label", "Ready", 24.0f, TextAnchor::MiddleCenter, Color(0.8f, 0.85f, 0.9f, 1.0f));
    widgets.status = &status;

    // Captured by value in each listener: the pointer outlasts this function, which a captured
    // local reference variable need not be relied on to do.
    Widgets* const state = &widgets;
    button.onClick.AddPersistentListener([state] {
        ++state->clicks;
        if (state->status) {
            // Reads "Clicked 1 time", then "Clicked 2 times"; the count is raised even when there
            // is no status label.
            state->status->SetText(fmt::format("Clicked {} time{}", state->clicks, state->clicks == 1 ? "" : "s"));
        }
    });
    slider.onValueChanged.AddPersistentListener(
        [state](const float value) {
            if (state->sliderValue) {
                // The cast drops the fraction so the label shows "7"; with whole steps nothing is
                // lost.
                state->sliderValue->SetText(fmt::format("{}", static_cast<int>(value)));
            }
        });
    field.onEndEdit.AddPersistentListener(
        [state](const std::string& text) {
            if (state->status) {
                state->status->SetText(fmt::format("Entered: {}", text));
            }
        });
    return widgets;
}

}  // namespace Engine
