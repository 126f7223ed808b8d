#include "game/ui/SafeAreaFit.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
// An inset that leaves less than this share of the screen makes the controls too small
// to press; they then reach into the inset rather than shrink further.
constexpr float kSmallestScale = 0.5f;
}  // namespace

float SafeAreaFit::ScaleFor(float top, float bottom, float keepBottom) {
    const float room = Canvas::ReferenceSize().y - keepBottom;
    return std::clamp((room - top - bottom) / room, kSmallestScale, 1.0f);
}

void SafeAreaFit::OnEnable() { Fit(); }
void SafeAreaFit::Update() { Fit(); }

void SafeAreaFit::Fit() {
    const float top = Canvas::safeTop(), bottom = Canvas::safeBottom();
    if (top == top_ && bottom == bottom_) return;  // the desktop never gets past here
    top_ = top;
    bottom_ = bottom;
    const float s = ScaleFor(top, bottom, keepBottom);
    // A layout height y maps to bottom + keep + (y - keep) * s: the kept strip's top
    // rests on the safe bottom plus the strip, the screen's top meets the safe top.
    const float half = Canvas::ReferenceSize().y / 2;
    const float centre = bottom + keepBottom + (half - keepBottom) * s;
    transform()->SetLocalScale(Vector3(s, s, 1));
    RectTransform::Of(gameObject())->SetAnchoredPosition({0, centre - half});
}

}  // namespace game
