#pragma once
// Draws the popup web view's front visible page over the game with the engine's UI: a
// dimmed backdrop, a card with the page's title, its text in a scrolling area, and one
// button per button of the page. A press goes back to the library, which hands it to the
// page's listeners as the page's message. The window asks the library for the front page
// every frame and rebuilds only when the page changed.
//
//   PopupWebviewWindow::Attach();   // once; the window outlives scene changes
#include <memory>
#include <optional>
#include <string>

#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/RectTransform.hpp>

namespace Vesk::RUVO::PopupWebview::Native {
struct NativeRuvoHost;
}  // namespace Vesk::RUVO::PopupWebview::Native

namespace Vesk::RUVO::PopupWebview::View {

class PopupWebviewWindow final : public Engine::Behaviour {
public:
    static constexpr const char* ObjectName = "[RUVO] Popup Webview";
    // Drawn above every screen of the game.
    static constexpr int SortingOrder = 1000;

    // The window's persistent object, made on the first call.
    static PopupWebviewWindow& Attach();

    PopupWebviewWindow();
    ~PopupWebviewWindow() override;

    void Awake() override;
    void Update() override;

    // The page shown now, as the library described it; none when nothing is shown.
    const std::optional<std::string>& ShownPage() const noexcept { return shown_; }
    // Presses the shown page's button of this name, as a tap on it would.
    bool Press(const std::string& buttonName);

private:
    void Build(const std::string& description);
    void Clear();

    // The library's host exports; none until Awake has loaded them.
    std::unique_ptr<Native::NativeRuvoHost> host_;
    std::optional<std::string> shown_;
    Engine::Ref<Engine::GameObject> content_;
};

}  // namespace Vesk::RUVO::PopupWebview::View
