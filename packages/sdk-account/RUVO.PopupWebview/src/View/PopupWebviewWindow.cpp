/*
 * Draws the library's front page as a card with a title, scrolling text and buttons. Awake loads
 * the host functions and sets up the canvas; after that Update asks for the front page and
 * rebuilds the card only when its description differs from shown_. A button click goes to the
 * library through Press, and the card changes only when a later Update sees another page. Clear
 * and Build share content_, the single root under which the whole page hangs.
 */
#include "Vesk/RUVO/PopupWebview/View/PopupWebviewWindow.hpp"

#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/CanvasScaler.hpp>
#include <Engine/UI/Image.hpp>
#include <Engine/UI/ScrollRect.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiObjects.hpp>

#include <nlohmann/json.hpp>

#include "../Native/NativeRuvo.hpp"

namespace Vesk::RUVO::PopupWebview::View {

namespace {

using namespace Engine;
using namespace Engine::UI;

const Color Backdrop{0.0f, 0.0f, 0.0f, 0.6f};
const Color Card{0.97f, 0.95f, 0.90f, 1.0f};
const Color Banner{0.20f, 0.45f, 0.75f, 1.0f};
const Color Ink{0.15f, 0.13f, 0.12f, 1.0f};
const Color Light{1.0f, 1.0f, 1.0f, 1.0f};
const Color Accept{0.22f, 0.62f, 0.32f, 1.0f};

// On the 720-wide reference resolution set in Awake, the card leaves 50 units free on each side.
constexpr float CardWidth = 620.0f;
constexpr float CardHeight = 980.0f;

// With anchors and pivot in the middle, centre is the offset from the middle of the parent to the
// middle of the box, with y growing upwards.
RectTransform& Box(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size) {
    GameObject& object = CreateUiObject(name, &parent);
    RectTransform& rect = *GetRectTransform(object);
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

Image& Panel(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size, const Color& color,
             const bool takesTaps) {
    Image& image = Box(name, parent, centre, size).gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetRaycastTarget(takesTaps);
    return image;
}

// Labels take no taps, so a tap on a button's caption reaches the button face behind it.
Text& Label(const std::string& name, RectTransform& parent, const Vector2 centre, const Vector2 size,
            const std::string& text, const float fontSize, const Color& color, const TextAnchor alignment) {
    Text& label = Box(name, parent, centre, size).gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    label.SetEnableWordWrapping(true);
    return label;
}

}  // namespace

// Returns the window that already exists under ObjectName, so repeated calls share one. An object
// of that name without the component does not count, and a new root is made.
PopupWebviewWindow& PopupWebviewWindow::Attach() {
    if (GameObject* const existing = GameObject::Find(ObjectName)) {
        if (PopupWebviewWindow* const window = existing->GetComponent<PopupWebviewWindow>()) {
            return *window;
        }
    }
    GameObject& root = CreateUiObject(ObjectName);
    Object::DontDestroyOnLoad(root);
    return root.AddComponent<PopupWebviewWindow>();
}

PopupWebviewWindow::PopupWebviewWindow() = default;
// Defined here because deleting host_ needs the complete NativeRuvoHost type, which this source
// file includes.
PopupWebviewWindow::~PopupWebviewWindow() = default;

void PopupWebviewWindow::Awake() {
    // A failed load is logged and leaves host_ null: Update then does nothing and Press returns
    // false.
    try {
        host_ = std::make_unique<Native::NativeRuvoHost>(Native::NativeRuvoHost::Load());
    } catch (const std::exception& error) {
        Debug::LogError(std::string("PopupWebviewWindow: no popup web view library: ") + error.what());
    }
    Canvas& canvas = gameObject().AddComponent<Canvas>();
    canvas.SetSortingOrder(SortingOrder);
    CanvasScaler& scaler = gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Vector2(720.0f, 1280.0f);
    scaler.matchWidthOrHeight = 0.0f;
    canvas.UpdateScreenPlacement();
}

void PopupWebviewWindow::Update() {
    if (host_ == nullptr) {
        return;
    }
    const char* const front = host_->FrontPage();
    // Copies the text at once, so later comparisons do not depend on the library's pointer. Null
    // becomes nullopt, meaning no page, which differs from an empty description.
    std::optional<std::string> page = front != nullptr ? std::optional<std::string>(front) : std::nullopt;
    if (page == shown_) {
        return;
    }
    Clear();
    // Stored before Build, so a description that cannot be parsed is logged once and not again on
    // each Update.
    shown_ = std::move(page);
    if (shown_) {
        Build(*shown_);
    }
}

// True only when the library returns non-zero.
bool PopupWebviewWindow::Press(const std::string& buttonName) {
    return host_ != nullptr && host_->Press(buttonName.c_str()) != 0;
}

// Destroying the page root is enough, since Build puts everything beneath it.
void PopupWebviewWindow::Clear() {
    if (content_) {
        Object::Destroy(content_.Get());
    }
    content_ = {};
}

void PopupWebviewWindow::Build(const std::string& description) {
    nlohmann::json page;
    try {
        // Parsing comes before any object is created, so a failure leaves the window empty.
        page = nlohmann::json::parse(description);
    } catch (const std::exception& error) {
        Debug::LogError(std::string("PopupWebviewWindow: the page could not be read: ") + error.what());
        return;
    }
    RectTransform& root = *GetRectTransform(gameObject());
    GameObject& content = CreateUiObject("Page", &root);
    content_ = content;
    RectTransform& rect = *GetRectTransform(content);
    Stretch(rect);
    // The backdrop takes every tap that misses the card's buttons: the game below waits.
    content.AddComponent<Image>().SetColor(Backdrop);
    content.GetComponent<Image>()->SetRaycastTarget(true);

    RectTransform& card = Panel("Card", rect, {0.0f, 0.0f}, {CardWidth, CardHeight}, Card, true).rectTransform();
    // The card's upper edge is at y = 490, so the banner is centred at 420 and spans 370 to 470.
    const float top = CardHeight * 0.5f;
    Panel("Banner", card, {0.0f, top - 70.0f}, {CardWidth - 40.0f, 100.0f}, Banner, false);
    Label("Title", card, {0.0f, top - 70.0f}, {CardWidth - 60.0f, 100.0f}, page.value("title", ""), 44.0f, Light,
          TextAnchor::MiddleCenter);

    // The text scrolls inside its area when it is longer than the area.
    RectTransform& viewport = Box("Viewport", card, {0.0f, 40.0f}, {CardWidth - 60.0f, CardHeight - 400.0f});
    viewport.gameObject().AddComponent<RectMask2D>();
    Image& viewportImage = viewport.gameObject().AddComponent<Image>();
    // Fully transparent, yet it takes touches, so drags over the text reach the scroll area; the
    // text itself takes none.
    viewportImage.SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
    viewportImage.SetRaycastTarget(true);
    const std::string text = page.value("text", "");
    // Estimates the height as 40 units plus 40 for every 28 bytes, but never less than the
    // viewport's 580. For 560 bytes that is 40 * 21 = 840. Bytes are counted, so multi-byte
    // characters raise the estimate.
    const float textHeight = std::max(CardHeight - 400.0f, 40.0f * (1.0f + static_cast<float>(text.size()) / 28.0f));
    RectTransform& body = Box("Text", viewport, {0.0f, 0.0f}, {CardWidth - 80.0f, textHeight});
    // Replaces the centring done by Box: the text hangs from the top edge, so its beginning shows
    // first and the excess lies below.
    body.SetAnchorMin({0.5f, 1.0f});
    body.SetAnchorMax({0.5f, 1.0f});
    body.SetPivot({0.5f, 1.0f});
    body.SetAnchoredPosition({0.0f, 0.0f});
    Text& label = body.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(30.0f);
    label.SetColor(Ink);
    label.SetAlignment(TextAnchor::UpperLeft);
    label.SetRaycastTarget(false);
    label.SetEnableWordWrapping(true);
    ScrollRect& scroll = viewport.gameObject().AddComponent<ScrollRect>();
    scroll.SetContent(&body);
    scroll.SetViewport(&viewport);
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;

    const nlohmann::json buttons = page.value("buttons", nlohmann::json::array());
    const float count = static_cast<float>(buttons.size());
    // One button gets the 440 limit, two get 560 / 2 - 20 = 260 each. The check for zero avoids a
    // division by zero.
    const float width = count > 0 ? std::min(440.0f, (CardWidth - 60.0f) / count - 20.0f) : 0.0f;
    // Centres the row: two buttons of 260 with a gap of 20 sit at x = -140 and 140.
    float x = -(count - 1.0f) * (width + 20.0f) * 0.5f;
    for (const nlohmann::json& entry : buttons) {
        const std::string name = entry.value("name", "");
        Image& face = Panel("Button." + name, card, {x, -top + 110.0f}, {width, 110.0f}, Accept, true);
        Label("Label", face.rectTransform(), {0.0f, 0.0f}, {width - 20.0f, 100.0f}, entry.value("label", name), 44.0f,
              Light, TextAnchor::MiddleCenter);
        Engine::UI::Button& button = face.gameObject().AddComponent<Engine::UI::Button>();
        // The name is captured by value because the loop variable is gone by the time of the
        // click.
        button.onClick.AddListener([this, name] { Press(name); });
        x += width + 20.0f;
    }
}

}  // namespace Vesk::RUVO::PopupWebview::View
