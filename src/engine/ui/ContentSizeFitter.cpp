/*
 * Measures an object's content and resizes its rectangle on the axes set to PreferredSize. Both
 * setters measure through PreferredSizeOf at the time of the call, so fitted children must be
 * settled before their parent.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Transform.h"

namespace engine {

void ContentSizeFitter::OnAttached() { RectTransform::Of(gameObject()); }

// The first enabled Text decides alone, and children are then ignored.
Vector2 ContentSizeFitter::PreferredSizeOf(const GameObject* g) {
    for (auto* t : g->GetComponents<Text>())
        if (t->enabled) return t->PreferredSize();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Inverted bounds, so the first child counted replaces both ends. Children spanning 0 to 100
    // and 140 to 180 give a width of 180, gap included.
    Vector2 lo(kInf, kInf), hi(-kInf, -kInf);
    const Transform* tr = g->transform();
    for (int i = 0; i < tr->childCount(); ++i) {
        const GameObject* child = tr->GetChild(i)->gameObject();
        // Looks at the child's own switch, so children still count while an ancestor is inactive.
        if (!child->activeSelf()) continue;
        const auto* r = child->GetComponent<RectTransform>();
        if (!r) continue;
        const Vector2 size = r->size();
        const Vector2 scale(child->transform()->localScale());
        const Vector2 low = r->anchoredPosition() - r->pivot() * size * scale;
        for (int axis = 0; axis < 2; ++axis) {
            if (r->anchorMin()[axis] != r->anchorMax()[axis]) continue;  // follows the parent
            lo[axis] = std::min(lo[axis], low[axis]);
            hi[axis] = std::max(hi[axis], low[axis] + size[axis] * scale[axis]);
        }
    }
    Vector2 out(0, 0);
    // An axis on which no child counted still has its bounds inverted and stays 0.
    for (int axis = 0; axis < 2; ++axis)
        if (hi[axis] >= lo[axis]) out[axis] = hi[axis] - lo[axis];
    return out;
}

void ContentSizeFitter::SetLayoutHorizontal() {
    if (horizontalFit != FitMode::PreferredSize) return;
    auto* r = RectTransform::Of(gameObject());
    const float want = PreferredSizeOf(gameObject()).x;
    // Leaves the rectangle untouched when it already fits, as this runs on every layout update.
    if (r->size().x != want) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want);
}

void ContentSizeFitter::SetLayoutVertical() {
    if (verticalFit != FitMode::PreferredSize) return;
    auto* r = RectTransform::Of(gameObject());
    const float want = PreferredSizeOf(gameObject()).y;
    if (r->size().y != want) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want);
}

}  // namespace engine
