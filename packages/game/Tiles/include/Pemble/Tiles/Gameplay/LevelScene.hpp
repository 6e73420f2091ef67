#pragma once
// The game scene's fixed parts, made in code: camera and light, the walled board the pile
// falls onto, the kill zone below it, the tray of slots in front of it and the HUD. The
// level controller (or a demo, test or benchmark) builds it once and plays levels in it.
#include "Engine/Camera.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/KillZone.hpp"
#include "Pemble/Tiles/UI/UIManager.hpp"

namespace Pemble::Tiles {

struct LevelSceneOptions {
    int slotCount = 7;
    bool withHud = true;
    // The HUD's goal widgets.
    int goalWidgets = 4;
    // The HUD's goal pictures; null: made now for every kind.
    GoalSpriteCollectionPtr goalPictures;
};

struct LevelScene {
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Board> board;
    Engine::Ref<KillZone> killZone;
    Engine::Ref<UIManager> hud;
};

// Board extent (the spawn area is x -4..3, z -3..4, dropped from y 3..10).
namespace LevelSceneLayout {
inline constexpr float BoardCenterX = -0.5f;
inline constexpr float BoardCenterZ = 0.5f;
inline constexpr float BoardWidth = 10.0f;
inline constexpr float BoardDepth = 10.0f;
inline constexpr float TrayZ = -6.2f;
inline constexpr float SlotSpacing = 1.3f;
inline constexpr float KillZoneY = -8.0f;
}  // namespace LevelSceneLayout

LevelScene BuildLevelScene(const LevelSceneOptions& options = {});

// The HUD alone: canvases, level and timer texts, timer bar, goal widgets, streak bar and
// reward, ice overlay.
UIManager& BuildHud(int goalWidgets, GoalSpriteCollectionPtr pictures);

}  // namespace Pemble::Tiles
