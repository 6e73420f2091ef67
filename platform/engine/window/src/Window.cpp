#include "Engine/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "Engine/Application.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Input.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/QualitySettings.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Screen.hpp"
#include "Engine/UiDraw.hpp"
#include "Engine/UiFonts.hpp"
#include "KeyMapping.hpp"

namespace Engine {

namespace {

// The window pumps before the input room applies what was fed (priority 0), and
// presents after the render system drew (priority 400).
constexpr int PumpPriority = -100;
constexpr int PresentPriority = 450;

std::function<void()>& ImGuiContextHook() {
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

bool IsSet(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// An X or Wayland display to show the window on, or a video driver named by the user.
bool HasDisplayOrChosenDriver() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

}  // namespace

void Window::SetImGuiContextHook(std::function<void()> hook) { ImGuiContextHook() = std::move(hook); }

Window::Window(const WindowOptions& options) : offscreen_(options.offscreen), fullscreen_(options.fullscreen) {
    if (offscreen_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!HasDisplayOrChosenDriver()) {
        // Said before SDL probes its drivers, which print their own complaints.
        throw std::runtime_error(NoDisplayMessage);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail("SDL video could not start");
    }
    const char* const driverName = SDL_GetCurrentVideoDriver();
    const std::string driver = driverName != nullptr ? driverName : "";
    const bool invisibleDriver = driver == "offscreen" || driver == "dummy";
    // Without a display SDL falls back to a driver that shows nothing. A window was asked
    // for: say so rather than run where nobody can see it. Asking for such a driver by
    // name (option or SDL_VIDEODRIVER) is a choice and is kept.
    const char* const chosen = std::getenv("SDL_VIDEODRIVER");
    if (invisibleDriver && !offscreen_ && (chosen == nullptr || driver != chosen)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(NoDisplayMessage);
    }
    offscreen_ = offscreen_ || driver == "offscreen";

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // The renderer draws into its own targets; the window needs no depth of its own
    // beyond what the UI pass uses.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (window_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("The window could not be created");
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (glContext_ == nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("The GLES 3.0 context could not be created");
    }
    SDL_GL_MakeCurrent(window_, glContext_);
    vsyncAllowed_ = options.vsync && !offscreen_;
    SetSwapInterval(vsyncAllowed_ ? std::min(1, QualitySettings::vSyncCount()) : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    // Widget quads are filled as two triangles; anti-aliased fills would fringe the shared
    // diagonal and show a seam across every rectangle.
    ImGui::GetStyle().AntiAliasedFill = false;
    ImGui::StyleColorsDark();
    UiFonts::Load();
    if (ImGuiContextHook()) {
        ImGuiContextHook()();
    }
    ImGui_ImplSDL2_InitForOpenGL(window_, glContext_);
    ImGui_ImplOpenGL3_Init("#version 300 es");
    imguiReady_ = true;

    renderer_ = std::make_unique<GlesRenderBackend>();
    SDL_StartTextInput();
}

Window::~Window() {
    Uninstall();
    renderer_.reset();
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        UiFonts::Reset();
    }
    SDL_StopTextInput();
    SDL_GL_DeleteContext(glContext_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Install() {
    // The input room hooks its stage into the loop on first use; make that happen now,
    // so events pumped in the next frame are applied in that same frame.
    (void)Input::touchCount();
    if (!installed_) {
        RegisterSystem(*this, PumpPriority);
        RegisterSystem(presentStage_, PresentPriority);
        installed_ = true;
    }
    RenderSystem::Instance().Install();
    RenderSystem::Instance().SetBackend(renderer_.get());
    // SDL hands the address to the desktop's handler (xdg-open, started without a shell);
    // Application has already checked the scheme.
    Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    lastWidth_ = 0;
    NotifyResizeIfChanged();
}

void Window::Uninstall() {
    if (installed_) {
        UnregisterSystem(*this);
        UnregisterSystem(presentStage_);
        installed_ = false;
    }
    if (RenderSystem::Instance().backend() == renderer_.get()) {
        RenderSystem::Instance().SetBackend(nullptr);
    }
    Application::SetUrlOpener(nullptr);
}

int Window::pixelWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = fullscreen;
    }
    NotifyResizeIfChanged();
}

bool Window::SetSwapInterval(int interval) {
    swapInterval_ = interval;
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void Window::RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }

// InputFeed wants a bottom-left origin in drawable pixels; SDL gives top-left window units.
Window::PixelPoint Window::ToPixels(int x, int y) const {
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    int pw = 0;
    int ph = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    const float px = ww > 0 ? static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(ww)
                            : static_cast<float>(x);
    const float scaleY = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return PixelPoint{px, static_cast<float>(ph) - static_cast<float>(y) * scaleY};
}

void Window::NotifyResizeIfChanged() {
    const int w = pixelWidth();
    const int h = pixelHeight();
    if (w == lastWidth_ && h == lastHeight_) {
        return;
    }
    lastWidth_ = w;
    lastHeight_ = h;
    RenderSystem::Instance().SetScreenSize(w, h);
    Screen::SetResolution(std::max(1, w), std::max(1, h), fullscreen_);
    float ddpi = 0.0f;
    if (!offscreen_ && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0) {
        Screen::SetDpi(ddpi);
    }
    if (onResized) {
        onResized(w, h);
    }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::NotifyFocusChanged(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Nothing stays held down while another window has the keyboard.
            InputFeed::ReleaseAll();
            leftDown_ = false;
            Application::NotifyFocusChanged(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) {
                minimised_ = true;
                Application::NotifyPauseChanged(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) {
                minimised_ = false;
                Application::NotifyPauseChanged(false);
            }
            NotifyResizeIfChanged();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            NotifyResizeIfChanged();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        default:
            break;
    }
}

void Window::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches already arrive as finger events; skip SDL's mouse copies of them.
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const auto [x, y] = ToPixels(event.button.x, event.button.y);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT) {
                // The left button is the primary finger, so the game's touch code plays
                // with a mouse; the input room mirrors it onto mouse button 0.
                leftDown_ = down;
                if (down) {
                    InputFeed::PointerDown(0, x, y);
                } else {
                    InputFeed::PointerUp(0, x, y);
                }
            } else {
                const int button = event.button.button == SDL_BUTTON_RIGHT    ? 1
                                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                              : event.button.button - 1;
                if (down) {
                    InputFeed::MouseDown(button, x, y);
                } else {
                    InputFeed::MouseUp(button, x, y);
                }
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            const auto [x, y] = ToPixels(event.motion.x, event.motion.y);
            if (leftDown_) {
                InputFeed::PointerMove(0, x, y);
            } else {
                InputFeed::MouseMove(x, y);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger ids after the mouse's 0; SDL gives normalised coordinates, top-left origin.
            const int id = 1 + static_cast<int>(event.tfinger.fingerId & 0x3fffffff);
            const float x = event.tfinger.x * static_cast<float>(pixelWidth());
            const float y = (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight());
            if (event.type == SDL_FINGERDOWN) {
                InputFeed::PointerDown(id, x, y);
            } else if (event.type == SDL_FINGERMOTION) {
                InputFeed::PointerMove(id, x, y);
            } else {
                InputFeed::PointerUp(id, x, y);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) {
                break;
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
                ToggleFullscreen();
            }
            const KeyCode key = MapSdlKey(event.key.keysym.sym);
            if (key == KeyCode::None) {
                break;
            }
            if (event.type == SDL_KEYDOWN) {
                InputFeed::KeyDown(key);
            } else {
                InputFeed::KeyUp(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            InputFeed::Text(event.text.text);
            break;
        default:
            break;
    }
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (imguiReady_) {
            ImGui_ImplSDL2_ProcessEvent(&event);
        }
        HandleEvent(event);
    }
    NotifyResizeIfChanged();
}

void Window::OnInput() { PumpEvents(); }

void Window::PresentFrame() {
    // The quality level's vsync setting, unless the window was opened without vsync
    // (offscreen targets have no vertical blank).
    const int interval = vsyncAllowed_ ? std::min(1, QualitySettings::vSyncCount()) : 0;
    if (interval != swapInterval_) {
        SetSwapInterval(interval);
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    UiDraw::DrawAll();
    if (onImGuiFrame) {
        onImGuiFrame();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (screenshotPath_) {
        lastScreenshot_ = renderer_->Screenshot(*screenshotPath_);
        screenshotPath_.reset();
    }
    SDL_GL_SwapWindow(window_);
}

}  // namespace Engine
