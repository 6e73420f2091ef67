#pragma once
// Building blocks of the popups' templates, private to the popups: a dimmed full-screen
// backdrop that catches taps, a card in the middle, titles, texts and buttons sized for a
// portrait phone (a 720 x 1280 design frame, scaled to fit the popup canvas).
#include <string>

#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/UI/Color.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Shared/UI/ValdryButton.hpp"
#include "Pemble/Tiles/UI/Icons.hpp"

namespace Pemble::Tiles::PopupLayout {

namespace Palette {
inline constexpr Engine::UI::Color Backdrop{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr Engine::UI::Color Card{0.13f, 0.17f, 0.30f, 1.0f};
inline constexpr Engine::UI::Color CardEdge{0.98f, 0.80f, 0.32f, 1.0f};
inline constexpr Engine::UI::Color Banner{0.98f, 0.72f, 0.20f, 1.0f};
inline constexpr Engine::UI::Color LoseBanner{0.86f, 0.30f, 0.30f, 1.0f};
inline constexpr Engine::UI::Color Primary{0.28f, 0.74f, 0.38f, 1.0f};
inline constexpr Engine::UI::Color Secondary{0.33f, 0.40f, 0.58f, 1.0f};
inline constexpr Engine::UI::Color Disabled{0.42f, 0.44f, 0.50f, 1.0f};
inline constexpr Engine::UI::Color Danger{0.84f, 0.32f, 0.30f, 1.0f};
inline constexpr Engine::UI::Color Coin{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr Engine::UI::Color Text{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Engine::UI::Color SoftText{0.80f, 0.85f, 0.95f, 1.0f};
inline constexpr Engine::UI::Color Dark{0.10f, 0.10f, 0.14f, 1.0f};
}  // namespace Palette

// Gives a template's plain root a rectangle stretched over the canvas and a dimmed
// backdrop that blocks taps to what lies under the popup.
Engine::UI::RectTransform& MakePopupRoot(Engine::GameObject& root);

// A rectangle placed by its centre relative to the parent's centre.
Engine::UI::RectTransform& Box(const std::string& name, Engine::UI::RectTransform& parent, Engine::Vector2 centre,
                               Engine::Vector2 size);

// A coloured box; decoration only, never a tap target.
Engine::UI::Image& Panel(const std::string& name, Engine::UI::RectTransform& parent, Engine::Vector2 centre,
                         Engine::Vector2 size, const Engine::UI::Color& color);

// An icon's picture, never a tap target.
Engine::UI::Image& IconImage(const std::string& name, Engine::UI::RectTransform& parent, Engine::Vector2 centre,
                             Engine::Vector2 size, Icons::Icon icon);

// The popup's card with a border, centred on the screen, in a design frame of its own
// under the root.
Engine::UI::RectTransform& Card(Engine::UI::RectTransform& root, Engine::Vector2 size, float centreY = 0.0f);

// A text over its own rectangle.
Engine::UI::Text& Label(const std::string& name, Engine::UI::RectTransform& parent, Engine::Vector2 centre,
                        Engine::Vector2 size, const std::string& text, float fontSize,
                        const Engine::UI::Color& color = Palette::Text,
                        Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);

// A throttled button: a coloured face that takes the taps and a caption.
Shared::ValdryButton& Button(const std::string& name, Engine::UI::RectTransform& parent, Engine::Vector2 centre,
                             Engine::Vector2 size, const std::string& caption, const Engine::UI::Color& face,
                             float fontSize = 40.0f);

// The caption text of a button made by Button.
Engine::UI::Text* Caption(const Shared::ValdryButton& button);

}  // namespace Pemble::Tiles::PopupLayout
