/*
 * Edits one line of text stored as UTF-8, while the caret and the selection's other end count code
 * points. Incoming text passes through Clean; then Assign replaces the whole text or
 * ReplaceSelection splices it in. Both cut to the limit, place the caret and redraw the label
 * before they notify. A composition is held apart from the text and merged in only for display,
 * and the editing keys do nothing while one is pending. FinishEdit drops it and reports the text.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/io/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
using CodePoints = std::vector<char32_t>;
// Characters `from` up to `to` (clamped) of a code point list, as UTF-8.
std::string Slice(const CodePoints& cps, int from, int to) {
    const int n = static_cast<int>(cps.size());
    from = std::clamp(from, 0, n);
    // Clamping against the already clamped `from` keeps the range ordered: 5 up to 2 gives an
    // empty string.
    to = std::clamp(to, from, n);
    return Utf8Encode(CodePoints(cps.begin() + from, cps.begin() + to));
}
std::string Prefix(const CodePoints& cps, int n) { return Slice(cps, 0, n); }
}  // namespace

std::string InputField::Clean(const std::string& utf8) const {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : Utf8Decode(utf8)) {
        // Besides the C0 controls and DEL, this drops the C1 range and the Unicode line and
        // paragraph separators, which could also break the line.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
        Utf8Append(out, c);
    }
    return out;
}

int InputField::length() const { return static_cast<int>(Utf8Length(text_)); }

void InputField::Assign(const std::string& cleaned, bool notify) {
    std::string next = cleaned;
    if (characterLimit > 0) {
        // Cut by code points, since cutting bytes could split a multi-byte character.
        auto cps = Utf8Decode(next);
        if (cps.size() > static_cast<size_t>(characterLimit)) {
            cps.resize(static_cast<size_t>(characterLimit));
            next = Utf8Encode(cps);
        }
    }
    // Done before the comparison, so setting the same text again still moves the caret to the end
    // and drops the selection.
    caret_ = anchor_ = static_cast<int>(Utf8Length(next));
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& utf8) { Assign(Clean(utf8), true); }
void InputField::SetTextWithoutNotify(const std::string& utf8) { Assign(Clean(utf8), false); }

bool InputField::isFocused() const { return EventSystem::focusedInputField() == this; }

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // Only a field gaining the focus moves its caret; pressing the focused one again keeps caret
    // and selection.
    if (!isFocused()) caret_ = anchor_ = length();
    EventSystem::SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) EventSystem::SetFocus(nullptr);
}

void InputField::SetCaret(int position, bool extend) {
    caret_ = std::clamp(position, 0, length());
    if (!extend) anchor_ = caret_;
    UpdateLabel();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = length();
    UpdateLabel();
}

void InputField::ReplaceSelection(const std::string& cleaned) {
    const CodePoints cps = Utf8Decode(text_);
    const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    CodePoints add = Utf8Decode(cleaned);
    // Replaced characters give their room back: with a limit of 10 and 3 of 9 characters selected,
    // 10 - (9 - 3) = 4 new ones fit.
    const int room = characterLimit > 0 ? characterLimit - (static_cast<int>(cps.size()) - (to - from))
                                        : static_cast<int>(add.size());
    // room is negative when the text already exceeds the limit, as after characterLimit was
    // lowered; then nothing is added, but the selection is still removed.
    if (room < static_cast<int>(add.size())) add.resize(static_cast<size_t>(std::max(room, 0)));
    caret_ = anchor_ = from + static_cast<int>(add.size());
    std::string next = Prefix(cps, from) + Utf8Encode(add) + Slice(cps, to, static_cast<int>(cps.size()));
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::AppendText(const std::string& utf8) {
    // The finished text of a composition replaces it.
    composition_.clear();
    const std::string add = Clean(utf8);
    // Input made up only of dropped characters must stop here, or the empty replacement would
    // delete the selection.
    if (add.empty()) {
        UpdateLabel();
        return;
    }
    ReplaceSelection(add);
}

void InputField::Backspace() {
    if (!composition_.empty()) return;  // the input method edits its own text
    if (!hasSelection()) {
        if (caret_ == 0) return;
        // Selects the character before the caret for ReplaceSelection to remove: caret 5 and
        // anchor 4 delete one character and leave the caret at 4.
        anchor_ = caret_ - 1;
    }
    ReplaceSelection("");
}

void InputField::DeleteForward() {
    if (!composition_.empty()) return;
    if (!hasSelection()) {
        if (caret_ >= length()) return;
        anchor_ = caret_ + 1;
    }
    ReplaceSelection("");
}

void InputField::HandleKey(KeyCode key, bool shift) {
    // Moving the caret now would shift the place where the composition is shown and its finished
    // text goes in.
    if (!composition_.empty()) return;
    switch (key) {
        case KeyCode::Backspace: Backspace(); break;
        case KeyCode::Delete: DeleteForward(); break;
        case KeyCode::Left:
            // Without Shift a selection collapses to its left end.
            if (hasSelection() && !shift) SetCaret(std::min(caret_, anchor_));
            else SetCaret(caret_ - 1, shift);
            break;
        case KeyCode::Right:
            if (hasSelection() && !shift) SetCaret(std::max(caret_, anchor_));
            else SetCaret(caret_ + 1, shift);
            break;
        case KeyCode::Home: SetCaret(0, shift); break;
        case KeyCode::End: SetCaret(length(), shift); break;
        case KeyCode::SelectAll: SelectAll(); break;
        default: break;
    }
}

void InputField::SetComposition(const std::string& utf8, int) {
    composition_ = Clean(utf8);
    UpdateLabel();
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) {
        if (composition_.empty()) {
            t->text = text_;
        } else {
            // The composition covers the selection only in the label. text_ still holds the
            // selected characters, so they reappear if the composition is cancelled.
            const CodePoints cps = Utf8Decode(text_);
            const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
            t->text = Prefix(cps, from) + composition_ + Slice(cps, to, static_cast<int>(cps.size()));
        }
    }
    if (Text* p = placeholder.get()) p->enabled = text_.empty() && composition_.empty();
}

bool InputField::CaretSpan(float* x0, float* x1) const {
    const Text* t = textComponent.get();
    RectTransform* textRect = t ? t->rectTransform() : nullptr;
    if (!textRect) return false;
    // Widths of what stands before a position, measured as the renderer draws the text.
    auto widthOf = [&](const std::string& s) {
        if (s.empty()) return 0.0f;
        // A scratch Text with the label's size and weight does the measuring, so the label itself
        // stays unchanged.
        Text probe;
        probe.text = s;
        probe.fontSize = t->fontSize;
        probe.bold = t->bold;
        return probe.PreferredSize().x;
    };
    const Rect r = textRect->rect();
    float left = r.xMin();
    const bool centred = t->alignment == Text::Alignment::UpperCenter || t->alignment == Text::Alignment::MiddleCenter ||
                         t->alignment == Text::Alignment::LowerCenter;
    // Centred text starts half its width left of the middle. The label's string is measured, as it
    // includes the composition while text_ does not.
    if (centred) left = r.center().x - widthOf(t->text) / 2;
    // What stands before the selection is the same in text_ and the label, so text_ also locates
    // the start of a composition.
    const CodePoints cps = Utf8Decode(text_);
    const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    const float a = left + widthOf(Prefix(cps, from));
    *x0 = a;
    *x1 = composition_.empty() ? left + widthOf(Prefix(cps, to)) : a + widthOf(composition_);
    return true;
}

void InputField::FinishEdit() {
    composition_.clear();
    UpdateLabel();
    const std::string done = text_;  // a handler may change the text
    onEndEdit.Invoke(done);
}

}  // namespace engine
