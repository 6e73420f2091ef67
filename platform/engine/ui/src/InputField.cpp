/*
 * Edits a line or block of UTF-8 text and mirrors it into a Text label. Keys, typed input and the
 * on-screen keyboard change the text through Set, which applies the line type and character limit,
 * updates the label and fires onValueChanged. The caret is a byte offset into the real text, kept
 * on code-point boundaries by the editing steps. An edit begins in ActivateInputField and finishes
 * in EndEdit; typing and key presses outside that span are ignored. RefreshView, run after changes
 * and on each Update, brings scroll and caret to the label.
 */
#include "Engine/UI/InputField.hpp"

#include <algorithm>
#include <cmath>

#include <Engine/GameObject.hpp>
#include <Engine/Time.hpp>

#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/Graphic.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/TouchScreenKeyboard.hpp"

namespace Engine::UI {

namespace {

bool IsContinuationByte(const char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CountCodePoints(const std::string_view text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// Decodes the code point at `pos`, advancing it; malformed bytes decode as U+FFFD.
char32_t Decode(const std::string_view text, std::size_t& pos) {
    // Needs pos < text.size(). At least one byte is consumed each call, so loops over the text
    // always advance.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // A truncated sequence stops before the byte that doesn't fit, and the next call starts
        // there, so a valid character after a broken one survives.
        if (pos >= text.size() || !IsContinuationByte(text[pos])) {
            return 0xFFFD;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

// The caret is on for this long, then off for as long.
constexpr double kCaretBlinkSeconds = 0.53;

}  // namespace

void InputField::SetTextComponent(Text* text) {
    // This field stops updating the old label, so its caret and scroll are cleared here or they
    // would stay on screen.
    if (textComponent_ && textComponent_ != text) {
        textComponent_->SetCaretIndex(-1);
        textComponent_->SetScrollX(0.0f);
    }
    textComponent_ = text;
    if (textComponent_) {
        // Typed text is shown as typed: tags would also shift the caret off its glyphs.
        textComponent_->SetRichText(false);
        textComponent_->SetClipToRect(true);
        textComponent_->SetEnableWordWrapping(lineType_ != LineType::SingleLine);
    }
    ShowText();
    RefreshView();
}

void InputField::SetLineType(const LineType value) {
    lineType_ = value;
    if (textComponent_) {
        textComponent_->SetEnableWordWrapping(lineType_ != LineType::SingleLine);
    }
    RefreshView();
}

void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    ShowText();
}

void InputField::Set(const std::string& value, const bool notify) {
    std::string next = value;
    if (lineType_ == LineType::SingleLine) {
        std::erase(next, '\n');
        std::erase(next, '\r');
    }
    // The loop counts lead bytes and stops at the first one beyond the limit. With a limit of 3,
    // "aéio" stops at 'o', leaving 4 bytes: one for 'a', two for 'é', one for 'i'.
    if (characterLimit_ > 0 && CountCodePoints(next) > characterLimit_) {
        // Cut at the limit, on a code-point boundary.
        int seen = 0;
        std::size_t cut = 0;
        for (; cut < next.size(); ++cut) {
            if (!IsContinuationByte(next[cut]) && seen++ == characterLimit_) {
                break;
            }
        }
        next.resize(cut);
    }
    // Unchanged text stops here, so a listener that sets the same value again doesn't trigger
    // another round of onValueChanged.
    if (next == text_) {
        return;
    }
    text_ = std::move(next);
    // The caret must be back in range before RefreshView, which measures the label at the caret.
    caret_ = std::min<int>(caret_, static_cast<int>(text_.size()));
    ShowText();
    RestartBlink();
    RefreshView();
    // Notified last, so listeners see the text, caret and label already in step.
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::SetCaretPosition(const int position) {
    int clamped = std::clamp(position, 0, static_cast<int>(text_.size()));
    // Backs up from the middle of a multi-byte character to its lead byte. LeftArrow relies on
    // this: it asks for caret - 1, and for "é" with the caret at 2 that is 1, which moves to 0.
    while (clamped > 0 && clamped < static_cast<int>(text_.size()) && IsContinuationByte(text_[clamped])) {
        --clamped;
    }
    caret_ = clamped;
    RestartBlink();
    RefreshView();
}

void InputField::ShowText() {
    if (textComponent_) {
        if (contentType_ == ContentType::Password) {
            // One asterisk per code point, not per byte, so a two-byte character shows as a single
            // mark.
            textComponent_->SetText(std::string(static_cast<std::size_t>(CountCodePoints(text_)), '*'));
        } else {
            textComponent_->SetText(text_);
        }
    }
    if (placeholder_) {
        placeholder_->SetEnabled(text_.empty());
    }
}

int InputField::DisplayCaret() const {
    if (contentType_ == ContentType::Password) {
        // The masked label has one byte per code point, so the byte offset is turned into a count:
        // in "é1" a caret at 2 is shown at 1.
        return CountCodePoints(std::string_view(text_).substr(0, static_cast<std::size_t>(caret_)));
    }
    return caret_;
}

void InputField::RestartBlink() { blinkStart_ = Time::unscaledTimeAsDouble(); }

bool InputField::CaretBlinkOn() const {
    // One cycle lasts 1.06 seconds: at 0.6 the caret is off, at 1.2 the remainder is 0.14 and it
    // is on again. RestartBlink after each edit or move keeps it lit while the user works.
    const double elapsed = Time::unscaledTimeAsDouble() - blinkStart_;
    // A clock that went back (an engine reset) shows the caret until it blinks again.
    return elapsed < 0.0 || std::fmod(elapsed, 2.0 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

void InputField::KeepCaretVisible(const int displayIndex) {
    // Needs textComponent_ set; RefreshView checks that before calling.
    const auto* const rect = dynamic_cast<const RectTransform*>(&textComponent_->transform());
    if (rect == nullptr) {
        return;
    }
    const float boxWidth = rect->rect().width;
    const float caretWidth = textComponent_->caretWidth();
    const Text::TextPosition at = textComponent_->PositionOf(static_cast<std::size_t>(displayIndex));
    // How far the caret's line, with room for the caret at its end, sticks out of the box. This is
    // also the largest useful scroll.
    const float overflow = at.lineWidth + caretWidth - boxWidth;
    if (overflow <= 0.0f) {
        // The line fits: no scrolling, the label's alignment places it.
        scrollX_ = 0.0f;
    } else {
        // Scroll only as far as needed to bring the caret (and its bar) inside.
        if (at.contentX < scrollX_) {
            // With a box of 100, a caret 2 wide and a line of 150, overflow is 52. A caret at 150
            // gives a scroll of 52; moving it to 60 leaves that alone, and moving it to 40 scrolls
            // back to 40.
            scrollX_ = at.contentX;
        } else if (at.contentX + caretWidth > scrollX_ + boxWidth) {
            scrollX_ = at.contentX + caretWidth - boxWidth;
        }
        // Also pulls the scroll back after deletions shorten the line.
        scrollX_ = std::clamp(scrollX_, 0.0f, overflow);
    }
    textComponent_->SetScrollX(scrollX_);
}

void InputField::RefreshView() {
    if (!textComponent_) {
        return;
    }
    if (!focused_) {
        // Out of editing the field shows its text from the start, without a caret.
        scrollX_ = 0.0f;
        textComponent_->SetScrollX(0.0f);
        textComponent_->SetCaretIndex(-1);
        return;
    }
    const int display = DisplayCaret();
    KeepCaretVisible(display);
    textComponent_->SetCaretIndex(CaretBlinkOn() ? display : -1);
}

void InputField::ActivateInputField() {
    // Returning when already focused matters: a second click would otherwise overwrite
    // textAtEditStart_ and lose the text that Escape goes back to.
    if (focused_ || !IsActive() || !IsInteractable()) {
        return;
    }
    focused_ = true;
    textAtEditStart_ = text_;
    caret_ = static_cast<int>(text_.size());
    RestartBlink();
    RefreshView();
    // Selects the object only if it isn't selected yet, for instance after a click; an already
    // selected field can start a new edit without being selected again.
    if (EventSystem::current().currentSelectedGameObject() != &gameObject()) {
        EventSystem::current().SetSelectedGameObject(&gameObject());
    }
    if (!shouldHideMobileInput && TouchScreenKeyboard::isSupported()) {
        TouchScreenKeyboard::Open(text_);
        usingKeyboard_ = true;
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared first, so RefreshView drops the caret and a DeactivateInputField call made by an
    // onEndEdit listener returns at once.
    focused_ = false;
    RefreshView();
    if (usingKeyboard_) {
        // Cleared before hiding, so FollowKeyboard no longer treats the keyboard as this field's
        // own.
        usingKeyboard_ = false;
        TouchScreenKeyboard::Hide(TouchScreenKeyboard::Status::Done);
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    onSelect.Invoke(text_);
}

void InputField::OnDeselect() {
    // Ends the edit first, so onEndEdit fires before onDeselect.
    DeactivateInputField();
    Selectable::OnDeselect();
    onDeselect.Invoke(text_);
}

bool InputField::Accepts(const char32_t codePoint) const {
    // Control characters such as tab are dropped. Newline gets through this test but is then
    // allowed only for MultiLineNewline.
    if (codePoint < 0x20 && codePoint != '\n') {
        return false;
    }
    if (codePoint == '\n' && lineType_ != LineType::MultiLineNewline) {
        return false;
    }
    switch (contentType_) {
        case ContentType::IntegerNumber:
            return (codePoint >= '0' && codePoint <= '9') || (codePoint == '-' && caret_ == 0);
        case ContentType::DecimalNumber:
            return (codePoint >= '0' && codePoint <= '9') || (codePoint == '-' && caret_ == 0) ||
                   (codePoint == '.' && text_.find('.') == std::string::npos);
        default:
            return true;
    }
}

void InputField::Insert(const std::string_view utf8) {
    std::string accepted;
    // Code points in text_ plus those accepted so far, kept up to date rather than recounted.
    int count = characterLimit_ > 0 ? CountCodePoints(text_) : 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t code = Decode(utf8, pos);
        // The limit is applied to the incoming characters here, not left to Set, which would cut
        // the tail. With a limit of 3 and "abc", typing 'x' at the start adds nothing and 'c' is
        // kept.
        if (Accepts(code) && (characterLimit_ <= 0 || count < characterLimit_)) {
            const std::string_view piece = utf8.substr(start, pos - start);
            accepted.append(piece);
            count += CountCodePoints(piece);
        }
    }
    if (accepted.empty()) {
        return;
    }
    std::string next = text_;
    next.insert(static_cast<std::size_t>(caret_), accepted);
    const int caretAfter = caret_ + static_cast<int>(accepted.size());
    Set(next, true);
    // Set doesn't move the caret past the insertion, so that happens here. The position is clamped
    // again, which covers a listener that shortened the text.
    SetCaretPosition(caretAfter);
}

void InputField::OnTextInput(const std::string_view utf8) {
    if (!focused_ || readOnly_) {
        return;
    }
    Insert(utf8);
}

void InputField::OnKeyDown(const KeyCode key) {
    if (!focused_) {
        return;
    }
    const int size = static_cast<int>(text_.size());
    switch (key) {
        case KeyCode::Backspace:
            if (!readOnly_ && caret_ > 0) {
                int start = caret_ - 1;
                // Walks back to the lead byte so the whole character goes: in "aé" with the caret
                // at 3, start goes from 2 to 1 and two bytes are erased.
                while (start > 0 && IsContinuationByte(text_[start])) {
                    --start;
                }
                std::string next = text_;
                next.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(caret_ - start));
                // Moved before Set, so the refresh and the onValueChanged listeners see the caret
                // at its new place.
                caret_ = start;
                Set(next, true);
            }
            break;
        case KeyCode::Delete:
            if (!readOnly_ && caret_ < size) {
                std::size_t end = static_cast<std::size_t>(caret_);
                // Used only to find where the character after the caret ends; the caret itself
                // stays put.
                Decode(text_, end);
                std::string next = text_;
                next.erase(static_cast<std::size_t>(caret_), end - static_cast<std::size_t>(caret_));
                Set(next, true);
            }
            break;
        case KeyCode::LeftArrow:
            SetCaretPosition(caret_ - 1);
            break;
        case KeyCode::RightArrow: {
            std::size_t next = static_cast<std::size_t>(caret_);
            if (next < text_.size()) {
                Decode(text_, next);
            }
            SetCaretPosition(static_cast<int>(next));
            break;
        }
        case KeyCode::Home:
            SetCaretPosition(0);
            break;
        case KeyCode::End:
            SetCaretPosition(size);
            break;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            if (lineType_ == LineType::MultiLineNewline) {
                if (!readOnly_) {
                    Insert("\n");
                }
            } else {
                // onSubmit comes before the onEndEdit that EndEdit fires.
                onSubmit.Invoke(text_);
                EndEdit();
            }
            break;
        case KeyCode::Escape:
            // Cancel: back to the text the edit started from.
            Set(textAtEditStart_, true);
            EndEdit();
            break;
        default:
            break;
    }
}

void InputField::OnDisable() {
    // An edit in progress is finished properly, with onEndEdit fired and the on-screen keyboard
    // hidden.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    // Keyboard text is taken over first, so the refresh shows it in the same frame. Refreshing
    // each frame is also what makes the caret blink.
    FollowKeyboard();
    RefreshView();
}

void InputField::FollowKeyboard() {
    // The on-screen keyboard edits its own copy of the text: follow it, and end the
    // edit when the player closes it.
    if (!focused_ || !usingKeyboard_) {
        return;
    }
    if (TouchScreenKeyboard::visible()) {
        if (TouchScreenKeyboard::text() != text_) {
            SetText(TouchScreenKeyboard::text());
        }
        return;
    }
    // The keyboard is already gone; clearing the flag keeps EndEdit from hiding it again with a
    // Done status.
    usingKeyboard_ = false;
    if (TouchScreenKeyboard::status() == TouchScreenKeyboard::Status::Canceled) {
        Set(textAtEditStart_, true);
    }
    EndEdit();
}

}  // namespace Engine::UI
