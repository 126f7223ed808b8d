/*
 * Turns pointer positions and direct sets into one clamped value, and that value into the anchors
 * of the fill and handle. A press or drag runs through SetFromPointer and SetNormalizedValue into
 * SetValue, the path that fires onValueChanged. The range fields are public and may change later,
 * so value() clamps the stored number again on reading.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/core/Transform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs lo <= hi, so swapped bounds are put in order first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) return lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value();
    SetValueWithoutNotify(v);
    // Clamped readings are compared: on a 0..1 slider already at 1, setting 5 fires nothing.
    if (value() != before) onValueChanged.Invoke(value());
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (range == 0) return 0;
    // Swapped bounds work too: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        if (reversed()) {
            // At t = 0.25 the fill spans 0.75..1 of its parent.
            lo[axis] = 1 - t;
        } else {
            hi[axis] = t;
        }
        if (fill->anchorMin() != lo || fill->anchorMax() != hi) fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo(0, 0), hi(1, 1);
        lo[axis] = hi[axis] = reversed() ? 1 - t : t;
        if (handle->anchorMin() != lo || handle->anchorMax() != hi) handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const Vector2& p) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.get()) track = h->parentRect();
    if (!track)
        if (RectTransform* f = fillRect.get()) track = f->parentRect();
    if (!track) track = RectTransform::Of(gameObject());
    const Rect r = track->ScreenRect();
    const float length = horizontal() ? r.width : r.height;
    // The negated test also stops a NaN length before the division.
    if (!(length > 0)) return;
    float t = horizontal() ? (p.x - r.x) / length : (p.y - r.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
