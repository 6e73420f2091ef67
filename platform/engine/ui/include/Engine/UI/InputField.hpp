#pragma once
// InputField: an editable line (or lines) of text. A click focuses it; while focused
// it takes the typed text and editing keys the event system hands it and shows the
// on-screen keyboard where there is one. Ending the edit (Return in single-line mode,
// focus moving elsewhere, DeactivateInputField) raises onEndEdit with the text;
// Escape first restores the text the edit started from.
//
// While focused, the label shows a blinking caret at the insertion point (on the
// unscaled clock, restarting whenever the caret moves) and scrolls sideways so the
// caret stays inside it; the label clips to its rectangle. The label is shown as plain
// text, so typed '<' and '>' stay as typed; it wraps only in the multi-line types.
#include <string>

#include "Engine/UI/Selectable.hpp"
#include "Engine/UI/UIEvent.hpp"

namespace Engine::UI {

class Text;
class Graphic;

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    // Return pressed in a single-line or multi-line-submit field (before onEndEdit).
    UIEvent<const std::string&> onSubmit;
    UIEvent<const std::string&> onSelect;
    UIEvent<const std::string&> onDeselect;

    const std::string& text() const noexcept { return text_; }
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    // The label that shows the text, and the one shown while the text is empty.
    Text* textComponent() const noexcept { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const noexcept { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* graphic);

    LineType lineType() const noexcept { return lineType_; }
    void SetLineType(LineType value);
    ContentType contentType() const noexcept { return contentType_; }
    void SetContentType(ContentType value) { contentType_ = value; }
    // 0: no limit. Counted in characters (UTF-8 code points).
    int characterLimit() const noexcept { return characterLimit_; }
    void SetCharacterLimit(int value) { characterLimit_ = value; }
    bool readOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // Whether to use the on-screen keyboard when it is supported.
    bool shouldHideMobileInput = false;

    bool isFocused() const noexcept { return focused_; }
    // Caret as a byte offset into text(), always on a code-point boundary.
    int caretPosition() const noexcept { return caret_; }
    void SetCaretPosition(int position);

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(KeyCode key) override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(const std::string& value, bool notify);
    void Insert(std::string_view utf8);
    void EndEdit();
    bool Accepts(char32_t codePoint) const;
    void ShowText();
    void FollowKeyboard();
    // Caret, blink and scroll onto the label; called after every edit, move and frame.
    void RefreshView();
    void KeepCaretVisible(int displayIndex);
    bool CaretBlinkOn() const;
    void RestartBlink();
    // The caret as a byte offset into the label's text (which differs for passwords).
    int DisplayCaret() const;

    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::string text_;
    std::string textAtEditStart_;
    LineType lineType_ = LineType::SingleLine;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    int caret_ = 0;
    // How far the label is scrolled left, in canvas units.
    float scrollX_ = 0.0f;
    double blinkStart_ = 0.0;
    bool readOnly_ = false;
    bool focused_ = false;
    bool usingKeyboard_ = false;
};

}  // namespace Engine::UI
