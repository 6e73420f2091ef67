/*
 * Builds the settings popup in code and connects it to the audio service. The registered template
 * adds a rectangle to a plain object and fills it with a panel, a title and two volume rows, each
 * ending in a controller wired to its slider and images. The controllers have no service until
 * Open activates the popup and initializes both, so a popup that was only instantiated controls no
 * volume.
 */
#include "Pemble/App/SettingsPopup.hpp"

#include <string>

#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/RectTransform.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Sprite.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiObjects.hpp>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"

namespace Pemble::App {

using Vesk::Pemble::Shared::AudioService;
using Vesk::Pemble::Shared::AudioVolumeController;

namespace {

// The alpha of 0.92 lets a little of the screen behind show through the panel.
const Engine::UI::Color PanelColor{0.12f, 0.14f, 0.2f, 0.92f};
const Engine::UI::Color TrackColor{0.25f, 0.27f, 0.33f, 1.0f};
const Engine::UI::Color FillColor{0.35f, 0.8f, 0.45f, 1.0f};
const Engine::UI::Color IconColor{0.95f, 0.95f, 0.95f, 1.0f};

// A rectangle placed by its centre relative to the parent's centre.
Engine::GameObject& CreateBox(const std::string& name, Engine::UI::RectTransform* parent, const Engine::Vector2 centre,
                              const Engine::Vector2 size) {
    Engine::GameObject& object = Engine::UI::CreateUiObject(name, parent);
    Engine::UI::RectTransform* const rect = Engine::UI::GetRectTransform(object);
    // With both anchors on one point the size delta is the box's actual size; with spread anchors
    // it would be added to the parent's size.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(centre);
    return object;
}

Engine::UI::Image& AddImage(Engine::GameObject& object, const Engine::UI::Color& color) {
    Engine::UI::Image& image = object.AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    return image;
}

// A sprite without a texture: the icon draws as its colour, the name tells the states apart.
std::shared_ptr<const Engine::UI::Sprite> NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<Engine::UI::Sprite>();
    sprite->name = name;
    return sprite;
}

Engine::UI::Text& AddLabel(Engine::UI::RectTransform* parent, const std::string& text, const Engine::Vector2 centre,
                           const Engine::Vector2 size, const float fontSize) {
    Engine::GameObject& object = CreateBox("Label", parent, centre, size);
    Engine::UI::Text& label = object.AddComponent<Engine::UI::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    label.SetColor(Engine::UI::Color::White());
    // Keeps the text from catching pointer events meant for what lies behind it.
    label.SetRaycastTarget(false);
    return label;
}

// One channel: an icon, then a five-step slider whose bar is a horizontally filled image.
AudioVolumeController& BuildVolumeRow(Engine::GameObject& popup, const std::string& name, const std::string& caption,
                                      const float y) {
    // The name is used three ways: for the row's object, for the sprite names and, as passed by
    // BuildSettingsPopup, it equals the audio parameter.
    Engine::UI::RectTransform* const popupRect = Engine::UI::GetRectTransform(popup);
    Engine::GameObject& row = CreateBox(name, popupRect, {0.0f, y}, {640.0f, 120.0f});
    Engine::UI::RectTransform* const rowRect = Engine::UI::GetRectTransform(row);
    // Sits over the row's box: the row reaches 60 above its centre, and the label spans 56 to 104.
    AddLabel(rowRect, caption, {-200.0f, 80.0f}, {240.0f, 48.0f}, 36.0f);

    Engine::UI::Image& icon = AddImage(CreateBox("Icon", rowRect, {-260.0f, 0.0f}, {96.0f, 96.0f}), IconColor);

    // Spans x from -180 to 300 in a row reaching from -320 to 320. The icon ends at -212, which
    // leaves a gap of 32.
    Engine::GameObject& sliderObject = CreateBox("Slider", rowRect, {60.0f, 0.0f}, {480.0f, 56.0f});
    AddImage(sliderObject, TrackColor);
    Engine::UI::Slider& slider = sliderObject.AddComponent<Engine::UI::Slider>();
    slider.SetMinValue(0.0f);
    // With whole numbers on, the handle stops only at 0, 1 and so on up to MaxStep, the steps the
    // controller works with.
    slider.SetMaxValue(AudioVolumeController::MaxStep);
    slider.SetWholeNumbers(true);

    // The fill is stretched over the whole track and its visible part is set by the fill amount,
    // not by resizing the rectangle.
    Engine::GameObject& fillObject = Engine::UI::CreateUiObject("Fill", Engine::UI::GetRectTransform(sliderObject));
    Engine::UI::Stretch(*Engine::UI::GetRectTransform(fillObject));
    Engine::UI::Image& fill = AddImage(fillObject, FillColor);
    fill.SetType(Engine::UI::Image::Type::Filled);
    fill.SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
    // The fill covers the track, so as a raycast target it would take the pointer before the
    // slider's own image.
    fill.SetRaycastTarget(false);

    // Added last, once the slider and both images exist to be wired. It still needs Init, which
    // Open calls.
    AudioVolumeController& controller = row.AddComponent<AudioVolumeController>();
    controller.slider = &slider;
    controller.imgIcon = &icon;
    controller.imgFill = &fill;
    controller.spriteActive = NamedSprite(name + "On");
    controller.spriteDeActive = NamedSprite(name + "Off");
    return controller;
}

// The rows are placed so that captions do not collide. Sound at y 60 spans 0 to 120 and its
// caption reaches 164, below the title's lower edge at 188. Music at -140 has a caption reaching
// -36, below the sound row.
void BuildSettingsPopup(Engine::GameObject& popup) {
    Engine::UI::RectTransform* const rect = Engine::UI::GetRectTransform(popup);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({760.0f, 560.0f});
    AddImage(popup, PanelColor);
    AddLabel(rect, "Settings", {-150.0f, 220.0f}, {400.0f, 64.0f}, 48.0f);
    SettingsPopup& settings = popup.AddComponent<SettingsPopup>();
    // Open passes the same two constants to Init, so each slider keeps to the channel its row is
    // named after.
    settings.soundVolume = &BuildVolumeRow(popup, AudioService::SoundVolumeParameter, "Sound", 60.0f);
    settings.musicVolume = &BuildVolumeRow(popup, AudioService::MusicVolumeParameter, "Music", -140.0f);
}

}  // namespace

// Activates the object before initializing the controllers, so they are live when bound. Both
// references must already be set, which BuildSettingsPopup does. Calling it again binds the
// sliders afresh to the given service.
void SettingsPopup::Open(const std::shared_ptr<Vesk::Pemble::Shared::IAudioService>& audioService) {
    gameObject().SetActive(true);
    soundVolume->Init(audioService, AudioService::SoundVolumeParameter);
    musicVolume->Init(audioService, AudioService::MusicVolumeParameter);
}

void SettingsPopup::RegisterTemplate() {
    // Only stores the builder; it runs for each popup made from the template, so each has its own
    // sliders and controllers.
    Engine::Templates::Register(SettingsPopupTemplate, [](Engine::GameObject& root) {
        // Template roots are plain objects; the popup needs a rectangle to sit in its canvas.
        root.AddComponent<Engine::UI::RectTransform>();
        // Comes after the rectangle is added, because the builder uses it straight away.
        BuildSettingsPopup(root);
    });
}

}  // namespace Pemble::App
