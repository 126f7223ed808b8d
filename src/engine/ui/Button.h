#pragma once
// A control that runs its onClick handlers when it is clicked: the pointer goes down
// and comes up again on it. A button that is not interactable lets presses through
// and runs nothing.
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
