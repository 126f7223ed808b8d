/*
 * Gives a control a layout rectangle when attached and works out its usability and tint afresh on
 * each query.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::OnAttached() { RectTransform::Of(gameObject()); }

bool Selectable::IsInteractable() const {
    const GameObject* g = gameObject();
    return interactable && enabled && g && g->activeInHierarchy() && !g->destroyed() &&
           CanvasGroup::InteractableAt(g);
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // Tested before pressed_, so a control disabled under a finger shows the disabled colour.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace engine
