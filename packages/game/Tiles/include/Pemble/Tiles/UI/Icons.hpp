#pragma once
// The interface's icons, drawn in code into textures and shown through sprites: the coin,
// the heart of the lives, the speaker and the note of the sound and music controls (on and
// off), the padlock and the check mark of the level map, and the end-of-game offer's clock
// (more time) and emptied tray (pieces back to the pile). Each is drawn once per run into
// the PictureAtlas, smoothed at its edges on a transparent background, and shared by every
// image showing it. A new icon needs its enumerator, its name and its painter.
//
//   image.SetSprite(Icons::SpriteOf(Icons::Icon::Coin));   // the image's colour stays white
#include <memory>
#include <vector>

#include "Engine/Texture2D.hpp"
#include "Engine/UI/Color.hpp"
#include "Engine/UI/Sprite.hpp"
#include "Engine/UI/SpriteAtlas.hpp"

namespace Pemble::Tiles::Icons {

enum class Icon { Coin, Heart, SoundOn, SoundOff, MusicOn, MusicOff, Lock, Check, Clock, ClearTray };

// The main colours each icon is drawn in; the screenshot tests look for them.
namespace Colors {
inline constexpr Engine::UI::Color CoinFace{1.0f, 0.82f, 0.22f, 1.0f};
inline constexpr Engine::UI::Color CoinRim{0.78f, 0.52f, 0.08f, 1.0f};
inline constexpr Engine::UI::Color HeartFill{0.92f, 0.20f, 0.30f, 1.0f};
inline constexpr Engine::UI::Color Speaker{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::UI::Color Muted{0.92f, 0.28f, 0.26f, 1.0f};
inline constexpr Engine::UI::Color LockBody{0.98f, 0.76f, 0.26f, 1.0f};
inline constexpr Engine::UI::Color LockShackle{0.78f, 0.80f, 0.86f, 1.0f};
inline constexpr Engine::UI::Color CheckDisc{0.28f, 0.74f, 0.38f, 1.0f};
inline constexpr Engine::UI::Color CheckMark{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::UI::Color ClockFace{0.97f, 0.96f, 0.90f, 1.0f};
inline constexpr Engine::UI::Color ClockRim{0.96f, 0.55f, 0.16f, 1.0f};
inline constexpr Engine::UI::Color ClockHands{0.18f, 0.20f, 0.26f, 1.0f};
inline constexpr Engine::UI::Color TrayBody{0.66f, 0.46f, 0.28f, 1.0f};
inline constexpr Engine::UI::Color TrayArrow{0.45f, 0.80f, 0.98f, 1.0f};
}  // namespace Colors

// A size x size picture of the icon. Throws ArgumentOutOfRangeException when size is
// below 8 or above 1024.
Engine::Texture2DPtr Draw(Icon icon, int size);

// Every icon's picture for the atlas, in the enumeration's order: 128 pixels a side,
// named after the icon ("Icon/Coin").
std::vector<Engine::UI::SpriteAtlas::Picture> Pictures();

// The shared sprite of the icon in the atlas, painted by the time it is returned.
std::shared_ptr<const Engine::UI::Sprite> SpriteOf(Icon icon);

// Forgets the shared sprites, the whole atlas (engine reset, tests).
void Reset();

}  // namespace Pemble::Tiles::Icons
