#include "engine/ui/InputField.h"

#include "engine/ui/Text.h"
#include "engine/io/Utf8.h"

namespace engine {

std::string InputField::Clean(const std::string& utf8) const {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : Utf8Decode(utf8)) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
        Utf8Append(out, c);
    }
    return out;
}

void InputField::Assign(const std::string& cleaned, bool notify) {
    std::string next = cleaned;
    if (characterLimit > 0) {
        auto cps = Utf8Decode(next);
        if (cps.size() > static_cast<size_t>(characterLimit)) {
            cps.resize(static_cast<size_t>(characterLimit));
            next = Utf8Encode(cps);
        }
    }
    if (next == text_) return;
    text_ = std::move(next);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& utf8) { Assign(Clean(utf8), true); }
void InputField::SetTextWithoutNotify(const std::string& utf8) { Assign(Clean(utf8), false); }

bool InputField::isFocused() const { return EventSystem::focusedInputField() == this; }

void InputField::ActivateInputField() {
    if (IsInteractable()) EventSystem::SetFocus(this);
}

void InputField::DeactivateInputField() {
    if (isFocused()) EventSystem::SetFocus(nullptr);
}

void InputField::AppendText(const std::string& utf8) {
    const std::string add = Clean(utf8);
    if (add.empty()) return;
    if (characterLimit > 0 && Utf8Length(text_) >= static_cast<size_t>(characterLimit)) return;
    Assign(text_ + add, true);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::string next = text_;
    Utf8PopBack(next);
    Assign(next, true);
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::UpdateLabel() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Text* p = placeholder.get()) p->enabled = text_.empty();
}

void InputField::FinishEdit() {
    const std::string done = text_;  // a handler may change the text
    onEndEdit.Invoke(done);
}

}  // namespace engine
