#pragma once
// Splits a text with rich-text tags into runs of one style.
//
// Understood: <color=#RRGGBB> / <color=#RRGGBBAA> ... </color> (nested; the closing
// tag restores the outer colour), <u> ... </u>, <b> ... </b>, <i> ... </i>. Any other
// text between '<' and '>' is kept as literal text, so a stray '<' is never lost.
#include <string>
#include <string_view>
#include <vector>

#include "Engine/UI/Color.hpp"

namespace Engine::UI {

struct TextRun {
    std::string text;
    Color color;
    bool underline = false;
    bool bold = false;
    bool italic = false;
};

// Runs of `text` starting in `baseColor`; adjacent runs of one style are merged.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor);

// The text without the tags that ParseRichText understands.
std::string StripRichText(std::string_view text);

}  // namespace Engine::UI
