#include "Engine/UI/Text.hpp"

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {

float MeasureRun(const std::string_view text, const float fontSize) {
    return TextMeasurer::Current().Measure(text, fontSize).x;
}

// Splits runs at '\n' into lines, without wrapping.
std::vector<Text::Line> SplitHardLines(const std::vector<TextRun>& runs) {
    std::vector<Text::Line> lines(1);
    for (const TextRun& run : runs) {
        std::size_t start = 0;
        while (true) {
            const std::size_t newline = run.text.find('\n', start);
            TextRun piece = run;
            piece.text = run.text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            if (!piece.text.empty()) {
                lines.back().runs.push_back(std::move(piece));
            }
            if (newline == std::string::npos) {
                break;
            }
            lines.emplace_back();
            start = newline + 1;
        }
    }
    return lines;
}

// Breaks one line at spaces so that no part is wider than maxWidth (a single word
// wider than that stays whole on its own line).
std::vector<Text::Line> WrapLine(const Text::Line& line, const float maxWidth, const float fontSize) {
    std::vector<Text::Line> out(1);
    float width = 0.0f;
    for (const TextRun& run : line.runs) {
        std::size_t start = 0;
        while (start < run.text.size()) {
            std::size_t end = run.text.find(' ', start);
            end = end == std::string::npos ? run.text.size() : end + 1;
            const std::string word = run.text.substr(start, end - start);
            const float wordWidth = MeasureRun(word, fontSize);
            if (width > 0.0f && width + wordWidth > maxWidth + 0.01f) {
                out.emplace_back();
                width = 0.0f;
            }
            Text::Line& current = out.back();
            if (!current.runs.empty() && current.runs.back().color == run.color &&
                current.runs.back().underline == run.underline) {
                current.runs.back().text += word;
            } else {
                TextRun piece = run;
                piece.text = word;
                current.runs.push_back(std::move(piece));
            }
            width += wordWidth;
            start = end;
        }
    }
    return out;
}

}  // namespace

std::vector<Text::Line> Text::LayoutLines(const float maxWidth) const {
    std::vector<TextRun> runs;
    if (richText_) {
        runs = ParseRichText(text_, color());
    } else if (!text_.empty()) {
        runs.push_back(TextRun{text_, color()});
    }
    std::vector<Line> lines;
    for (const Line& hard : SplitHardLines(runs)) {
        if (maxWidth > 0.0f && wordWrapping_) {
            for (Line& wrapped : WrapLine(hard, maxWidth, fontSize_)) {
                lines.push_back(std::move(wrapped));
            }
        } else {
            lines.push_back(hard);
        }
    }
    for (Line& line : lines) {
        line.width = 0.0f;
        for (const TextRun& run : line.runs) {
            line.width += MeasureRun(run.text, fontSize_);
        }
    }
    return lines;
}

float Text::preferredWidth() const {
    float width = 0.0f;
    for (const Line& line : LayoutLines(0.0f)) {
        width = std::max(width, line.width);
    }
    return width;
}

float Text::preferredHeight() const {
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    const float maxWidth = rect != nullptr ? rect->rect().width : 0.0f;
    const std::size_t count = LayoutLines(maxWidth).size();
    return static_cast<float>(count) * fontSize_ * lineSpacing_;
}

void Text::Paint(Painter& painter, const Color& tint) const {
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    if (rect == nullptr || text_.empty()) {
        return;
    }
    const Rect local = rect->rect();
    const std::vector<Line> lines = LayoutLines(local.width);
    // Text is laid out in canvas units and scaled to the screen by the element's
    // world scale (the canvas's scale factor, and any scaling above).
    const Vector3 scale = rect->lossyScale();
    const float lineHeight = fontSize_ * lineSpacing_;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int anchor = static_cast<int>(alignment_);
    const int column = anchor % 3;
    const int row = anchor / 3;
    float top = local.yMax();
    if (row == 1) {
        top = local.center().y + blockHeight * 0.5f;
    } else if (row == 2) {
        top = local.yMin() + blockHeight;
    }
    for (const Line& line : lines) {
        float x = local.xMin();
        if (column == 1) {
            x = local.center().x - line.width * 0.5f;
        } else if (column == 2) {
            x = local.xMax() - line.width;
        }
        // Centre the glyphs' em box within the line.
        const float glyphTop = top - (lineHeight - fontSize_) * 0.5f;
        for (const TextRun& run : line.runs) {
            const Vector3 world = rect->TransformPoint(Vector3(x, glyphTop, 0.0f));
            // Tagged runs carry their own colour; tints and alpha apply to all.
            const Color shown = run.color * stateTint() * tint;
            painter.DrawText(Vector2(world), fontSize_ * scale.y, shown, run.text, run.underline);
            x += MeasureRun(run.text, fontSize_);
        }
        top -= lineHeight;
    }
}

}  // namespace Engine::UI
