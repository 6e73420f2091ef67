#pragma once
// PictureAtlas: the interface's pictures drawn in code, in one texture: the icons
// (Icons), every basic and booster kind's goal picture and the streak reward's pictures
// (GoalSpriteCollection). The first call starts painting them on a worker thread, icons
// first, while the splash and meta screens show; a picture is waited for where it is
// first needed (Icons::SpriteOf waits for its icon, the level scene for all of them).
// One texture for all of them keeps the HUD's draws the same for any number of goals.
//
//   const auto& atlas = PictureAtlas::Shared();
//   atlas->Wait(PictureAtlas::GoalIndex(tag));
//
// Main thread only.
#include <cstddef>
#include <memory>

#include "Engine/UI/SpriteAtlas.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/UI/Icons.hpp"

namespace Pemble::Tiles::PictureAtlas {

// Goal pictures are 96 pixels a side, the reward's 64, the icons 128.
inline constexpr int GoalSize = 96;
inline constexpr int RewardSize = 64;

// The atlas, started at the first call.
const std::shared_ptr<Engine::UI::SpriteAtlas>& Shared();

// A picture's index in the atlas. GoalIndex takes a basic or booster kind, RewardIndex
// a booster kind; both throw ArgumentOutOfRangeException for any other tag.
std::size_t IconIndex(Icons::Icon icon);
std::size_t GoalIndex(Tag kind);
std::size_t RewardIndex(Tag kind);

// Forgets the atlas (engine reset, tests); the next call paints it again.
void Reset();

}  // namespace Pemble::Tiles::PictureAtlas
