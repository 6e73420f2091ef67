#pragma once
// Text: a label. Rich-text colour tags (<color=#RRGGBB>) and <u>/<b>/<i> are honoured
// when richText is on; lines break at '\n' and, with wrapping on, at spaces that would
// overflow the rectangle.
#include <memory>
#include <string>
#include <vector>

#include "Engine/UI/Graphic.hpp"
#include "Engine/UI/RichText.hpp"

namespace Engine::UI {

// A font asset: a name and the file it comes from. The drawing backend picks the
// glyphs; an absent font or path means the UI's default font.
struct Font {
    std::string name;
    std::string path;
};

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text() { SetColor(Color(0.196f, 0.196f, 0.196f, 1.0f)); }

    const std::string& text() const noexcept { return text_; }
    virtual void SetText(std::string value) { text_ = std::move(value); }

    const std::shared_ptr<const Font>& font() const noexcept { return font_; }
    void SetFont(std::shared_ptr<const Font> value) { font_ = std::move(value); }
    float fontSize() const noexcept { return fontSize_; }
    void SetFontSize(float value) { fontSize_ = value; }
    TextAnchor alignment() const noexcept { return alignment_; }
    void SetAlignment(TextAnchor value) { alignment_ = value; }
    bool richText() const noexcept { return richText_; }
    void SetRichText(bool value) { richText_ = value; }
    bool enableWordWrapping() const noexcept { return wordWrapping_; }
    void SetEnableWordWrapping(bool value) { wordWrapping_ = value; }
    // Line height as a multiple of the font size.
    float lineSpacing() const noexcept { return lineSpacing_; }
    void SetLineSpacing(float value) { lineSpacing_ = value; }

    // Size of the text laid out without wrapping, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    // One laid-out line: its runs and its width in canvas units.
    struct Line {
        std::vector<TextRun> runs;
        float width = 0.0f;
    };
    // The text broken into lines for a box `maxWidth` wide (0: no wrapping).
    std::vector<Line> LayoutLines(float maxWidth) const;

    // --- Editing view (an InputField showing its text here) ---
    // The text is drawn this many canvas units to the left.
    float scrollX() const noexcept { return scrollX_; }
    void SetScrollX(float value) { scrollX_ = value; }
    // Clip drawing to the rectangle; a line wider than the rectangle then starts at its
    // left edge whatever the alignment, so scrolling reveals it from the start.
    bool clipToRect() const noexcept { return clipToRect_; }
    void SetClipToRect(bool value) { clipToRect_ = value; }
    // A caret bar in the text colour before byte `index` of text(); -1 draws none.
    int caretIndex() const noexcept { return caretIndex_; }
    void SetCaretIndex(int index) { caretIndex_ = index; }
    float caretWidth() const noexcept { return caretWidth_; }
    void SetCaretWidth(float value) { caretWidth_ = value; }

    // Where the insertion point before byte `index` of text() sits, in the rectangle's
    // local units. Meant for plain text (rich text off): tags would shift the bytes.
    struct TextPosition {
        float x = 0.0f;         // on screen after scrolling, local units
        float lineTop = 0.0f;   // top of the line box
        float contentX = 0.0f;  // from the start of the line, before scrolling
        float lineWidth = 0.0f;
    };
    TextPosition PositionOf(std::size_t index) const;

    // Text is hit only where its rectangle is, like any graphic; labels are usually
    // not raycast targets so clicks reach the button beneath.
    void Paint(Painter& painter, const Color& tint) const override;

private:
    // Left end of a line before scrolling, and the top of the first line's box.
    float LineStartX(const Line& line, const Rect& local) const;
    float FirstLineTop(std::size_t lineCount, const Rect& local) const;
    void PaintCaret(Painter& painter, const Color& tint) const;

    std::string text_;
    std::shared_ptr<const Font> font_;
    float fontSize_ = 24.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wordWrapping_ = true;
    float lineSpacing_ = 1.2f;
    float scrollX_ = 0.0f;
    bool clipToRect_ = false;
    int caretIndex_ = -1;
    float caretWidth_ = 1.0f;
};

}  // namespace Engine::UI
