#pragma once
// The game's desktop window: an SDL window with an OpenGL ES 3.0 context, the event
// pump that feeds InputFeed and the application's focus, pause and quit, and the
// ImGui context with its SDL2 and GLES3 backends.
//
// As a frame-loop system it pumps events at the input stage (before the input room
// applies them) and, after the renderer drew the 3D frame, runs the ImGui frame
// (the UI's draw callback inside it), takes a requested screenshot and swaps.
//
// SDL_VIDEODRIVER=offscreen renders without a display (EGL on Mesa), for CI.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/EngineLoop.hpp"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class GlesRenderBackend;

struct WindowOptions {
    std::string title = "Tiles";
    // Portrait phone proportions by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    // Off: never wait for the vertical blank. On: as the quality level says.
    bool vsync = true;
    // Forces SDL's offscreen video driver (no display needed).
    bool offscreen = false;
};

class Window final : public IEngineSystem {
public:
    static constexpr const char* NoDisplayMessage =
        "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?); "
        "run with --offscreen to render without one, or --headless";

    // Opens the window and its context, creates the ImGui context and backends and
    // the GLES3 renderer. Throws std::runtime_error with SDL's reason on failure, and with
    // NoDisplayMessage when a visible window was asked for and there is no display.
    explicit Window(const WindowOptions& options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Registers the window with the frame loop and makes its renderer the one the
    // render system draws with. Uninstalled by the destructor.
    void Install();
    void Uninstall();

    // Drawable size in pixels (the renderer's screen).
    int pixelWidth() const;
    int pixelHeight() const;
    bool offscreen() const { return offscreen_; }

    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // 0 off, 1 on; false when the driver refused. The quality level's vSyncCount
    // takes over again when it changes.
    bool SetSwapInterval(int interval);

    // Called between ImGui::NewFrame and ImGui::Render every frame, after the UI
    // (UiDraw::DrawAll) drew.
    std::function<void()> onImGuiFrame;
    // Called once after the ImGui context is created and the UI fonts are added,
    // before the atlas is built.
    static void SetImGuiContextHook(std::function<void()> hook);
    // Called when the drawable size changes (and once at install), in pixels.
    std::function<void(int, int)> onResized;

    // Writes the frame as PNG after this frame's UI, before the swap.
    void RequestScreenshot(std::string path);
    // Result of the last screenshot taken: empty while none, else true on success.
    std::optional<bool> lastScreenshotResult() const { return lastScreenshot_; }

    GlesRenderBackend& renderer() { return *renderer_; }
    SDL_Window* handle() const { return window_; }

    // Pumps the event queue now (OnInput does this every frame).
    void PumpEvents();

    void OnInput() override;

private:
    // Registered after the render system, so the UI and the swap follow the 3D frame.
    class PresentStage final : public IEngineSystem {
    public:
        explicit PresentStage(Window& owner) : owner_(owner) {}
        void OnRender() override { owner_.PresentFrame(); }

    private:
        Window& owner_;
    };

    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void NotifyResizeIfChanged();
    void PresentFrame();
    struct PixelPoint {
        float x;
        float y;
    };
    PixelPoint ToPixels(int x, int y) const;

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlesRenderBackend> renderer_;
    PresentStage presentStage_{*this};
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool installed_ = false;
    bool imguiReady_ = false;
    bool leftDown_ = false;
    bool minimised_ = false;
    int swapInterval_ = -1;
    bool vsyncAllowed_ = true;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
    std::optional<std::string> screenshotPath_;
    std::optional<bool> lastScreenshot_;
};

}  // namespace Engine
