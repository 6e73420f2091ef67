#pragma once
// Offscreen windows for the screenshot tests: a window of a given size installed as the
// engine's, and the next frame it draws read back as a PNG.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Window.hpp"
#include "PngImage.hpp"

namespace WindowTest {

// Opens an offscreen window of width × height (no vsync) in `window` and installs it.
inline void OpenOffscreen(std::optional<Engine::Window>& window, const int width, const int height) {
    Engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.vsync = false;
    window.emplace(options);
    window->Install();
}

// The next frame drawn (stepFrame runs it), written to `path` and read back.
template <typename StepFrame>
Image Shot(Engine::Window& window, const std::filesystem::path& path, StepFrame&& stepFrame) {
    window.RequestScreenshot(path.string());
    stepFrame();
    EXPECT_TRUE(window.lastScreenshotResult().value_or(false)) << window.renderer().lastError();
    return LoadPng(path.string());
}

}  // namespace WindowTest
