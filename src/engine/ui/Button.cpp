/*
 * Fires onClick for a click delivered by the event system, provided the button is interactable at
 * that moment.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
