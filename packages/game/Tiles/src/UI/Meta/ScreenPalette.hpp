#pragma once
// The screens' colours beside the popups' palette: one background per stage of the map
// and the bars, plates and shades of the meta, map, placeholder and splash screens.
#include <array>
#include <cstddef>

#include "Engine/UI/Color.hpp"

namespace Pemble::Tiles::ScreenPalette {

inline constexpr std::array<Engine::UI::Color, 8> Stages = {{
    {0.36f, 0.70f, 0.38f, 1.0f},  // meadow green
    {0.22f, 0.52f, 0.82f, 1.0f},  // lagoon blue
    {0.86f, 0.66f, 0.34f, 1.0f},  // dune sand
    {0.80f, 0.42f, 0.20f, 1.0f},  // autumn orange
    {0.58f, 0.46f, 0.80f, 1.0f},  // lavender
    {0.16f, 0.62f, 0.62f, 1.0f},  // reef teal
    {0.62f, 0.74f, 0.86f, 1.0f},  // snow grey-blue
    {0.14f, 0.16f, 0.36f, 1.0f},  // night
}};

// The stage's colour lightened towards white for its hill.
inline Engine::UI::Color Hill(const std::size_t stage) {
    const Engine::UI::Color& c = Stages[stage % Stages.size()];
    return {c.r + (1.0f - c.r) * 0.25f, c.g + (1.0f - c.g) * 0.25f, c.b + (1.0f - c.b) * 0.25f, 1.0f};
}

inline constexpr Engine::UI::Color Bar{0.08f, 0.10f, 0.20f, 0.85f};
inline constexpr Engine::UI::Color Plate{0.10f, 0.12f, 0.24f, 1.0f};
inline constexpr Engine::UI::Color Placeholder{0.16f, 0.20f, 0.34f, 1.0f};
inline constexpr Engine::UI::Color LockShade{0.05f, 0.05f, 0.10f, 0.62f};
inline constexpr Engine::UI::Color Splash{0.10f, 0.14f, 0.32f, 1.0f};
inline constexpr Engine::UI::Color SplashGlow{0.18f, 0.26f, 0.52f, 1.0f};
inline constexpr std::array<Engine::UI::Color, 3> SplashTiles = {{
    {0.92f, 0.30f, 0.34f, 1.0f},
    {0.98f, 0.80f, 0.26f, 1.0f},
    {0.30f, 0.74f, 0.44f, 1.0f},
}};

}  // namespace Pemble::Tiles::ScreenPalette
