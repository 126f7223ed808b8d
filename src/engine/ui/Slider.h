#pragma once
// A bar showing a value between minValue and maxValue.
//
// The value is always kept inside the range (a value set above maxValue reads as
// maxValue; NaN reads as minValue). The slider shows it by stretching `fillRect` from
// the start of its parent to the value (its anchors) and by pinning `handleRect` at the
// value. A press and a drag on an interactable slider set the value from the pointer,
// along the handle's parent (or else the fill's parent, or else the slider itself).
// Sliders do not tint their graphics.
#include "engine/ui/EventSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to whole numbers
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;  // with the new value, when a set changes it

    Slider() { transition = Transition::None; }

    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Moves the fill and the handle to the value (Canvas::ForceUpdateCanvases calls it).
    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(const Vector2& screenPoint);
    bool horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value_ = 0;
};

}  // namespace engine
