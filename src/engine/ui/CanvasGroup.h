#pragma once
// Settings for a whole subtree of UI: its opacity and whether it takes presses.
//
// `alpha` multiplies down the subtree (a group at 0.5 inside a group at 0.5 draws at
// 0.25). A group with `blocksRaycasts` false makes every graphic below it invisible to
// presses, so they reach what lies underneath; `interactable` false turns every control
// below it off. Note that alpha 0 alone hides a panel but does not stop it taking
// presses: a hidden panel that should let presses through also clears blocksRaycasts.
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    float alpha = 1;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool enabled = true;  // a disabled group has no effect

    // What the groups on an object and on all its ancestors add up to.
    static float AlphaAt(const GameObject* g);
    static bool InteractableAt(const GameObject* g);
    static bool BlocksRaycastsAt(const GameObject* g);
};

}  // namespace engine
