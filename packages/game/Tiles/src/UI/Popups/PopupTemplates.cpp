/*
 * Builds the popups' object trees in code and registers each builder under a template name. A
 * builder makes the popup root and its card, adds the popup's component to the root, and stores
 * the labels, buttons and panels it creates in that component's fields. The popup classes check
 * several of these fields before use, so a field left unassigned here shows up as a button that
 * does nothing or a text that never changes, not as an error. RegisterAll ties the parts together:
 * it registers the builders, then returns the collection that maps popup ids to the same template
 * names.
 */
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"

#include <memory>

#include "Engine/Templates.hpp"
#include "Engine/UI/Slider.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/LosePopup.hpp"
#include "Pemble/Tiles/UI/Popups/NoMoreLivesPopup.hpp"
#include "Pemble/Tiles/UI/Popups/PreLevelPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SettingsPopup.hpp"
#include "Pemble/Tiles/UI/Popups/SurveyPopup.hpp"
#include "Pemble/Tiles/UI/Popups/WinPopup.hpp"
#include "PopupLayout.hpp"

namespace Pemble::Tiles::PopupTemplates {

namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupLayout;
using Vesk::Pemble::Shared::AudioVolumeController;
using Shared::ValdryButton;

// Positions below are offsets from the parent's centre with y pointing up, so a card of this width
// runs from -300 to 300.
constexpr float CardWidth = 600.0f;
// At 440 wide, a centred button leaves 80 free on each side of the card.
constexpr Vector2 WideButton{440.0f, 104.0f};

// The coloured banner across the card's top with the popup's title.
void TitleBanner(RectTransform& card, const float cardHeight, const std::string& title, const Color& color) {
    // The banner is 100 high and its centre lies 70 below the card's top edge, which leaves a
    // margin of 20. For a card 620 high, y is 240 and the banner spans 190 to 290, under an edge
    // at 310.
    const float y = cardHeight * 0.5f - 70.0f;
    Panel("Banner", card, {0.0f, y}, {CardWidth - 40.0f, 100.0f}, color);
    // The label is 20 narrower than the banner, so a long title keeps clear of the banner's ends.
    Label("Title", card, {0.0f, y}, {CardWidth - 60.0f, 100.0f}, title, 52.0f, Palette::Dark);
}

// The coin next to a price.
void CoinMark(RectTransform& parent, const Vector2 centre) { IconImage("Coin", parent, centre, {50.0f, 50.0f}, Icons::Icon::Coin); }

void BuildWin(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 620.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, "Level Complete!", Palette::Banner);
    WinPopup& popup = root.AddComponent<WinPopup>();
    // The text is a placeholder. WinPopup::Setup overwrites it when its arguments carry a level
    // number or a progression service; otherwise "Level 1" stays on screen.
    popup.levelText = Label("LevelText", card, {0.0f, 90.0f}, {520.0f, 90.0f}, "Level 1", 72.0f, Palette::Text);
    Label("Praise", card, {0.0f, -10.0f}, {520.0f, 70.0f}, "Well done!", 40.0f, Palette::SoftText);
    // The second action does nothing in this game, so no second button is shown.
    popup.button1 = Button("ContinueButton", card, {0.0f, -190.0f}, WideButton, "Continue", Palette::Primary, 46.0f);
}

// Serves both lose templates, which differ only in the banner's reason and the hint below it.
// Height, buttons and component are shared, so a change here affects both.
void BuildLose(GameObject& root, const std::string& reason, const std::string& hint) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 720.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, reason, Palette::LoseBanner);
    LosePopup& popup = root.AddComponent<LosePopup>();
    // The component's title field is the level line, not the banner: the banner text is fixed per
    // template and the popup gets no reference to it.
    popup.title = Label("LevelText", card, {0.0f, 150.0f}, {520.0f, 80.0f}, "Level 1", 60.0f, Palette::Text);
    Label("Hint", card, {0.0f, 60.0f}, {520.0f, 90.0f}, hint, 34.0f, Palette::SoftText);
    Label("LifeCost", card, {0.0f, -20.0f}, {520.0f, 60.0f}, "Trying again costs one life.", 30.0f, Palette::SoftText);
    // The upper button is button2 and the lower one button1, so the numbers do not follow the
    // order on screen. Swapping the assignments would swap what the two captions do.
    popup.button2 = Button("TryAgainButton", card, {0.0f, -130.0f}, WideButton, "Try Again", Palette::Primary, 46.0f);
    popup.button1 = Button("LeaveButton", card, {0.0f, -260.0f}, WideButton, "Leave", Palette::Secondary, 40.0f);
}

void BuildNoMoreLives(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 560.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, "No More Lives", Palette::LoseBanner);
    IconImage("Heart", card, {0.0f, 70.0f}, {130.0f, 130.0f}, Icons::Icon::Heart);
    // Created after the heart and centred almost on it, so the number is drawn over the picture.
    // It is a constant: the popup gets no reference to this label.
    Label("HeartCount", card, {0.0f, 72.0f}, {110.0f, 110.0f}, "0", 52.0f, Palette::Text);
    Label("Body", card, {0.0f, -50.0f}, {520.0f, 80.0f}, "Lives come back over time.\nWait for one to play again.",
          30.0f, Palette::SoftText);
    NoMoreLivesPopup& popup = root.AddComponent<NoMoreLivesPopup>();
    popup.closeButton = Button("CloseButton", card, {0.0f, -190.0f}, WideButton, "OK", Palette::Secondary, 44.0f);
}

void BuildSurvey(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 640.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, "Your Opinion", Palette::Banner);
    Label("Body", card, {0.0f, 90.0f}, {520.0f, 150.0f},
          "You have played fifty levels!\nTell us what you think in a short survey.", 34.0f, Palette::Text);
    SurveyPopup& popup = root.AddComponent<SurveyPopup>();
    // As in the lose popup, the main action is button2 and the refusal is button1.
    popup.button2 = Button("SurveyButton", card, {0.0f, -90.0f}, WideButton, "Take the Survey", Palette::Primary, 42.0f);
    popup.button1 = Button("LaterButton", card, {0.0f, -220.0f}, WideButton, "Not Now", Palette::Secondary, 40.0f);
}

void BuildPreLevel(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 560.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, "Ready?", Palette::Banner);
    PreLevelPopup& popup = root.AddComponent<PreLevelPopup>();
    popup.levelText = Label("LevelText", card, {0.0f, 60.0f}, {520.0f, 90.0f}, "Level 1", 64.0f, Palette::Text);
    popup.playButton = Button("PlayButton", card, {0.0f, -120.0f}, WideButton, "Play", Palette::Primary, 48.0f);
    // The centre lies 10 inside the card's corner, here at (290, 270). Half of the 76 wide button
    // is 38, so it reaches 328 and overhangs the card's edge at 300 by 28.
    popup.closeButton = Button("CloseButton", card, {CardWidth * 0.5f - 10.0f, height * 0.5f - 10.0f}, {76.0f, 76.0f},
                               "X", Palette::Danger, 40.0f);
}

// One price button: a caption on the left, the coin and the price on the right.
ValdryButton& PriceButton(RectTransform& card, const std::string& name, const float y, const std::string& caption,
                          const Color& face, Ref<Text>& priceText) {
    // The button starts without a caption because the standard one would lie in the middle, where
    // it would run into the coin and the price. The caption is fetched, filled and moved left
    // below.
    ValdryButton& button = Button(name, card, {0.0f, y}, {480.0f, 110.0f}, "", face, 40.0f);
    RectTransform& face_rect = *GetRectTransform(button.gameObject());
    Text* const empty = Caption(button);
    empty->SetText(caption);
    empty->rectTransform().SetSizeDelta({300.0f, 110.0f});
    empty->rectTransform().SetAnchoredPosition({-80.0f, 0.0f});
    // On a button reaching 240 to the right of its centre, the coin spans 85 to 135 and the price
    // box 130 to 230. Widening either one means moving the caption as well.
    CoinMark(face_rect, {110.0f, 0.0f});
    // Written through the reference parameter, so the caller's field points at this label and the
    // price can be changed later. "100" is only a placeholder.
    priceText = Label("Price", face_rect, {180.0f, 0.0f}, {100.0f, 110.0f}, "100", 44.0f, Palette::Text);
    return button;
}

// Two offer panels lie on the same spot, and so do two price buttons, as alternatives for the
// reason the game stopped and for whether the player can pay. This builder leaves all four active;
// it only hands them to the popup's fields.
void BuildEgp(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 780.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    EgpPopup& popup = root.AddComponent<EgpPopup>();

    // What differs between the two offers; the rest of the panel is built once in the loop.
    struct Case {
        const char* name;
        const char* title;
        const char* offer;
        Icons::Icon picture;
    };
    const Case cases[] = {
        {"OutOfTime", "Out of Time!", "Get 60 more seconds\nand keep playing.", Icons::Icon::Clock},
        {"OutOfSpace", "Out of Space!", "Put the tray's pieces back\ninto the pile and keep playing.",
         Icons::Icon::ClearTray},
    };
    // The name also decides which field receives the panel: "OutOfTime" goes to outOfTimePanel and
    // any other name to outOfMovePanel. Renaming the first case without changing the comparison
    // would send both panels to the same field, and a third case would overwrite outOfMovePanel.
    for (const Case& c : cases) {
        RectTransform& panel = Box(c.name, card, {0.0f, 0.0f}, {CardWidth, height});
        TitleBanner(panel, height, c.title, Palette::LoseBanner);
        // A picture straight on the card, with no face behind it: nothing that reads as a button.
        IconImage("Picture", panel, {0.0f, 160.0f}, {150.0f, 150.0f}, c.picture).SetRaycastTarget(false);
        Label("Offer", panel, {0.0f, 30.0f}, {540.0f, 110.0f}, c.offer, 34.0f, Palette::Text);
        (std::string(c.name) == "OutOfTime" ? popup.outOfTimePanel : popup.outOfMovePanel) = panel.gameObject();
    }
    // The price buttons are created after the panels, so they come later among the card's children
    // and lie over the panels, which are as large as the card.
    ValdryButton& buy = PriceButton(card, "BuyButton", -110.0f, "Continue", Palette::Primary, popup.costTextBuy);
    ValdryButton& cannot =
        PriceButton(card, "CannotAffordButton", -110.0f, "Not enough coins", Palette::Disabled, popup.costTextCannotAfford);
    // Shown instead of the buy button; it tells the player and does nothing.
    cannot.SetInteractable(false);
    // "Not enough coins" is twice as long as "Continue" but has the same 300 wide box, so its font
    // drops from 40 to 32.
    Caption(cannot)->SetFontSize(32.0f);
    popup.buyButton = buy;
    popup.cannotAffordButton = cannot;
    // The same button is stored in two fields. A listener added through either one sits on the
    // same click event, and clearing the listeners through one clears them for both.
    popup.button1 = buy;
    popup.button2 = Button("LeaveButton", card, {0.0f, -260.0f}, WideButton, "No, Thanks", Palette::Secondary, 40.0f);
    // At 44 high it fills the gap between the price button, which ends at -165, and the leave
    // button, which starts at -208. It begins hidden, so the gap looks empty until the text is
    // activated.
    Text& saveFailed = Label("SaveFailedText", card, {0.0f, -185.0f}, {560.0f, 44.0f}, "", 26.0f, Palette::Danger);
    saveFailed.gameObject().SetActive(false);
    popup.saveFailedText = saveFailed;
}

// One mixer channel: caption, its icon (shown struck through at volume 0) and a
// five-step slider with a filled bar.
AudioVolumeController& VolumeRow(RectTransform& parent, const std::string& name, const std::string& caption,
                                 const float y, const Icons::Icon on, const Icons::Icon off) {
    // Within the row's -270 to 270, the caption takes -265 to -115, the icon -106 to -34 and the
    // slider -10 to 270.
    RectTransform& row = Box(name, parent, {0.0f, y}, {540.0f, 110.0f});
    Label("Caption", row, {-190.0f, 0.0f}, {150.0f, 60.0f}, caption, 34.0f, Palette::Text, TextAnchor::MiddleLeft);
    Image& icon = IconImage("Icon", row, {-70.0f, 0.0f}, {72.0f, 72.0f}, on);
    RectTransform& sliderRect = Box("Slider", row, {130.0f, 0.0f}, {280.0f, 44.0f});
    // The track image sits on the slider's own object, so the whole bar has a surface that can be
    // touched.
    Image& track = sliderRect.gameObject().AddComponent<Image>();
    track.SetColor(Palette::Dark);
    Slider& slider = sliderRect.gameObject().AddComponent<Slider>();
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(AudioVolumeController::MaxStep);
    // Whole numbers make the handle value jump between steps, from 0 to MaxStep, instead of
    // sliding through fractions.
    slider.SetWholeNumbers(true);
    GameObject& fillObject = CreateUiObject("Fill", &sliderRect);
    // The fill covers the entire track. Its visible part is set by the image's horizontal fill
    // amount, not by resizing the rectangle.
    Stretch(*GetRectTransform(fillObject));
    Image& fill = fillObject.AddComponent<Image>();
    fill.SetColor(Palette::Primary);
    fill.SetType(Image::Type::Filled);
    fill.SetFillMethod(Image::FillMethod::Horizontal);
    // Without this the fill would lie in front of the track and take the touches meant for it.
    fill.SetRaycastTarget(false);
    // The controller gets only its parts here. It is tied to the audio service and to one mixer
    // parameter later, when SettingsPopup::Setup calls Init on it.
    AudioVolumeController& controller = row.gameObject().AddComponent<AudioVolumeController>();
    controller.slider = &slider;
    controller.imgIcon = &icon;
    controller.imgFill = &fill;
    controller.spriteActive = Icons::SpriteOf(on);
    controller.spriteDeActive = Icons::SpriteOf(off);
    return controller;
}

// Holds three views in one card: settings during a level, settings outside a level, and the
// question before quitting. They share one area and start hidden; SettingsPopup switches between
// them.
void BuildSettings(GameObject& root) {
    RectTransform& rect = MakePopupRoot(root);
    constexpr float height = 860.0f;
    RectTransform& card = Card(rect, {CardWidth, height});
    TitleBanner(card, height, "Settings", Palette::Banner);
    Clicker::SettingsPopup& popup = root.AddComponent<Clicker::SettingsPopup>();

    // Both panels have the same rows and support button, but separate objects for each, so the
    // popup needs a field for each variant. Only the in-game panel has a quit button, which fits
    // the space left below the support button.
    for (const bool inGame : {true, false}) {
        // On this card, 860 high, the panel is 700 high and centred at -40, so its top is at 310,
        // exactly where the banner ends.
        RectTransform& panel = Box(inGame ? "GameSettings" : "MetaSettings", card, {0.0f, -40.0f}, {CardWidth, height - 160.0f});
        AudioVolumeController& sound =
            VolumeRow(panel, "SoundVolume", "Sound", 250.0f, Icons::Icon::SoundOn, Icons::Icon::SoundOff);
        AudioVolumeController& music =
            VolumeRow(panel, "MusicVolume", "Music", 130.0f, Icons::Icon::MusicOn, Icons::Icon::MusicOff);
        Text& userId = Label("UserId", panel, {0.0f, 40.0f}, {540.0f, 50.0f}, "User ID: 0", 28.0f, Palette::SoftText);
        ValdryButton& support =
            Button("SupportButton", panel, {0.0f, -70.0f}, WideButton, "Contact Support", Palette::Secondary, 38.0f);
        if (inGame) {
            popup.goGameSetting = panel.gameObject();
            popup.soundVolumeGame = sound;
            popup.musicVolumeGame = music;
            popup.txtCoreUserIdGame = userId;
            popup.supportButtonGame = support;
            popup.quitButton = Button("QuitButton", panel, {0.0f, -200.0f}, WideButton, "Quit Level", Palette::Danger, 40.0f);
        } else {
            popup.goMetaSetting = panel.gameObject();
            popup.soundVolumeMeta = sound;
            popup.musicVolumeMeta = music;
            popup.txtCoreUserIdMeta = userId;
            popup.supportButtonMeta = support;
        }
        // Stays off until SettingsPopup::InternalShow activates the panel that matches where the
        // popup was opened from.
        panel.gameObject().SetActive(false);
    }
    // Same place and size as the settings panels, because it takes the place of the in-game panel
    // while the question is open.
    RectTransform& confirm = Box("ConfirmQuit", card, {0.0f, -40.0f}, {CardWidth, height - 160.0f});
    Label("Question", confirm, {0.0f, 180.0f}, {540.0f, 80.0f}, "Quit this level?", 48.0f, Palette::Text);
    Label("Warning", confirm, {0.0f, 80.0f}, {540.0f, 90.0f}, "The life you used for it\nis not given back.", 32.0f,
          Palette::SoftText);
    popup.quitButtonConfirm = Button("ConfirmButton", confirm, {0.0f, -80.0f}, WideButton, "Quit", Palette::Danger, 44.0f);
    confirm.gameObject().SetActive(false);
    popup.goConfirmQuit = confirm.gameObject();
    // The close button sits on the card's corner above every panel.
    popup.closeButton = Button("CloseButton", card, {CardWidth * 0.5f - 10.0f, height * 0.5f - 10.0f}, {76.0f, 76.0f},
                               "X", Palette::Danger, 40.0f);
}

void Register(const char* name, void (*build)(GameObject&)) { Templates::Register(name, build); }

}  // namespace

// Each id must be added with a name that is registered above, since the name is the only link
// between an id and its builder. A new popup therefore needs both a registration and an entry in
// the collection.
PopupCollection RegisterAll() {
    Register(Win, BuildWin);
    // A template builder receives just the root, so the lambda supplies the two texts BuildLose
    // needs besides it.
    Templates::Register(LoseOutOfTime, [](GameObject& root) {
        BuildLose(root, "Out of Time!", "The timer ran out before\nthe goals were collected.");
    });
    Templates::Register(LoseOutOfSpace, [](GameObject& root) {
        BuildLose(root, "Out of Space!", "The tray filled up before\nthe goals were collected.");
    });
    Register(NoMoreLives, BuildNoMoreLives);
    Register(Settings, BuildSettings);
    Register(Survey, BuildSurvey);
    Register(PreLevel, BuildPreLevel);
    Register(Egp, BuildEgp);

    PopupCollection popups;
    popups.Add(PopupId::PreLevelPopup, PreLevel);
    popups.Add(PopupId::WinPopup, Win);
    popups.Add(PopupId::LoseOutOfTimePopup, LoseOutOfTime);
    popups.Add(PopupId::SettingsPopup, Settings);
    popups.Add(PopupId::LoseOutOfSpacePopup, LoseOutOfSpace);
    popups.Add(PopupId::SurveyPopup, Survey);
    popups.Add(PopupId::NoMoreLivesPopup, NoMoreLives);
    popups.Add(PopupId::EgpPopup, Egp);
    return popups;
}

}  // namespace Pemble::Tiles::PopupTemplates
