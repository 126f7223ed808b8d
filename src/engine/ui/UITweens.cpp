#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The lambdas hold raw component pointers: a component lives exactly as long as its
// object, and the tween stops once that object is gone.

TweenHandle DOFade(Graphic* g, float alpha, float duration) {
    return DOFloat(
        g->gameObject(), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

TweenHandle DOColor(Graphic* g, const Color& to, float duration) {
    return DOColor(
        g->gameObject(), [g] { return g->color; }, [g](const Color& c) { g->color = c; }, to, duration);
}

TweenHandle DOFade(CanvasGroup* group, float alpha, float duration) {
    return DOFloat(
        group->gameObject(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
        duration);
}

}  // namespace engine
