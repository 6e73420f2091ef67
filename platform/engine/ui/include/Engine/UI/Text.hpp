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

    // Text is hit only where its rectangle is, like any graphic; labels are usually
    // not raycast targets so clicks reach the button beneath.
    void Paint(Painter& painter, const Color& tint) const override;

private:
    std::string text_;
    std::shared_ptr<const Font> font_;
    float fontSize_ = 24.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wordWrapping_ = true;
    float lineSpacing_ = 1.2f;
};

}  // namespace Engine::UI
