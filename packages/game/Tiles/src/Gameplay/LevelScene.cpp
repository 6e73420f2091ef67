/*
 * Builds a level's scene in code: camera and light, the walled board, the kill zone, the tray with
 * its slots and, on request, the HUD. BuildLevelScene runs the builders in turn and gathers the
 * components they return in a LevelScene. The world objects take their places from the shared
 * LevelSceneLayout constants, so that board, tray and camera line up. The HUD is laid out in
 * canvas units on a 720 wide reference, and its widgets are stored in the UIManager that drives
 * them.
 */
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"

#include <memory>
#include <string>

#include "Engine/AnimationClip.hpp"
#include "Engine/AnimationCurve.hpp"
#include "Engine/BoxCollider.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Light.hpp"
#include "Engine/MeshFilter.hpp"
#include "Engine/MeshRenderer.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Engine/Transform.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/LayoutGroup.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "../UI/Popups/PopupLayout.hpp"

namespace Pemble::Tiles {

namespace {

using namespace Engine;
using namespace Engine::UI;
namespace L = LevelSceneLayout;

GameObject& AddMeshObject(const char* name, const MeshPtr& mesh, const MaterialPtr& material, Transform* parent) {
    GameObject& object = GameObject::Create(name, parent);
    object.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    return object;
}

void BuildCameraAndLight(LevelScene& scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    // High and in front of the tray, looking down over the tray onto the pile.
    cameraObject.transform().SetPosition(Vector3(L::BoardCenterX, 23.0f, -14.5f));
    // Camera and target share the same x, so the board is centred left to right. Dropping 23 over
    // a distance of 14.7 tilts the view about 57 degrees down.
    cameraObject.transform().LookAt(Vector3(L::BoardCenterX, 0.0f, 0.2f));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetFieldOfView(42.0f);
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(glm::vec4(0.14f, 0.2f, 0.33f, 1.0f));
    scene.camera = camera;

    GameObject& lightObject = GameObject::Create("Directional Light");
    lightObject.transform().SetRotation(Math::Euler(60.0f, 25.0f, 0.0f));
    Light& light = lightObject.AddComponent<Light>();
    light.shadows = LightShadows::Soft;
    light.intensity = 1.05f;
}

void BuildBoard() {
    const MaterialPtr boardMaterial = Material::CreateLit(glm::vec4(0.93f, 0.74f, 0.42f, 1.0f));
    boardMaterial->smoothness = 0.15f;
    GameObject& board =
        AddMeshObject("Board", ProceduralMesh::Slab(L::BoardWidth, L::BoardDepth, 0.3f), boardMaterial, nullptr);
    board.transform().SetPosition(Vector3(L::BoardCenterX, 0.0f, L::BoardCenterZ));
    // Nothing lies below the board for its shadow to fall on.
    board.GetComponent<MeshRenderer>()->castShadows = false;
    // The floor box runs from y -0.3 to 0, so pieces come to rest at y 0, the height of the board
    // object's origin.
    BoxCollider& floor = board.AddComponent<BoxCollider>();
    floor.SetSize(Vector3(L::BoardWidth, 0.3f, L::BoardDepth));
    floor.SetCenter(Vector3(0.0f, -0.15f, 0.0f));

    const MaterialPtr wallMaterial = Material::CreateLit(glm::vec4(0.55f, 0.33f, 0.2f, 1.0f));
    constexpr float t = 0.35f;
    constexpr float h = 0.7f;
    struct Wall {
        Vector3 size;
        Vector3 position;
        // Only a reference, so the meshes must outlive the array; they do, as locals of the same
        // function.
        const MeshPtr& mesh;
    };
    // Opposite walls share one mesh, so they are drawn together.
    const Vector3 across(L::BoardWidth + 2 * t, h, t);
    // The across walls are longer by 2 * t and fill the corners, while these span just the board's
    // depth, so the four meet without overlapping.
    const Vector3 along(t, h, L::BoardDepth);
    const MeshPtr acrossMesh = ProceduralMesh::Box(across);
    const MeshPtr alongMesh = ProceduralMesh::Box(along);
    // Positions are relative to the board's centre, which the loop adds. Half the board plus half
    // a wall puts each inner face exactly on the board's edge.
    const Wall walls[] = {
        {across, {0.0f, h * 0.5f, -(L::BoardDepth + t) * 0.5f}, acrossMesh},
        {across, {0.0f, h * 0.5f, (L::BoardDepth + t) * 0.5f}, acrossMesh},
        {along, {-(L::BoardWidth + t) * 0.5f, h * 0.5f, 0.0f}, alongMesh},
        {along, {(L::BoardWidth + t) * 0.5f, h * 0.5f, 0.0f}, alongMesh},
    };
    for (const Wall& wall : walls) {
        GameObject& object = AddMeshObject("Wall", wall.mesh, wallMaterial, nullptr);
        object.transform().SetPosition(wall.position + Vector3(L::BoardCenterX, 0.0f, L::BoardCenterZ));
        // Invisible height above the rim keeps falling pieces on the board.
        BoxCollider& collider = object.AddComponent<BoxCollider>();
        // The box is 0.7 + 14 = 14.7 high and centred 7 above the wall's own centre at 0.35, so it
        // reaches from y 0 to 14.7. Raising the size without moving the centre by half as much
        // would push it below the floor.
        collider.SetSize(Vector3(wall.size.x, wall.size.y + 14.0f, wall.size.z));
        collider.SetCenter(Vector3(0.0f, 7.0f, 0.0f));
    }
}

KillZone& BuildKillZone() {
    GameObject& object = GameObject::Create("KillZone");
    object.transform().SetPosition(Vector3(L::BoardCenterX, L::KillZoneY, L::BoardCenterZ));
    BoxCollider& zone = object.AddComponent<BoxCollider>();
    zone.SetSize(Vector3(80.0f, 2.0f, 80.0f));
    // As a trigger the box reports what enters it, which is what KillZone::OnTriggerEnter relies
    // on, instead of holding pieces up like the floor.
    zone.SetIsTrigger(true);
    return object.AddComponent<KillZone>();
}

// Scales from 1 up to the peak at 40% of the length and back to 1, with flat tangents so that the
// motion eases at each key. A peak of 1.4 over 0.3 seconds is reached after 0.12 seconds. Ending
// at 1 leaves the object at its normal size, and one curve on all three axes keeps its
// proportions.
std::shared_ptr<AnimationClip> PulseClip(const char* name, const float peak, const float length) {
    auto clip = std::make_shared<AnimationClip>(name);
    const AnimationCurve pulse(std::vector<Keyframe>{{0.0f, 1.0f, 0.0f, 0.0f}, {length * 0.4f, peak, 0.0f, 0.0f},
                                                     {length, 1.0f, 0.0f, 0.0f}});
    clip->SetScaleCurves("", pulse, pulse, pulse);
    return clip;
}

Animation& AddClipAnimation(GameObject& object, const std::shared_ptr<AnimationClip>& clip) {
    Animation& animation = object.AddComponent<Animation>();
    // Off, so that the pulse does not run as soon as the object appears. The clip is both
    // registered under its name and set as the default.
    animation.playAutomatically = false;
    animation.AddClip(clip, clip->name);
    animation.clip = clip;
    return animation;
}

// Each slot sounds how full the tray has become as a piece settles in it: the same note
// for the first three, rising for the fourth and fifth, the sixth and the last.
std::int32_t SlotPlacementSound(const int index) {
    using Vaula::Common::VaulaEventsEnums;
    switch (index) {
        case 0:
        case 1:
        case 2: return Vaula::Common::ToInt(VaulaEventsEnums::Tray_Fill_1_3);
        case 3:
        case 4: return Vaula::Common::ToInt(VaulaEventsEnums::Tray_Fill_4_5);
        case 5: return Vaula::Common::ToInt(VaulaEventsEnums::Tray_Fill_6);
        case 6: return Vaula::Common::ToInt(VaulaEventsEnums::Tray_Fill_7);
        // Slots from the eighth on get the silent value, so a longer tray needs further cases
        // here.
        default: return Slot::SilentPlacementSound;
    }
}

Board& BuildTray(const int slotCount) {
    GameObject& trayObject = GameObject::Create("Tray");
    // One spacing per slot plus 0.4, which leaves a margin of 0.2 beyond the end slots' share of
    // the bar.
    const float width = L::SlotSpacing * static_cast<float>(slotCount) + 0.4f;
    const MaterialPtr trayMaterial = Material::CreateLit(glm::vec4(0.32f, 0.2f, 0.14f, 1.0f));
    GameObject& bar = AddMeshObject("TrayBar", ProceduralMesh::Slab(width, 1.5f, 0.25f), trayMaterial,
                                    &trayObject.transform());
    bar.transform().SetPosition(Vector3(L::BoardCenterX, 0.0f, L::TrayZ));
    // Its shadow would fall below the board's top, where nothing is drawn.
    bar.GetComponent<MeshRenderer>()->castShadows = false;
    // The Board component sits on the tray and owns the slots; the object named "Board" is just
    // the floor the pieces lie on.
    Board& board = trayObject.AddComponent<Board>();
    const MaterialPtr slotMaterial = Material::CreateLit(glm::vec4(0.98f, 0.9f, 0.72f, 1.0f));
    const MeshPtr slotMesh = ProceduralMesh::Slab(1.15f, 1.15f, 0.06f);
    // One clip serves all the slots; each slot gets an Animation component of its own, so they can
    // pulse independently.
    const std::shared_ptr<AnimationClip> slotPulse = PulseClip("SlotPulse", 1.12f, 0.2f);
    for (int i = 0; i < slotCount; ++i) {
        GameObject& slotObject = AddMeshObject(("Slot" + std::to_string(i)).c_str(), slotMesh, slotMaterial,
                                               &trayObject.transform());
        // Centres the row on BoardCenterX: 7 slots have offsets from -3 to 3 spacings, 4 slots
        // from -1.5 to 1.5.
        const float x = L::BoardCenterX + (static_cast<float>(i) - static_cast<float>(slotCount - 1) * 0.5f) * L::SlotSpacing;
        // Raised above the bar, which stands at y 0, by the slot slab's own thickness of 0.06.
        slotObject.transform().SetPosition(Vector3(x, 0.06f, L::TrayZ));
        Slot& slot = slotObject.AddComponent<Slot>();
        slot.addAnim = AddClipAnimation(slotObject, slotPulse);
        slot.placementSound = SlotPlacementSound(i);
        // The warning: red sparks rising from the last slot while it is the only one left.
        GameObject& warnObject = GameObject::Create("Warn", &slotObject.transform());
        ParticleSystem& warn = warnObject.AddComponent<ParticleSystem>();
        warn.looping = true;
        warn.playOnAwake = false;
        warn.rateOverTime = 24.0f;
        warn.startLifetime = 0.6f;
        warn.startSpeed = 1.6f;
        warn.startSize = 0.16f;
        warn.startColor = glm::vec4(1.0f, 0.25f, 0.15f, 1.0f);
        warn.shape = ParticleShape::Cone;
        warn.endAlphaMultiplier = 0.0f;
        // Hidden at first. With playOnAwake off as well, nothing is emitted while the tray is
        // being built.
        warnObject.SetActive(false);
        slot.warnVfx = warn;
        // Added in order of rising x, so a slot's index in this list matches the i that chose its
        // position and its sound.
        board.slots.emplace_back(slot);
    }
    return board;
}

// Uses one point as both anchors and the pivot, so the rect has a fixed size and the position is
// the offset between that point on the parent and the same point on the rect. Anchor (1, 1) with
// position (-20, -8) puts the top right corner 20 left of and 8 below the parent's top right
// corner.
RectTransform& Place(GameObject& object, const Vector2& anchor, const Vector2& position, const Vector2& size) {
    RectTransform& rect = *GetRectTransform(object);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// The label gets a child object stretched over the parent, so its area is set by sizing the
// parent. Raycasts are off so that text does not catch clicks meant for what lies under it, and
// without wrapping a long text stays on one line.
Text& AddText(RectTransform& parent, const char* name, const std::string& text, const float size, const Color& color,
              const TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject& object = CreateUiObject(name, &parent);
    Stretch(*GetRectTransform(object));
    Text& label = object.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    label.SetEnableWordWrapping(false);
    return label;
}

Image& AddImage(GameObject& object, const Color& color) {
    Image& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Canvas& AddScreenCanvas(GameObject& root, const int sortingOrder) {
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vector2(720.0f, 1280.0f);
    // Matching on width alone keeps the canvas 720 units wide on any screen, while its height in
    // units follows the aspect ratio: 1080 by 2400 pixels gives a factor of 1.5 and 1600 units of
    // height. This is why the HUD is positioned from the top edge.
    scaler.matchWidthOrHeight = 0.0f;
    canvas.UpdateScreenPlacement();
    return canvas;
}

}  // namespace

// Builds the widget tree under two canvases and hands the UIManager a reference to each part it
// changes later. The streak bar, ice overlay and reward parts are complete but inactive at the
// end, so showing one is a matter of activating it.
UIManager& BuildHud(const int goalWidgets, GoalSpriteCollectionPtr pictures) {
    GameObject& hudObject = GameObject::Create("HUD");
    UIManager& hud = hudObject.AddComponent<UIManager>();
    // The goal and reward pictures are painted off the main thread from the start on;
    // the HUD shows them from its first frame.
    GoalSpriteCollection::WaitPainted();
    hud.goalSpriteCollection = std::move(pictures);

    GameObject& mainRoot = CreateUiObject("HudCanvas");
    Canvas& mainCanvas = AddScreenCanvas(mainRoot, 10);
    hud.mainCanvasGO = mainRoot;
    RectTransform& canvasRect = mainCanvas.rectTransform();

    // Top bar: level, timer text and the shrinking timer bar.
    GameObject& top = CreateUiObject("TopBar", &canvasRect);
    // 688 of 720 units leaves 16 on either side, the same as above the bar. It ends at 16 + 112 =
    // 128.
    RectTransform& topRect = Place(top, Vector2(0.5f, 1.0f), Vector2(0.0f, -16.0f), Vector2(688.0f, 112.0f));
    AddImage(top, Color(0.09f, 0.12f, 0.22f, 0.88f));
    GameObject& level = CreateUiObject("Level", &topRect);
    RectTransform& levelRect = Place(level, Vector2(0.0f, 1.0f), Vector2(20.0f, -8.0f), Vector2(260.0f, 56.0f));
    hud.levelText = AddText(levelRect, "LevelText", "Level 1", 34.0f, Color::White(), TextAnchor::MiddleLeft);
    GameObject& timer = CreateUiObject("Timer", &topRect);
    RectTransform& timerRect = Place(timer, Vector2(1.0f, 1.0f), Vector2(-20.0f, -8.0f), Vector2(200.0f, 56.0f));
    hud.timerText = AddText(timerRect, "TimerText", "00:00", 40.0f, Color(1.0f, 0.9f, 0.45f, 1.0f), TextAnchor::MiddleRight);
    // Pauses the level behind the settings popup; the game root binds its click.
    hud.settingsButton = PopupLayout::Button("SettingsButton", topRect, Vector2(0.0f, 20.0f), Vector2(64.0f, 56.0f),
                                             "II", PopupLayout::Palette::Secondary, 30.0f);
    GameObject& barBack = CreateUiObject("TimerBarBack", &topRect);
    RectTransform& barBackRect = Place(barBack, Vector2(0.5f, 0.0f), Vector2(0.0f, 14.0f), Vector2(648.0f, 22.0f));
    AddImage(barBack, Color(0.2f, 0.24f, 0.36f, 1.0f));
    GameObject& barFill = CreateUiObject("TimerBarMask", &barBackRect);
    // Anchored and pivoted at its left edge, so reducing the width from the full 648 pulls in the
    // right end while the left end stays put.
    RectTransform& barFillRect = Place(barFill, Vector2(0.0f, 0.5f), Vector2(0.0f, 0.0f), Vector2(648.0f, 22.0f));
    AddImage(barFill, Color(0.35f, 0.85f, 0.45f, 1.0f));
    hud.timerBarMask = barFillRect;

    // Goals: a row of widgets under the top bar. The goals, the streak bar and its reward
    // all end above the board's far rim (352 units from the top of the frame).
    GameObject& goalRow = CreateUiObject("Goals", &canvasRect);
    // Starts 8 below the top bar and ends at 136 + 140 = 276, which leaves 8 before the streak bar
    // at 284. A change to one height has to be carried on to the rows below.
    RectTransform& goalRowRect = Place(goalRow, Vector2(0.5f, 1.0f), Vector2(0.0f, -136.0f), Vector2(688.0f, 140.0f));
    // The shown widgets centred in the row, whatever their number.
    HorizontalLayoutGroup& goalLayout = goalRow.AddComponent<HorizontalLayoutGroup>();
    goalLayout.spacing = 14.0f;
    goalLayout.childAlignment = TextAnchor::MiddleCenter;
    // Control and expansion are off so that the widgets keep the size given below and the group
    // only moves them.
    goalLayout.childControlWidth = false;
    goalLayout.childControlHeight = false;
    goalLayout.childForceExpandWidth = false;
    goalLayout.childForceExpandHeight = false;
    const std::shared_ptr<AnimationClip> clearedClip = PulseClip("GoalCleared", 1.35f, 0.5f);
    const std::shared_ptr<AnimationClip> updateClip = PulseClip("GoalUpdate", 1.15f, 0.2f);
    const float widgetWidth = 150.0f;
    const float gap = 14.0f;
    // The gap repeats the layout group's spacing, so the starting positions agree with its own
    // when all widgets are shown; change both together. Three widgets make a row of 478 with x at
    // -164, 0 and 164. Four take 642 of the row's 688 units, while five would need 806.
    const float rowWidth = static_cast<float>(goalWidgets) * widgetWidth + static_cast<float>(goalWidgets - 1) * gap;
    for (int i = 0; i < goalWidgets; ++i) {
        GameObject& widget = CreateUiObject("Goal" + std::to_string(i), &goalRowRect);
        const float x = -rowWidth * 0.5f + widgetWidth * 0.5f + static_cast<float>(i) * (widgetWidth + gap);
        RectTransform& widgetRect = Place(widget, Vector2(0.5f, 0.5f), Vector2(x, 0.0f), Vector2(widgetWidth, 140.0f));
        AddImage(widget, Color(0.09f, 0.12f, 0.22f, 0.82f));
        Goal& goal = widget.AddComponent<Goal>();
        GameObject& picture = CreateUiObject("Picture", &widgetRect);
        Place(picture, Vector2(0.5f, 1.0f), Vector2(0.0f, -6.0f), Vector2(86.0f, 86.0f));
        goal.GoalImage = AddImage(picture, Color::White());
        goal.GoalImage->SetPreserveAspect(true);
        GameObject& count = CreateUiObject("Count", &widgetRect);
        RectTransform& countRect = Place(count, Vector2(0.5f, 0.0f), Vector2(0.0f, 4.0f), Vector2(widgetWidth, 52.0f));
        goal.GoalText = AddText(countRect, "CountText", "0", 40.0f, Color::White());
        // The cleared pulse scales the whole widget, the update pulse below only its picture, so
        // the two act on different objects and do not fight over one scale.
        goal.ClearedAnim = AddClipAnimation(widget, clearedClip);
        goal.UpdateAnim = AddClipAnimation(picture, updateClip);
        // Set independently of the clip's length of 0.5 seconds, so changing one does not change
        // the other.
        goal.ClearedAnimDuration = 1.2f;
        hud.goals.emplace_back(goal);
    }

    // Streak: tier text and two fills that empty toward the middle.
    GameObject& streak = CreateUiObject("StreakBar", &canvasRect);
    // Ends at 284 + 48 = 332, short of the board's far rim at 352.
    RectTransform& streakRect = Place(streak, Vector2(0.5f, 1.0f), Vector2(0.0f, -284.0f), Vector2(420.0f, 48.0f));
    AddImage(streak, Color(0.09f, 0.12f, 0.22f, 0.82f));
    for (int side = 0; side < 2; ++side) {
        GameObject& fill = CreateUiObject(side == 0 ? "FillLeft" : "FillRight", &streakRect);
        // Each fill is 150 wide and inset by 8, which leaves 420 - 2 * 158 = 104 units in the
        // middle for the tier text's 100.
        Place(fill, Vector2(side == 0 ? 0.0f : 1.0f, 0.5f), Vector2(side == 0 ? 8.0f : -8.0f, 0.0f), Vector2(150.0f, 20.0f));
        Image& image = AddImage(fill, Color(1.0f, 0.55f, 0.15f, 1.0f));
        image.SetType(Image::Type::Filled);
        image.SetFillMethod(Image::FillMethod::Horizontal);
        // The origin is the edge that stays put as a fill empties: 1 is the right edge for the
        // left fill, 0 the left edge for the right one. Swapped, they would shrink outward, away
        // from the tier text.
        image.SetFillOrigin(side == 0 ? 1 : 0);
        (side == 0 ? hud.streakFillLeft : hud.streakFillRight) = image;
    }
    GameObject& tier = CreateUiObject("Tier", &streakRect);
    RectTransform& tierRect = Place(tier, Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(100.0f, 48.0f));
    hud.streakTierText = AddText(tierRect, "TierText", "x1", 36.0f, Color(1.0f, 0.85f, 0.3f, 1.0f));
    hud.streakTierAnim = AddClipAnimation(tier, PulseClip("TierUp", 1.4f, 0.3f));
    streak.SetActive(false);
    hud.streakBar = streak;

    // Ice overlay of a time freeze.
    GameObject& ice = CreateUiObject("IceOverlay", &canvasRect);
    // Created after the other children of this canvas, so it is drawn over them. AddImage turns
    // raycasts off, so the tint does not block the settings button beneath it.
    Stretch(*GetRectTransform(ice));
    AddImage(ice, Color(0.55f, 0.85f, 1.0f, 0.22f));
    ice.SetActive(false);
    hud.iceOverlay = ice;

    // The camera canvas: the streak reward right of the streak bar, above the board.
    GameObject& cameraRoot = CreateUiObject("HudCameraCanvas");
    Canvas& cameraCanvas = AddScreenCanvas(cameraRoot, 11);
    cameraCanvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    hud.cameraCanvas = cameraCanvas;
    RectTransform& cameraRect = cameraCanvas.rectTransform();
    GameObject& rewardBackground = CreateUiObject("RewardBackground", &cameraRect);
    // The three reward rects share one centre, 54 left of and 310 below the top right corner: 18 +
    // 36 here, 15 + 39 for the effect and 24 + 30 for the picture. Resizing one means moving its
    // offset by half the change. The largest ends at 271 + 78 = 349, still above the rim at 352.
    Place(rewardBackground, Vector2(1.0f, 1.0f), Vector2(-18.0f, -274.0f), Vector2(72.0f, 72.0f));
    AddImage(rewardBackground, Color(1.0f, 0.85f, 0.3f, 0.5f));
    hud.streakRewardBackgroundAnim = AddClipAnimation(rewardBackground, PulseClip("RewardGlow", 1.2f, 0.6f));
    rewardBackground.SetActive(false);
    GameObject& rewardVfx = CreateUiObject("RewardVfx", &cameraRect);
    Place(rewardVfx, Vector2(1.0f, 1.0f), Vector2(-15.0f, -271.0f), Vector2(78.0f, 78.0f));
    AddImage(rewardVfx, Color(1.0f, 1.0f, 0.8f, 0.25f));
    rewardVfx.SetActive(false);
    hud.streakRewardVfx = rewardVfx;
    // Created last, so the picture is drawn over its background and effect.
    GameObject& reward = CreateUiObject("Reward", &cameraRect);
    Place(reward, Vector2(1.0f, 1.0f), Vector2(-24.0f, -280.0f), Vector2(60.0f, 60.0f));
    hud.streakReward = AddImage(reward, Color::White());
    hud.streakRewardAnim = AddClipAnimation(reward, PulseClip("RewardPop", 1.3f, 0.4f));
    reward.SetActive(false);
    return hud;
}

LevelScene BuildLevelScene(const LevelSceneOptions& options) {
    LevelScene scene;
    BuildCameraAndLight(scene);
    BuildBoard();
    scene.killZone = BuildKillZone();
    scene.board = BuildTray(options.slotCount);
    // Without a HUD, scene.hud keeps its default, so code that uses the scene must allow for a
    // level that has none.
    if (options.withHud) {
        scene.hud = BuildHud(options.goalWidgets,
                             options.goalPictures ? options.goalPictures
                                                  : std::make_shared<const GoalSpriteCollection>(GoalSpriteCollection::ForAllKinds()));
    }
    return scene;
}

}  // namespace Pemble::Tiles
