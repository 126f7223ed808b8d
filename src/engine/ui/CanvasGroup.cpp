/*
 * Combines the enabled groups on an object and its ancestors into one answer, walking up the tree
 * afresh on each call with nothing cached.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A null object visits no group, so the queries return their starting values: alpha 1, or true.
template <class Fn>
void ForEachGroup(const GameObject* g, Fn fn) {
    for (const Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (auto* group : t->gameObject()->GetComponents<CanvasGroup>())
            if (group->enabled) fn(*group);
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* g) {
    float a = 1;
    // Clamping each factor keeps one group set to 2 from cancelling another at 0.5.
    ForEachGroup(g, [&](const CanvasGroup& c) { a *= std::clamp(c.alpha, 0.0f, 1.0f); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* g) {
    bool ok = true;
    ForEachGroup(g, [&](const CanvasGroup& c) { ok = ok && c.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* g) {
    bool ok = true;
    ForEachGroup(g, [&](const CanvasGroup& c) { ok = ok && c.blocksRaycasts; });
    return ok;
}

}  // namespace engine
