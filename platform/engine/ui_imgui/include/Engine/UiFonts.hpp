#pragma once
// The UI's fonts in ImGui's atlas: DejaVu Sans from the system's font folder at a few
// pixel sizes, with ImGui's built-in font as the fallback when the file is missing.
//
// Load() adds the fonts to the current context's atlas; call it once after
// ImGui::CreateContext() and before the renderer builds the atlas texture.
#include <string>
#include <vector>

struct ImFont;

namespace Engine {

class UiFonts {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Adds the font at each size (pixels). Returns false when the file could not be read;
    // the built-in font is then used for every size. Safe to call again: a second call
    // on the same context does nothing.
    static bool Load(const std::string& path = kDefaultPath,
                     const std::vector<float>& sizes = {16.0f, 24.0f, 32.0f, 48.0f});

    // The loaded font whose size is closest to `pixelSize` (at or above it when there is
    // one), or ImGui's default font. Never null while a context with a built atlas exists.
    static ImFont* FontFor(float pixelSize);

    // True when the DejaVu file was loaded into the current context.
    static bool HasTrueTypeFont();

    // Forgets the fonts (for tests that destroy and recreate the ImGui context).
    static void Reset();
};

}  // namespace Engine
