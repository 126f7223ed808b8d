#pragma once
// The screens find their parts by child index, as their layouts are laid down; these
// helpers walk such a path and answer nullptr when a layout lacks the part.
#include <initializer_list>

#include "game/Engine.h"

namespace game {

// The component T on the child reached by `path` (child indices, outermost first).
template <class T>
T* ChildComponent(Transform* t, std::initializer_list<int> path) {
    for (int i : path) {
        if (!t) return nullptr;
        t = t->GetChild(i);
    }
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

// The object of child `index`, or nullptr.
inline GameObject* ChildObject(Transform* t, int index) {
    Transform* c = t ? t->GetChild(index) : nullptr;
    return c ? c->gameObject() : nullptr;
}

// Shows or hides child `index` when there is one.
inline void SetChildActive(Transform* t, int index, bool on) {
    if (GameObject* g = ChildObject(t, index)) g->SetActive(on);
}

// The click every button of the screens plays.
void PlayButtonSound();

}  // namespace game
