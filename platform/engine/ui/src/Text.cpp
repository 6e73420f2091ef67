/*
 * Lays out, measures and draws a block of text, with an optional caret. LayoutLines is the common
 * source: it builds runs, splits them at newlines, wraps them when asked and measures the lines.
 * Paint, PositionOf and the preferred sizes all start from it, so the caret lands where the glyphs
 * are drawn. Nothing is cached here; each of these calls performs the layout again. Coordinates
 * are local to the element with y pointing up, so successive lines go downwards by subtracting the
 * line height.
 */
#include "Engine/UI/Text.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {

float MeasureRun(const std::string_view text, const float fontSize) {
    return TextMeasurer::Current().Measure(text, fontSize).x;
}

// Splits runs at '\n' into lines, without wrapping.
std::vector<Text::Line> SplitHardLines(const std::vector<TextRun>& runs) {
    // Starting with one line means that empty text still has a line, which gives it a height and
    // the caret a place.
    std::vector<Text::Line> lines(1);
    for (const TextRun& run : runs) {
        std::size_t start = 0;
        while (true) {
            const std::size_t newline = run.text.find('\n', start);
            const std::string_view piece = std::string_view(run.text).substr(
                start, newline == std::string::npos ? std::string::npos : newline - start);
            if (!piece.empty()) {
                lines.back().runs.push_back(TextRun{std::string(piece), run.color, run.underline, run.bold, run.italic});
            }
            if (newline == std::string::npos) {
                break;
            }
            // Opened even if nothing follows, so blank lines and a trailing newline count:
            // "a\n\nb" gives three lines and "a\n" gives two.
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
            // The space stays with the word before it, so "ab cd" splits into "ab " and "cd". No
            // byte is dropped at a soft break, which PositionOf relies on when it counts.
            end = end == std::string::npos ? run.text.size() : end + 1;
            const std::string_view word = std::string_view(run.text).substr(start, end - start);
            const float wordWidth = MeasureRun(word, fontSize);
            // A word that does not fit opens a new line, unless the current line is still empty,
            // where breaking would not help. With a limit of 100 and 60 used, a word of 45 moves
            // down. The 0.01 absorbs rounding when a text is laid out at exactly its own width.
            if (width > 0.0f && width + wordWidth > maxWidth + 0.01f) {
                out.emplace_back();
                width = 0.0f;
            }
            Text::Line& current = out.back();
            if (!current.runs.empty() && current.runs.back().color == run.color &&
                current.runs.back().underline == run.underline) {
                current.runs.back().text += word;
            } else {
                current.runs.push_back(TextRun{std::string(word), run.color, run.underline, run.bold, run.italic});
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
    for (Line& hard : SplitHardLines(runs)) {
        // A width of 0 or less means no limit, not a limit of nothing.
        if (maxWidth > 0.0f && wordWrapping_) {
            for (Line& wrapped : WrapLine(hard, maxWidth, fontSize_)) {
                lines.push_back(std::move(wrapped));
            }
        } else {
            lines.push_back(std::move(hard));
        }
    }
    for (Line& line : lines) {
        line.width = 0.0f;
        for (const TextRun& run : line.runs) {
            // Measured again per finished run, because words were joined since wrapping and
            // drawing advances by whole runs too. A space left at a soft break is included.
            line.width += MeasureRun(run.text, fontSize_);
        }
    }
    return lines;
}

float Text::preferredWidth() const {
    float width = 0.0f;
    // Zero turns wrapping off, so this is the width of the longest line between hard breaks.
    for (const Line& line : LayoutLines(0.0f)) {
        width = std::max(width, line.width);
    }
    return width;
}

float Text::preferredHeight() const {
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    // The height depends on the current width, so the width has to be settled before this is
    // asked. Three lines at size 20 and spacing 1.2 give 72.
    const float maxWidth = rect != nullptr ? rect->rect().width : 0.0f;
    const std::size_t count = LayoutLines(maxWidth).size();
    return static_cast<float>(count) * fontSize_ * lineSpacing_;
}

float Text::LineStartX(const Line& line, const Rect& local) const {
    // The alignment values are read as a grid of three columns: the remainder picks left, centre
    // or right here, and the quotient picks top, middle or bottom in FirstLineTop. Reordering the
    // enumeration would break both.
    const int column = static_cast<int>(alignment_) % 3;
    // An overlong line in a clipped element starts at the left edge whatever its alignment, so
    // that scrollX_ counts from its beginning.
    if (clipToRect_ && line.width > local.width) {
        return local.xMin();
    }
    if (column == 1) {
        return local.center().x - line.width * 0.5f;
    }
    if (column == 2) {
        return local.xMax() - line.width;
    }
    return local.xMin();
}

float Text::FirstLineTop(const std::size_t lineCount, const Rect& local) const {
    const float blockHeight = fontSize_ * lineSpacing_ * static_cast<float>(lineCount);
    const int row = static_cast<int>(alignment_) / 3;
    if (row == 1) {
        // Half the block lies above the centre: with three lines of 24 around y = 0, the first
        // line starts at 36.
        return local.center().y + blockHeight * 0.5f;
    }
    if (row == 2) {
        return local.yMin() + blockHeight;
    }
    return local.yMax();
}

Text::TextPosition Text::PositionOf(const std::size_t index) const {
    TextPosition position;
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    if (rect == nullptr) {
        return position;
    }
    const Rect local = rect->rect();
    const std::vector<Line> lines = LayoutLines(local.width);
    const float lineHeight = fontSize_ * lineSpacing_;
    // An index beyond the text is treated as its end.
    const std::size_t target = std::min(index, text_.size());
    // Walk the lines over the bytes of text_: hard breaks consume their '\n', soft
    // (wrapped) breaks consume nothing. An index on a soft break belongs to the next line.
    std::size_t consumed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string lineText;
        for (const TextRun& run : lines[i].runs) {
            lineText += run.text;
        }
        const std::size_t end = consumed + lineText.size();
        const bool last = i + 1 == lines.size();
        // In "ab\ncd", index 2 equals the end of the first line and a newline follows, so it stays
        // there, while index 3 starts the second line. In "aa bb" wrapped after the space, index 3
        // meets no newline and moves on to "bb".
        if (target < end || (target == end && (last || end >= text_.size() || text_[end] == '\n'))) {
            position.contentX = MeasureRun(std::string_view(lineText).substr(0, target - consumed), fontSize_);
            position.lineWidth = lines[i].width;
            // Has to match the starting x in Paint, scroll offset included, or the caret would
            // drift away from the glyphs.
            position.x = LineStartX(lines[i], local) + position.contentX - scrollX_;
            position.lineTop = FirstLineTop(lines.size(), local) - lineHeight * static_cast<float>(i);
            return position;
        }
        consumed = end;
        if (consumed < text_.size() && text_[consumed] == '\n') {
            ++consumed;
        }
    }
    return position;
}

void Text::Paint(Painter& painter, const Color& tint) const {
    const auto* const rect = dynamic_cast<const RectTransform*>(&transform());
    // Empty text is still painted when a caret is set, so that an empty field shows where typing
    // will begin.
    if (rect == nullptr || (text_.empty() && caretIndex_ < 0)) {
        return;
    }
    if (clipToRect_) {
        painter.PushClipRect(RectTransformUtility::ScreenRect(*rect));
    }
    const Rect local = rect->rect();
    const std::vector<Line> lines = LayoutLines(local.width);
    // Text is laid out in canvas units and scaled to the screen by the element's
    // world scale (the canvas's scale factor, and any scaling above).
    const Vector3 scale = rect->lossyScale();
    const float lineHeight = fontSize_ * lineSpacing_;
    float top = FirstLineTop(lines.size(), local);
    for (const Line& line : lines) {
        float x = LineStartX(line, local) - scrollX_;
        // Centre the glyphs' em box within the line.
        const float glyphTop = top - (lineHeight - fontSize_) * 0.5f;
        for (const TextRun& run : line.runs) {
            // Positions advance in local units and are transformed run by run, whereas the font
            // size passed to the painter has to be scaled by hand.
            const Vector3 world = rect->TransformPoint(Vector3(x, glyphTop, 0.0f));
            // Tagged runs carry their own colour; tints and alpha apply to all.
            const Color shown = run.color * stateTint() * tint;
            painter.DrawText(Vector2(world), fontSize_ * scale.y, shown, run.text, run.underline);
            x += MeasureRun(run.text, fontSize_);
        }
        top -= lineHeight;
    }
    if (caretIndex_ >= 0) {
        PaintCaret(painter, tint);
    }
    // Balances the push above; no return may be added between the two, or the clip would stay in
    // force for whatever is painted next.
    if (clipToRect_) {
        painter.PopClipRect();
    }
}

void Text::PaintCaret(Painter& painter, const Color& tint) const {
    // Unchecked cast: Paint has already established that the transform is a RectTransform and that
    // caretIndex_ is not negative, which the conversion below needs as well.
    const auto& rect = static_cast<const RectTransform&>(transform());
    const TextPosition at = PositionOf(static_cast<std::size_t>(caretIndex_));
    const float lineHeight = fontSize_ * lineSpacing_;
    // The bar spans the glyphs' em box, starting at the insertion point.
    const float top = at.lineTop - (lineHeight - fontSize_) * 0.5f;
    const float bottom = top - fontSize_;
    const float left = at.x;
    const float right = at.x + caretWidth_;
    Quad quad;
    // Corners go bottom left, top left, top right, bottom right, the same order as
    // GetLocalCorners. Transforming each one lets the bar follow the element's rotation and scale.
    quad.corners[0] = Vector2(rect.TransformPoint(Vector3(left, bottom, 0.0f)));
    quad.corners[1] = Vector2(rect.TransformPoint(Vector3(left, top, 0.0f)));
    quad.corners[2] = Vector2(rect.TransformPoint(Vector3(right, top, 0.0f)));
    quad.corners[3] = Vector2(rect.TransformPoint(Vector3(right, bottom, 0.0f)));
    // Uses the element's own colour, not that of a tagged run beside the caret.
    painter.FillQuad(quad, color() * stateTint() * tint);
}

}  // namespace Engine::UI
