/*
 * Builds the meta, shop, social, splash and map screens in code and registers each builder as a
 * template. A builder covers the root it is given, lays its elements out on a frame of fixed
 * design size, and hands references to them to the screen component it adds. RegisterAll is the
 * way in: it settles on one progression for the meta backgrounds and the map, registers the
 * builders and returns the list that ties screen ids to template names. Stage colours, titles and
 * characters are matched purely by index, so their orders must agree.
 */
#include "Pemble/Tiles/UI/Meta/ScreenTemplates.hpp"

#include <array>
#include <string>
#include <tuple>

#include "../Popups/PopupLayout.hpp"
#include "Engine/Animator.hpp"
#include "Engine/Templates.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/LayoutGroup.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Shared/RUVO/RuvoPopupHandler.hpp"
#include "Pemble/Tiles/LevelProgression/LevelProgressionDebug.hpp"
#include "Pemble/Tiles/UI/Cash/CashComponent.hpp"
#include "Pemble/Tiles/UI/Cash/LifeComponent.hpp"
#include "Pemble/Tiles/UI/Meta/MetaBackGroundChanger.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"
#include "Pemble/Tiles/UI/Meta/ShopScreen.hpp"
#include "Pemble/Tiles/UI/ProgressionScreen/ProgressionScreen.hpp"
#include "Pemble/Tiles/UI/Splash/SplashScreen.hpp"
#include "../ScreenFrame.hpp"
#include "ScreenPalette.hpp"

namespace Pemble::Tiles::ScreenTemplates {

namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace PopupLayout;
using Shared::ValdryButton;

// The titles follow the order of ScreenPalette::Stages, and the same index is cast to a
// ProgressionItemCharacters; a new or moved stage must be changed in all three.
constexpr std::array<const char*, 8> StageTitles = {"Sunny Meadow", "Blue Lagoon", "Desert Dunes", "Autumn Woods",
                                                    "Lavender Hills", "Coral Reef", "Snow Peaks", "Starry Night"};

// A screen's root: stretched over the canvas, taking the taps its buttons miss.
RectTransform& ScreenRoot(GameObject& root, const Color& color) {
    // A root that already has a RectTransform keeps it; otherwise one is added.
    RectTransform& rect =
        root.GetComponent<RectTransform>() != nullptr ? *root.GetComponent<RectTransform>() : root.AddComponent<RectTransform>();
    Stretch(rect);
    Image& fill = root.AddComponent<Image>();
    fill.SetColor(color);
    fill.SetRaycastTarget(true);
    return rect;
}

// The 720 x 1280 frame the screen's elements are laid out on, scaled to fit the screen.
RectTransform& Frame(RectTransform& root) {
    // Elements are placed by their centre, measured from the frame's centre with y up, so the
    // design area runs from -360 to 360 across and from -640 to 640 in height.
    RectTransform& frame = Box("Frame", root, {0.0f, 0.0f}, {ScreenFrame::DesignWidth, ScreenFrame::DesignHeight});
    frame.gameObject().AddComponent<ScreenFrame>();
    return frame;
}

// A full-screen picture under everything else.
Image& FullScreen(const std::string& name, RectTransform& parent, const Color& color) {
    GameObject& object = CreateUiObject(name, &parent);
    Stretch(*GetRectTransform(object));
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    // Lets taps fall through to the screen root, which takes them.
    image.SetRaycastTarget(false);
    return image;
}

// The banner across the top of a screen with its title.
void TitleBar(RectTransform& root, const std::string& title) {
    // At centre 560 and height 140 the bar covers y from 490 to 630, so a screen's content has to
    // stay below 490.
    Panel("TitleBar", root, {0.0f, 560.0f}, {720.0f, 140.0f}, ScreenPalette::Bar);
    Label("Title", root, {0.0f, 560.0f}, {600.0f, 120.0f}, title, 60.0f, Palette::Text);
}

// A text over its object that punches its scale when its animator's trigger is set.
void AddPunch(Text& text) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Punch";
    auto idle = std::make_shared<AnimationClip>("Idle");
    // Holds the scale at 1 on all axes, so the text rests at its normal size.
    idle->SetScaleCurves("", AnimationCurve::Constant(0.0f, 0.1f, 1.0f), AnimationCurve::Constant(0.0f, 0.1f, 1.0f),
                         AnimationCurve::Constant(0.0f, 0.1f, 1.0f));
    auto punch = std::make_shared<AnimationClip>("Punch");
    // Grows to 1.35 at 0.12 seconds and is back at 1 by 0.3, the size Idle holds, so the change of
    // state shows no jump. The third axis stays at 1.
    const AnimationCurve up({{0.0f, 1.0f}, {0.12f, 1.35f}, {0.3f, 1.0f}});
    punch->SetScaleCurves("", up, up, AnimationCurve::Constant(0.0f, 0.3f, 1.0f));
    // Idle loops while nothing happens; Punch plays once. The transitions below refer to the
    // states by these names.
    for (const auto& [name, clip, loop] : {std::tuple{"Idle", idle, true}, std::tuple{"Punch", punch, false}}) {
        AnimatorState state;
        state.name = name;
        state.clip = clip;
        state.loop = loop;
        controller->states.push_back(state);
    }
    // Uses CashComponent's own constant for the trigger, so the name set there and the one awaited
    // here cannot drift apart.
    controller->transitions.push_back({"", "Punch", {{AnimatorCondition::Kind::Trigger, CashComponent::PunchTrigger, 0.0f}}, false});
    // The way back has no condition, so no second trigger is needed to return to Idle.
    controller->transitions.push_back({"Punch", "Idle", {}, true});
    controller->defaultState = "Idle";
    text.gameObject().AddComponent<Animator>().controller = controller;
}

// The coin balance: a coin, the amount, and the whole plate a button to the shop.
ValdryButton& CoinPlate(RectTransform& root, const Vector2 centre) {
    // The button gets an empty caption because that caption is reused below as the amount, which
    // saves a second text on the plate.
    ValdryButton& button = Button("CashButton", root, centre, {210.0f, 84.0f}, "", ScreenPalette::Plate, 40.0f);
    RectTransform& plate = *GetRectTransform(button.gameObject());
    IconImage("Coin", plate, {-70.0f, 0.0f}, {64.0f, 64.0f}, Icons::Icon::Coin);
    Text& amount = *Caption(button);
    // Shifts the caption right to make room for the coin: the coin covers x from -102 to -38 and
    // the amount from -40 to 100, inside a plate reaching from -105 to 105.
    amount.rectTransform().SetAnchoredPosition({30.0f, 0.0f});
    amount.rectTransform().SetSizeDelta({140.0f, 84.0f});
    amount.SetColor(Palette::Coin);
    CashComponent& cash = plate.gameObject().AddComponent<CashComponent>();
    cash.cashText = amount;
    // The animator goes on the amount's own object, so the punch scales the number and not the
    // plate.
    AddPunch(amount);
    return button;
}

// The lives: a heart with the count, and the countdown (or "FULL") beside it.
void LifePlate(RectTransform& root, const Vector2 centre) {
    Image& plate = Panel("Lives", root, centre, {230.0f, 84.0f}, ScreenPalette::Plate);
    RectTransform& rect = plate.rectTransform();
    IconImage("Heart", rect, {-75.0f, 0.0f}, {76.0f, 76.0f}, Icons::Icon::Heart);
    LifeComponent& lives = rect.gameObject().AddComponent<LifeComponent>();
    // Centred over the heart, 2 units up, and created after it. The heart covers x from -113 to
    // -37, and the timer starts at -40 beside it.
    lives.lifeText = Label("LifeCount", rect, {-75.0f, 2.0f}, {64.0f, 64.0f}, "5", 36.0f, Palette::Text);
    lives.lifeTimer = Label("LifeTimer", rect, {35.0f, 0.0f}, {150.0f, 84.0f}, LifeComponent::FullText, 38.0f, Palette::Text);
}

// One background per stage, each marked with its stage's character.
MetaBackGroundChanger& Backgrounds(RectTransform& root, std::shared_ptr<const ProgressionCollection> progression) {
    GameObject& holder = CreateUiObject("Backgrounds", &root);
    // The holder is stretched over the root and not placed in the frame, so the pictures fill the
    // screen whatever its proportions.
    Stretch(*GetRectTransform(holder));
    MetaBackGroundChanger& changer = holder.AddComponent<MetaBackGroundChanger>();
    // The same shared collection drives the map, so both agree on which levels belong to a stage.
    changer.progressionCollection = std::move(progression);
    for (std::size_t i = 0; i < ScreenPalette::Stages.size(); ++i) {
        Image& picture = FullScreen("Background" + std::to_string(i), *GetRectTransform(holder), ScreenPalette::Stages[i]);
        RectTransform& rect = picture.rectTransform();
        // A lighter hill across the lower part gives the stage some depth.
        Image& hill = Panel("Hill", rect, {0.0f, 0.0f}, {0.0f, 0.0f}, ScreenPalette::Hill(i));
        // The panel is created with no size, since the anchors decide it: full width and the lower
        // 42 percent of the picture, with a zero size delta adding nothing. On a picture 1280 high
        // the hill is about 538 high.
        hill.rectTransform().SetAnchorMin({0.0f, 0.0f});
        hill.rectTransform().SetAnchorMax({1.0f, 0.42f});
        hill.rectTransform().SetSizeDelta({0.0f, 0.0f});
        hill.rectTransform().SetAnchoredPosition({0.0f, 0.0f});
        MetaBackgroundItem& item = picture.gameObject().AddComponent<MetaBackgroundItem>();
        // MetaBackGroundChanger::Set compares this value with the level's character to choose the
        // picture.
        item.character = static_cast<ProgressionItemCharacters>(i);
        changer.backGrounds.emplace_back(item);
        // Shows the first stage alone until Set picks one for the actual level.
        picture.gameObject().SetActive(i == 0);
    }
    return changer;
}

// The picker's number entry: a white face the field tints (green or red as typed), a
// placeholder and the typed text.
InputField& LevelEntry(RectTransform& parent, const Vector2 centre, const Vector2 size) {
    RectTransform& rect = Box("InputField", parent, centre, size);
    Image& face = rect.gameObject().AddComponent<Image>();
    face.SetColor(Color::White());
    // The face has to take taps, as it is the part of the field that can be hit.
    face.SetRaycastTarget(true);
    InputField& field = rect.gameObject().AddComponent<InputField>();
    field.SetTargetGraphic(&face);
    // Placeholder and typed text fill the same box, so the digits appear where the hint stood.
    field.SetPlaceholder(&Label("Placeholder", rect, {0.0f, 0.0f}, size, "Level", 40.0f, Palette::Disabled));
    field.SetTextComponent(&Label("Text", rect, {0.0f, 0.0f}, size, "", 44.0f, Palette::Dark));
    return field;
}

// The debug level picker, hidden (the meta screen hides it again at every show): a small
// button that opens its panel with the number entry, the digits 0 to 9, one level down
// and up, load, clear, the published and test buttons, and close.
void LevelPicker(RectTransform& frame, MetaScreen& screen) {
    GameObject& object = CreateUiObject("LevelProgressionDebug", &frame);
    RectTransform& rect = *GetRectTransform(object);
    Stretch(rect);
    LevelProgressionDebug& picker = object.AddComponent<LevelProgressionDebug>();
    // This button is a child of the picker object and not of the panel, so it stays reachable
    // while the panel is closed. It covers y from 438 to 502, just under the top bar, which ends
    // at 520.
    picker.levelSelectorButton =
        Button("LevelSelectorButton", rect, {-290.0f, 470.0f}, {120.0f, 64.0f}, "Lv", Palette::Secondary, 30.0f);

    RectTransform& panel = Box("LevelSelector", rect, {0.0f, 0.0f}, {640.0f, 900.0f});
    Image& card = panel.gameObject().AddComponent<Image>();
    card.SetColor(Palette::Card);
    // The card takes taps, so they do not reach the play button behind the panel.
    card.SetRaycastTarget(true);
    Label("Title", panel, {0.0f, 380.0f}, {600.0f, 80.0f}, "Pick a level", 44.0f);
    picker.levelSelector = panel.gameObject();
    picker.inputField = LevelEntry(panel, {0.0f, 280.0f}, {420.0f, 90.0f});
    // The button at index i types the digit i: 0 to 4 above, 5 to 9 below.
    for (int digit = 0; digit < 10; ++digit) {
        // Five columns 120 apart in two rows: digit 7 has column 7 % 5 = 2, so it sits at x = -240
        // + 240 = 0 in the lower row, y = 50.
        const Vector2 centre{-240.0f + 120.0f * static_cast<float>(digit % 5), digit < 5 ? 160.0f : 50.0f};
        picker.numberButtons.emplace_back(Button("Digit" + std::to_string(digit), panel, centre, {100.0f, 90.0f},
                                                 std::to_string(digit), Palette::Secondary, 44.0f));
    }
    // The size for two buttons a row: centred at -150 and 150, they cover -290 to -10 and 10 to
    // 290, leaving a gap of 20.
    const Vector2 half{280.0f, 90.0f};
    picker.decLevelButton = Button("DecLevelButton", panel, {-150.0f, -70.0f}, half, "-1", Palette::Secondary, 40.0f);
    picker.incLevelButton = Button("IncLevelButton", panel, {150.0f, -70.0f}, half, "+1", Palette::Secondary, 40.0f);
    picker.loadButton = Button("LoadButton", panel, {-150.0f, -180.0f}, half, "Load", Palette::Primary, 40.0f);
    picker.clearButton = Button("ClearButton", panel, {150.0f, -180.0f}, half, "Clear", Palette::Danger, 40.0f);
    picker.publishedButton = Button("PublishedButton", panel, {-150.0f, -290.0f}, half, "Published", Palette::Banner, 40.0f);
    picker.testButton = Button("TestButton", panel, {150.0f, -290.0f}, half, "Test", Palette::Banner, 40.0f);
    picker.closeButton = Button("CloseButton", panel, {0.0f, -395.0f}, half, "Close", Palette::Secondary, 40.0f);
    picker.buttonThreshold = 50;
    // Picker and screen refer to each other: the picker holds the screen here, and the screen
    // holds the picker's object below so that it can hide it.
    picker.metaScreen = screen;
    panel.gameObject().SetActive(false);  // opened by the selector button

    // Hidden separately from the panel: once this object is switched on, just the selector button
    // shows, and the panel stays closed until asked for.
    object.SetActive(false);
    screen.levelProgressionDebug = object;
}

void BuildMeta(GameObject& root, const std::shared_ptr<const ProgressionCollection>& progression) {
    RectTransform& screenRect = ScreenRoot(root, ScreenPalette::Stages[0]);
    // Built before the frame, so the pictures lie behind the elements placed on it.
    MetaBackGroundChanger& backgrounds = Backgrounds(screenRect, progression);
    RectTransform& rect = Frame(screenRect);
    Panel("TopBar", rect, {0.0f, 580.0f}, {720.0f, 120.0f}, ScreenPalette::Bar);
    MetaScreen& screen = root.AddComponent<MetaScreen>();
    screen.backGroundChanger = backgrounds;
    // The three items of the top bar fit side by side: coins cover x from -340 to -130, lives from
    // -115 to 115 and settings from 155 to 345.
    screen.cashButton = CoinPlate(rect, {-235.0f, 580.0f});
    LifePlate(rect, {0.0f, 580.0f});
    screen.settingsButton =
        Button("SettingsButton", rect, {250.0f, 580.0f}, {190.0f, 84.0f}, "Settings", Palette::Secondary, 34.0f);

    // Created before the plate and 12 units larger each way, which leaves a border 6 units wide
    // around it.
    Panel("LevelPlateEdge", rect, {0.0f, 190.0f}, {532.0f, 182.0f}, Palette::CardEdge);
    Panel("LevelPlate", rect, {0.0f, 190.0f}, {520.0f, 170.0f}, Palette::Card);
    // A starting text; MetaScreen::UpdateLevelText replaces it when the screen is enabled with a
    // progression service.
    screen.levelCounterText = Label("LevelText", rect, {0.0f, 190.0f}, {500.0f, 150.0f}, "Level 1", 84.0f, Palette::Text);
    screen.playButton = Button("PlayButton", rect, {0.0f, -110.0f}, {460.0f, 150.0f}, "Play", Palette::Primary, 72.0f);

    Panel("BottomBar", rect, {0.0f, -570.0f}, {720.0f, 140.0f}, ScreenPalette::Bar);
    screen.shopButton = Button("ShopButton", rect, {-230.0f, -570.0f}, {210.0f, 104.0f}, "Shop", Palette::Banner, 44.0f);
    screen.progressionButton =
        Button("ProgressionButton", rect, {0.0f, -570.0f}, {210.0f, 104.0f}, "Map", Palette::Secondary, 44.0f);
    screen.socialButton = Button("SocialButton", rect, {230.0f, -570.0f}, {210.0f, 104.0f}, "Friends", Palette::Banner, 44.0f);
    // Shop and Friends have the Banner colour, so their captions are set dark, unlike the Map
    // button's. The list copies the references, but they still point to the same buttons.
    for (const Engine::Ref<ValdryButton>& button : {screen.shopButton, screen.socialButton}) {
        Caption(*button)->SetColor(Palette::Dark);
    }
    // Comes last so that the open panel lies over the other elements, and because it needs the
    // finished screen component.
    LevelPicker(rect, screen);
}

// One layout for the shop and the social screen, which differ in their texts and in the button
// leading to the other one. The caller's crossCaption must name that other screen: \"Friends\" for
// the shop, \"Shop\" for the social screen.
template <typename S>
void BuildPlaceholder(GameObject& root, const std::string& title, const std::string& body, const std::string& crossCaption) {
    RectTransform& rect = Frame(ScreenRoot(root, ScreenPalette::Placeholder));
    TitleBar(rect, title);
    RectTransform& card = Card(rect, {600.0f, 420.0f}, 80.0f);
    Label("ComingSoon", card, {0.0f, 80.0f}, {540.0f, 90.0f}, "Coming soon", 56.0f, Palette::Coin);
    Label("Body", card, {0.0f, -60.0f}, {540.0f, 140.0f}, body, 34.0f, Palette::SoftText);
    S& screen = root.AddComponent<S>();
    screen.homeButton = Button("HomeButton", rect, {-150.0f, -520.0f}, {260.0f, 110.0f}, "Home", Palette::Primary, 46.0f);
    ValdryButton& cross = Button("CrossButton", rect, {150.0f, -520.0f}, {260.0f, 110.0f}, crossCaption, Palette::Secondary, 46.0f);
    // The choice has to be made at compile time: a plain if would require each screen type to have
    // both socialButton and shopButton.
    if constexpr (std::is_same_v<S, ShopScreen>) {
        screen.socialButton = cross;
    } else {
        screen.shopButton = cross;
    }
}

// The map's stages are sized so that all eight fit its view: the whole map shows on open.
constexpr float StageHeight = 100.0f;
constexpr float StageSpacing = 12.0f;

// One stage on the map: its art colour, title and range, a padlock look and an open look.
ProgressionScreenItem& StageView(RectTransform& content, const std::size_t index) {
    GameObject& object = CreateUiObject("Stage" + std::to_string(index), &content);
    RectTransform& rect = *GetRectTransform(object);
    // The size is set directly and again as the preferred size below, which the column's layout
    // group reads, so both must agree.
    rect.SetSizeDelta({600.0f, StageHeight});
    LayoutElement& layout = object.AddComponent<LayoutElement>();
    layout.preferredHeight = StageHeight;
    layout.preferredWidth = 600.0f;
    Image& face = object.AddComponent<Image>();
    face.SetColor(ScreenPalette::Stages[index]);
    // Lets drags and taps pass to the scroll view's own background.
    face.SetRaycastTarget(false);
    ProgressionScreenItem& item = object.AddComponent<ProgressionScreenItem>();
    item.character = static_cast<ProgressionItemCharacters>(index);
    // Title and range start empty and end at x = 200, just short of the icon, which begins at 203.
    // They are kept in lists on the item, so a text added later has to be appended there too.
    item.titles.emplace_back(Label("Title", rect, {-40.0f, 20.0f}, {480.0f, 50.0f}, "", 38.0f, Palette::Text));
    item.levels.emplace_back(Label("Levels", rect, {-40.0f, -24.0f}, {480.0f, 40.0f}, "", 28.0f, Palette::Text));

    // The check mark and the padlock share the same spot, so just one of the two looks should be
    // active at a time; both are active as built.
    item.unlocked = IconImage("Unlocked", rect, {245.0f, 0.0f}, {84.0f, 84.0f}, Icons::Icon::Check).gameObject();
    // The padlock look dims the whole stage.
    Image& shade = Panel("Locked", rect, {0.0f, 0.0f}, {600.0f, StageHeight}, ScreenPalette::LockShade);
    // A child of the shade, so switching the locked object on or off moves the dimming and the
    // padlock together.
    IconImage("Padlock", shade.rectTransform(), {245.0f, 0.0f}, {84.0f, 84.0f}, Icons::Icon::Lock);
    item.locked = shade.gameObject();
    return item;
}

void BuildProgression(GameObject& root, const std::shared_ptr<const ProgressionCollection>& progression) {
    RectTransform& rect = Frame(ScreenRoot(root, ScreenPalette::Placeholder));
    TitleBar(rect, "Level Map");
    ProgressionScreen& screen = root.AddComponent<ProgressionScreen>();
    screen.progressionCollection = progression;

    RectTransform& viewport = Box("ScrollView", rect, {0.0f, 20.0f}, {640.0f, 920.0f});
    Image& well = viewport.gameObject().AddComponent<Image>();
    well.SetColor(ScreenPalette::Bar);
    // Gives the scroll view something to be hit on, as the stages themselves ignore taps; without
    // it a drag over them would miss the view.
    well.SetRaycastTarget(true);
    // Cuts off stages scrolled beyond the view's edges.
    viewport.gameObject().AddComponent<RectMask2D>();
    ScrollRect& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    scroll.scrollSensitivity = 40.0f;

    GameObject& contentObject = CreateUiObject("Content", &viewport);
    RectTransform& content = *GetRectTransform(contentObject);
    // Anchors and pivot at the top centre make position 0 mean that the content's top meets the
    // view's top, and extra height extends downwards.
    content.SetAnchorMin({0.5f, 1.0f});
    content.SetAnchorMax({0.5f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    constexpr float spacing = StageSpacing;
    // Eight stages with their gaps plus one more gap: 8 * 112 + 12 = 908, which fits the view's
    // 920. It equals the column's own sum of 800 for stages, 84 for seven gaps and 24 for padding,
    // so change them together.
    const float height = static_cast<float>(ScreenPalette::Stages.size()) * (StageHeight + spacing) + spacing;
    content.SetSizeDelta({600.0f, height});
    content.SetAnchoredPosition({0.0f, 0.0f});
    VerticalLayoutGroup& column = contentObject.AddComponent<VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = RectOffset{0.0f, 0.0f, spacing, spacing};
    // Keeps each stage at its preferred height instead of stretching it over spare room.
    column.childForceExpandHeight = false;
    column.childAlignment = TextAnchor::UpperCenter;
    scroll.SetContent(&content);
    scroll.SetViewport(&viewport);
    // The capture refers to the component itself, not to this function's local name, so it stays
    // valid after the builder returns for as long as the component exists.
    scroll.onValueChanged.AddListener([&screen](const Vector2 position) { screen.OnValueChanged(position); });
    screen.scrollRect = scroll;
    for (std::size_t i = 0; i < ScreenPalette::Stages.size(); ++i) {
        // Added in stage order, so an item's index equals its stage and its place from the top.
        screen.items.emplace_back(StageView(content, i));
    }
    screen.homeButton = Button("HomeButton", rect, {0.0f, -560.0f}, {300.0f, 110.0f}, "Home", Palette::Primary, 46.0f);
}

void BuildSplash(GameObject& root) {
    RectTransform& rect = Frame(ScreenRoot(root, ScreenPalette::Splash));
    Panel("Glow", rect, {0.0f, 120.0f}, {560.0f, 560.0f}, ScreenPalette::SplashGlow);
    // Three tiles under the title hint at the game.
    for (int i = 0; i < 3; ++i) {
        // Tiles 120 wide at x = -150, 0 and 150 leave gaps of 30 between them.
        Panel("Tile" + std::to_string(i), rect, {-150.0f + 150.0f * static_cast<float>(i), 20.0f}, {120.0f, 120.0f},
              ScreenPalette::SplashTiles[static_cast<std::size_t>(i)]);
    }
    // Takes the title from a default GameLinks, not from one registered in the container.
    Label("Title", rect, {0.0f, 240.0f}, {640.0f, 160.0f}, GameLinks{}.gameTitle, 120.0f, Palette::Text);
    Label("Loading", rect, {0.0f, -420.0f}, {640.0f, 70.0f}, "Loading...", 40.0f, Palette::SoftText);
    Code::Tiles::UI::SplashScreen& screen = root.AddComponent<Code::Tiles::UI::SplashScreen>();
    // The terms-of-use handler waits inactive until the splash shows it.
    GameObject& handlerObject = CreateUiObject("TermsOfUse", &rect);
    // Switched off before the handler is added, so the component is never attached to an active
    // object; keep this order.
    handlerObject.SetActive(false);
    screen.popupHandler = handlerObject.AddComponent<Vesk::Pemble::Shared::RUVO::RuvoPopupHandler>();
}

}  // namespace

std::shared_ptr<const ProgressionCollection> DefaultProgression() {
    auto collection = std::make_shared<ProgressionCollection>();
    for (std::size_t i = 0; i < StageTitles.size(); ++i) {
        // Ten levels a stage, counted from 1 with both ends included: stage 0 covers 1 to 10 and
        // stage 7 covers 71 to 80.
        const auto first = static_cast<std::int32_t>(i * 10 + 1);
        collection->items.push_back({static_cast<ProgressionItemCharacters>(i), first, first + 9, StageTitles[i]});
    }
    return collection;
}

ScreenCollection RegisterAll(std::shared_ptr<const ProgressionCollection> progression) {
    // Must happen before the builders below capture the pointer, so that neither of them receives
    // a null collection.
    if (!progression) {
        progression = DefaultProgression();
    }
    // The lambda holds its own shared pointer, which keeps the collection alive for screens built
    // long after this function returns.
    Templates::Register(Meta, [progression](GameObject& root) { BuildMeta(root, progression); });
    Templates::Register(Shop, [](GameObject& root) {
        BuildPlaceholder<ShopScreen>(root, "Shop", "Coin packs and boosters\nwill be sold here.", "Friends");
    });
    Templates::Register(Social, [](GameObject& root) {
        BuildPlaceholder<SocialScreen>(root, "Friends", "Play with your friends\nand compare your progress.", "Shop");
    });
    // Passed directly, as the splash needs no data beyond its root.
    Templates::Register(Splash, BuildSplash);
    Templates::Register(Progression, [progression](GameObject& root) { BuildProgression(root, progression); });

    ScreenCollection screens;
    // The names must be the ones registered above, since they are the link from a screen id to its
    // builder.
    screens.Add(ScreenId::MetaScreen, Meta);
    screens.Add(ScreenId::ShopScreen, Shop);
    screens.Add(ScreenId::SocialScreen, Social);
    screens.Add(ScreenId::SplashScreen, Splash);
    screens.Add(ScreenId::ProgressionScreen, Progression);
    return screens;
}

}  // namespace Pemble::Tiles::ScreenTemplates
