#include "game/ui/TouchCo.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace game {

void TouchCo::Awake() {
    mNum = 0;
    _laseTime = Time::time();
    // The image is made fully transparent rather than removed, so the object keeps its graphic.
    if (auto* img = gameObject()->GetComponent<Image>()) img->color = Color(0, 0, 0, 0);
    if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { TouchDown(); });
}

void TouchCo::TouchDown() {
    const float now = Time::time();
    if (now - _laseTime <= kMaxGap)
        ++mNum;
    else
        mNum = 0;
    _laseTime = now;
    // A slow tap sets the count to 0 and eight quick ones bring it to 8. Testing for exactly 8
    // keeps further quick taps from opening more panels.
    if (mNum != 8 || !_aboutPrefab) return;
    GameObject* canvas = TopCanvas();
    if (!canvas) return;
    GameObject* about = _aboutPrefab->Instantiate();
    about->transform()->SetParent(canvas->transform(), false);
}

// Objects that survive scene loads belong to no scene: the host's overlay above every
// canvas is one, and an about panel opened on it would cover the host's own dialogs.
bool TouchCo::InScene(GameObject* g) {
    Transform* t = g->transform();
    while (t->parent()) t = t->parent();
    return !t->gameObject()->dontDestroyOnLoad();
}

GameObject* TouchCo::TopCanvas() {
    Canvas* best = nullptr;
    for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>()) {
        if (!c->enabled || !InScene(c->gameObject())) continue;
        if (!best || c->sortingLayer > best->sortingLayer ||
            (c->sortingLayer == best->sortingLayer && c->sortingOrder > best->sortingOrder))
            best = c;
    }
    return best ? best->gameObject() : nullptr;
}

}  // namespace game
