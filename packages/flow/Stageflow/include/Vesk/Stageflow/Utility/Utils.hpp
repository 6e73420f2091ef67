#pragma once
// Small helpers of the flow log: colour tags around log text.
#include <Engine/UI/Color.hpp>

#include <string>
#include <string_view>

namespace Vesk::Stageflow {

class Utils {
public:
    // "<color=#RRGGBBAA>text</color>", each channel scaled from 0..1 to 0..255 (upper-case hex).
    static std::string Colorize(std::string_view text, const Engine::UI::Color& color);
    // The eight hexadecimal digits of the colour.
    static std::string ColorToHex(const Engine::UI::Color& color);
    // Marks an asset as changed for the editor; nothing outside the editor.
    template <typename T>
    static void DirtyForEditor(const T& /*target*/) {}
};

}  // namespace Vesk::Stageflow
