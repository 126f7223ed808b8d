/*
 * Gives a graphic its rectangle on attachment, and works out its final colour and hit area from
 * that rectangle, the object's controls and the groups above.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

void Graphic::OnAttached() { rect_ = RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return rect_->canvas(); }

Color Graphic::DrawColor() const {
    Color c = color;
    for (auto* s : gameObject()->GetComponents<Selectable>()) {
        if (s->transition != Selectable::Transition::ColorTint) continue;
        const Color t = s->CurrentTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        break;
    }
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

bool Graphic::Raycast(const Vector2& screenPoint) const { return rect_->ScreenRect().Contains(screenPoint); }

}  // namespace engine
