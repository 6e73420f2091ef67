#include "Engine/UiFonts.hpp"

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <utility>

namespace Engine {

namespace {

struct LoadedFont {
    float size;
    ImFont* font;
};

struct FontState {
    ImGuiContext* context = nullptr;
    std::vector<LoadedFont> fonts;
    bool trueType = false;
};

FontState& State() {
    static FontState state;
    return state;
}

// The fonts belong to one context's atlas; a new context starts from nothing.
void ForgetIfContextChanged() {
    FontState& state = State();
    if (state.context != ImGui::GetCurrentContext()) {
        state = FontState{};
    }
}

}  // namespace

bool UiFonts::Load(const std::string& path, const std::vector<float>& sizes) {
    ForgetIfContextChanged();
    FontState& state = State();
    if (state.context != nullptr) {
        return state.trueType;
    }
    state.context = ImGui::GetCurrentContext();
    ImFontAtlas* const atlas = ImGui::GetIO().Fonts;
    // The built-in font first, so it stays ImGui's default and the fallback.
    if (atlas->Fonts.empty()) {
        atlas->AddFontDefault();
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    for (const float size : sizes) {
        ImFontConfig config;
        config.OversampleH = 2;
        ImFont* const font = atlas->AddFontFromFileTTF(path.c_str(), size, &config);
        if (font != nullptr) {
            state.fonts.push_back(LoadedFont{size, font});
        }
    }
    state.trueType = !state.fonts.empty();
    return state.trueType;
}

ImFont* UiFonts::FontFor(const float pixelSize) {
    ForgetIfContextChanged();
    const FontState& state = State();
    const LoadedFont* best = nullptr;
    for (const LoadedFont& candidate : state.fonts) {
        if (best == nullptr) {
            best = &candidate;
            continue;
        }
        // Prefer the smallest size that is not below the request (downscaling stays sharp),
        // else the largest one.
        const bool candidateFits = candidate.size >= pixelSize;
        const bool bestFits = best->size >= pixelSize;
        if (candidateFits != bestFits) {
            best = candidateFits ? &candidate : best;
        } else if (candidateFits) {
            best = candidate.size < best->size ? &candidate : best;
        } else {
            best = candidate.size > best->size ? &candidate : best;
        }
    }
    if (best != nullptr) {
        return best->font;
    }
    if (ImGui::GetCurrentContext() == nullptr) {
        return nullptr;
    }
    // Before the first NewFrame ImGui has no current font yet: take the atlas's first.
    ImFontAtlas* const atlas = ImGui::GetIO().Fonts;
    return atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
}

bool UiFonts::HasTrueTypeFont() {
    ForgetIfContextChanged();
    return State().trueType;
}

void UiFonts::Reset() { State() = FontState{}; }

}  // namespace Engine
