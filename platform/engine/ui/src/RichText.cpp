/*
 * Turns text with inline tags into runs of uniformly styled text. ParseRichText walks from one '<'
 * to the next, hands the plain text between tags to Append and the tags to ApplyTag, which changes
 * the current style for whatever follows. A tag that ApplyTag refuses is put out as ordinary text,
 * so nothing the user typed disappears. A style left open simply lasts to the end of the text.
 */
#include "Engine/UI/RichText.hpp"

namespace Engine::UI {

namespace {

struct Style {
    Color color;
    // The flags are nesting depths, not booleans: in "<b>a<b>b</b>c</b>" the depth is still 1 at
    // "c", so it stays bold.
    int underline = 0;
    int bold = 0;
    int italic = 0;
};

bool SameStyle(const TextRun& run, const Style& style) {
    return run.color == style.color && run.underline == (style.underline > 0) &&
           run.bold == (style.bold > 0) && run.italic == (style.italic > 0);
}

void Append(std::vector<TextRun>& runs, const Style& style, const std::string_view text) {
    if (text.empty()) {
        return;
    }
    // Joining equal neighbours keeps a refused tag in the same run as the text around it.
    if (!runs.empty() && SameStyle(runs.back(), style)) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back(TextRun{std::string(text), style.color, style.underline > 0, style.bold > 0,
                           style.italic > 0});
}

// Applies one tag to the style stack; false when the tag is not one we understand.
bool ApplyTag(const std::string_view tag, std::vector<Color>& colors, Style& style) {
    if (tag.starts_with("color=")) {
        const auto color = Color::FromHtml(tag.substr(6));
        if (!color) {
            return false;
        }
        // The stack holds the colours to return to, not the current one, so closing a tag restores
        // the enclosing colour or, at the outermost level, the base colour.
        colors.push_back(style.color);
        style.color = *color;
        return true;
    }
    if (tag == "/color") {
        if (colors.empty()) {
            return false;
        }
        style.color = colors.back();
        colors.pop_back();
        return true;
    }
    struct Flag {
        std::string_view open;
        std::string_view close;
        int Style::*counter;
    };
    static constexpr Flag flags[] = {
        {"u", "/u", &Style::underline}, {"b", "/b", &Style::bold}, {"i", "/i", &Style::italic}};
    for (const Flag& flag : flags) {
        if (tag == flag.open) {
            ++(style.*flag.counter);
            return true;
        }
        if (tag == flag.close) {
            // A closing tag without an opening one is refused, which keeps the depth from going
            // negative and makes the caller show the tag literally.
            if (style.*flag.counter == 0) {
                return false;
            }
            --(style.*flag.counter);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TextRun> ParseRichText(const std::string_view text, const Color& baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    Style style{baseColor};
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('<', pos);
        if (open == std::string_view::npos) {
            Append(runs, style, text.substr(pos));
            break;
        }
        Append(runs, style, text.substr(pos, open - pos));
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            // Without a '>' the rest cannot be a tag: "a <b" comes out whole.
            Append(runs, style, text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        if (!ApplyTag(tag, colors, style)) {
            Append(runs, style, text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    return runs;
}

std::string StripRichText(const std::string_view text) {
    std::string plain;
    // The colour has no effect on the result, but refused tags do: they remain in the plain text.
    for (const TextRun& run : ParseRichText(text, Color::White())) {
        plain += run.text;
    }
    return plain;
}

}  // namespace Engine::UI
