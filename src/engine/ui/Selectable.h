#pragma once
// The base of the controls a player operates (Button, Slider, InputField).
//
// A control takes part in presses only while it is interactable: its `interactable`
// switch and `enabled` are on, its object is active and no CanvasGroup above turns
// interaction off. A control that is not interactable lets presses through to what
// lies below it, and fires nothing.
//
// With the ColorTint transition the control tints the graphics on its own object: the
// renderer multiplies their colour by CurrentTint() (Graphic::DrawColor does).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Selectable : public Component {
public:
    enum class Transition { None, ColorTint };

    bool interactable = true;
    bool enabled = true;
    Transition transition = Transition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    // A finger is down on the control (set by the event system).
    bool isPressed() const { return pressed_; }
    Color CurrentTint() const;

protected:
    Selectable() = default;

private:
    friend class EventSystem;
    void OnAttached() override;  // adds the RectTransform when missing
    bool pressed_ = false;
};

}  // namespace engine
