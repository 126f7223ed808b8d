#pragma once
// A one-line text input (the player's name).
//
// A press on the field focuses it (EventSystem); typed text then arrives through
// AppendText and Backspace removes the last character. Editing ends with Return, with a
// press anywhere else, when another field takes the focus, or by DeactivateInputField;
// onEndEdit then runs with the text. Typed text is cleaned before it is taken: malformed
// UTF-8 becomes U+FFFD and control characters (line breaks, tabs) are dropped, so the
// text is always one line of valid UTF-8; characterLimit (0: none) counts characters.
//
// The field shows its text in `textComponent` and turns `placeholder` on while the text
// is empty.
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/core/Ref.h"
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
    void SetText(const std::string& utf8);
    void SetTextWithoutNotify(const std::string& utf8);

    bool isFocused() const;
    void ActivateInputField();    // takes the focus, when interactable
    void DeactivateInputField();  // ends the edit when focused

    // Editing, for the focused field (the event system calls these).
    void AppendText(const std::string& utf8);
    void Backspace();

    void OnPointerDown(const PointerEventData& eventData) override;

    // Writes the text into textComponent and shows or hides the placeholder.
    void UpdateLabel();

private:
    friend class EventSystem;
    void FinishEdit();
    std::string Clean(const std::string& utf8) const;
    void Assign(const std::string& cleaned, bool notify);

    std::string text_;
};

}  // namespace engine
