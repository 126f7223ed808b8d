#pragma once
// A one-line text input (the player's name).
//
// A press on the field focuses it (EventSystem) with the caret after the last character.
// Typed text then goes in at the caret, replacing the selection; Backspace and Delete
// remove the selection or the character before / after the caret; Left, Right, Home and
// End move the caret, with Shift extending the selection from where it started, and
// SelectAll selects everything. Positions count characters (code points), never bytes.
//
// The platform's input method composes text before it is typed (Chinese pinyin, ...):
// SetComposition shows that text at the caret, marked as unfinished, without it being
// part of text(); the input method then types the finished text, which replaces it.
//
// Editing ends with Return, with a press anywhere else, when another field takes the
// focus, or by DeactivateInputField; onEndEdit then runs with the text. Typed text is
// cleaned before it is taken: malformed UTF-8 becomes U+FFFD and control characters
// (line breaks, tabs) are dropped, so the text is always one line of valid UTF-8;
// characterLimit (0: none) counts characters, and typing past it keeps what fits.
//
// The field shows its text (and the composition) in `textComponent` and turns
// `placeholder` on while both are empty. While it has the focus the renderer draws a
// blinking caret, the selection's highlight and the composition's underline where
// CaretSpan says.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public IPointerDownHandler {
public:
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cleaned and cut to characterLimit like typed text; onValueChanged when it changes.
    // The caret goes to the end.
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);

    bool isFocused() const;
    void ActivateInputField();    // takes the focus, when interactable
    void DeactivateInputField();  // ends the edit when focused

    // The caret and the other end of the selection, in characters (equal: no selection).
    int caretPosition() const { return caret_; }
    int selectionAnchor() const { return anchor_; }
    bool hasSelection() const { return caret_ != anchor_; }
    // Places the caret (clamped to the text); with `extend` the selection's anchor stays.
    void SetCaret(int position, bool extend = false);
    void SelectAll();
    const std::string& composition() const { return composition_; }
    // Where the caret (x0 == x1), the selection or the composition stands, as x offsets in
    // textComponent's rectangle (its own pivot-relative space, like RectTransform::rect),
    // for left- and centre-aligned text. False without a text component.
    bool CaretSpan(float* x0, float* x1) const;

    // Editing, for the focused field (the event system calls these).
    void AppendText(const std::string& utf8);  // typed text, at the caret
    void Backspace();
    void DeleteForward();
    void HandleKey(KeyCode key, bool shift);
    void SetComposition(const std::string& utf8, int cursor);

    void OnPointerDown(const PointerEventData& eventData) override;

    // Writes the text and composition into textComponent and shows or hides the
    // placeholder.
    void UpdateLabel();

private:
    friend class EventSystem;
    void FinishEdit();
    std::string Clean(const std::string& utf8) const;
    void Assign(const std::string& cleaned, bool notify);
    // Replaces the selection by `cleaned` (cut to what the limit leaves room for).
    void ReplaceSelection(const std::string& cleaned);
    int length() const;

    std::string text_;
    std::string composition_;
    int caret_ = 0;
    int anchor_ = 0;
};

}  // namespace engine
