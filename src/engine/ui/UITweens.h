#pragma once
// Fades and colour changes of UI elements, on the engine's tweens: each dies with the
// element's object and takes its start value when it starts.
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

// Moves the graphic's colour alpha to `alpha`.
TweenHandle DOFade(Graphic* g, float alpha, float duration);
// Moves the graphic's whole colour (alpha included) to `to`.
TweenHandle DOColor(Graphic* g, const Color& to, float duration);
// Moves the group's alpha (the opacity of its whole subtree) to `alpha`.
TweenHandle DOFade(CanvasGroup* group, float alpha, float duration);

}  // namespace engine
