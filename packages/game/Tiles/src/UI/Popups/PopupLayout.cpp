/*
 * Builds popup interfaces from small helpers that rest on one another: Box makes a centred
 * rectangle, and panels, labels, buttons and the card's frame start from it. MakePopupRoot
 * prepares the root rectangle that Card then takes. Backdrop, card and button faces catch taps,
 * while panels, icons and texts let them through.
 */
#include "PopupLayout.hpp"

#include "../ScreenFrame.hpp"
#include "Engine/UI/UiObjects.hpp"

namespace Pemble::Tiles::PopupLayout {

using namespace Engine;
using namespace Engine::UI;

RectTransform& MakePopupRoot(GameObject& root) {
    // Reuses a rectangle the root already has. The Image below is added without such a check, so
    // this is meant to run once per root.
    RectTransform& rect =
        root.GetComponent<RectTransform>() != nullptr ? *root.GetComponent<RectTransform>() : root.AddComponent<RectTransform>();
    Stretch(rect);
    Image& backdrop = root.AddComponent<Image>();
    backdrop.SetColor(Palette::Backdrop);
    backdrop.SetRaycastTarget(true);
    return rect;
}

RectTransform& Box(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size) {
    GameObject& object = CreateUiObject(name, &parent);
    RectTransform& rect = *GetRectTransform(object);
    // With both anchors on the parent's centre, the size delta is the real size and the position
    // is the offset of the centre. In a parent 600 wide, centre 100 and width 200 span 300 to 500
    // from the left edge.
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

Image& Panel(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size,
             const Color& color) {
    RectTransform& rect = Box(name, parent, centre, size);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Image& IconImage(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size,
                 const Icons::Icon icon) {
    // White leaves the sprite's own colours unchanged.
    Image& image = Panel(name, parent, centre, size, Color::White());
    image.SetSprite(Icons::SpriteOf(icon));
    image.SetPreserveAspect(true);
    return image;
}

RectTransform& Card(RectTransform& root, const Vector2 size, const float centreY) {
    // The card is sized for the 720 x 1280 design frame, scaled to fit whatever reference
    // size the popup canvas has; the backdrop stays stretched over the whole canvas.
    RectTransform& frame = Box("Frame", root, {0.0f, 0.0f}, {ScreenFrame::DesignWidth, ScreenFrame::DesignHeight});
    frame.gameObject().AddComponent<ScreenFrame>();
    // Twelve units more in each direction leave a border of 6 on each side: a 600 x 800 card gets
    // a 612 x 812 edge. It is made before the card, which covers its middle.
    Panel("CardEdge", frame, {0.0f, centreY}, size + Vector2(12.0f, 12.0f), Palette::CardEdge);
    Image& card = Panel("Card", frame, {0.0f, centreY}, size, Palette::Card);
    // The card takes taps that miss its buttons, so they never reach the backdrop.
    card.SetRaycastTarget(true);
    // Content placed in the returned rectangle is measured from the card's centre, so centreY
    // moves it along with the card.
    return card.rectTransform();
}

Text& Label(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size,
            const std::string& text, const float fontSize, const Color& color, const TextAnchor alignment) {
    RectTransform& rect = Box(name, parent, centre, size);
    Text& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    label.SetEnableWordWrapping(true);
    return label;
}

Shared::ValdryButton& Button(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size,
                             const std::string& caption, const Color& face, const float fontSize) {
    RectTransform& rect = Box(name, parent, centre, size);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.SetColor(face);
    image.SetRaycastTarget(true);
    Shared::ValdryButton& button = rect.gameObject().AddComponent<Shared::ValdryButton>();
    button.SetTargetGraphic(&image);
    // The caption fills the button but takes no taps, so they reach the face behind it.
    Text& label = Label("Caption", rect, {0.0f, 0.0f}, size, caption, fontSize, Palette::Text);
    label.SetEnableWordWrapping(false);
    return button;
}

Text* Caption(const Shared::ValdryButton& button) {
    // Passing true includes inactive objects, so the caption is found even while the button is
    // hidden.
    return button.gameObject().GetComponentInChildren<Text>(true);
}

}  // namespace Pemble::Tiles::PopupLayout
