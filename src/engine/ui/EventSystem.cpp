/*
 * Routes pointer events to scene objects and text input to the one focused field. A Down looks up
 * its target by hit test and records a press under the pointer's id; later Moves and the Up use
 * that record instead of searching for a new target. Releasing a press sends the up event first
 * and then, if a fresh hit test still finds the same object, the click. Presses and focus are held
 * through Ref and checked before use, because handlers may deactivate or destroy objects between
 * steps.
 */
#include "engine/ui/EventSystem.h"

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
using Press = EventSystem::Press;
// An entry lasts from a Down that found a target until the Up, another Down of the same pointer,
// or Reset.
std::map<int, Press> g_presses;
Ref<InputField> g_focus;

bool IsHandler(Component* c) {
    return dynamic_cast<IPointerDownHandler*>(c) || dynamic_cast<IDragHandler*>(c) ||
           dynamic_cast<IPointerUpHandler*>(c) || dynamic_cast<IPointerClickHandler*>(c);
}

// Controls are tested first because IsInteractable alone decides for them. A component that is
// neither a control nor a Behaviour is live while its object is active and not destroyed.
bool IsLive(Component* c) {
    if (auto* s = dynamic_cast<Selectable*>(c)) return s->IsInteractable();
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    const GameObject* g = c->gameObject();
    return g->activeInHierarchy() && !g->destroyed();
}

bool Alive(const GameObject* g) { return g && !g->destroyed() && g->activeInHierarchy(); }

struct Hit {
    GameObject* target = nullptr;
    bool blocked = false;  // a graphic without a handler took the press
};

// Has three results: a target, a blocked press, or neither when nothing is hit or every hit is
// transparent. For a label on a switched-off button, the walk climbs from the label to the button,
// finds a dead control and moves on to the next graphic below.
Hit FindTarget(const Vector2& p) {
    for (Graphic* graphic : EventSystem::RaycastAll(p)) {
        bool transparent = false;
        for (Transform* t = graphic->transform(); t && !transparent; t = t->parent()) {
            GameObject* g = t->gameObject();
            bool live = false, deadControl = false;
            for (auto& c : g->components()) {
                if (!IsHandler(c.get())) continue;
                if (IsLive(c.get())) {
                    live = true;
                } else if (dynamic_cast<Selectable*>(c.get())) {
                    deadControl = true;
                }
            }
            // A live handler wins even when a switched-off control sits on the same object.
            if (live) return {g, false};
            transparent = deadControl;  // a switched-off control lets the press through
        }
        if (!transparent) return {nullptr, true};
    }
    return {};
}

// Calls `fn` on every live handler of kind I on the object. The list is taken first, and
// each handler is checked again right before its call, since an earlier one may switch
// it off or add components.
template <class I, class Fn>
void Dispatch(GameObject* g, Fn fn) {
    std::vector<Component*> handlers;
    for (auto& c : g->components())
        if (dynamic_cast<I*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers) {
        if (!IsLive(c)) continue;
        fn(dynamic_cast<I*>(c));
    }
}
}  // namespace

// Sets the flag on every control of the object, whether interactable or not, so a control switched
// off during a press is still cleared on release.
void EventSystem::SetPressed(GameObject* g, bool pressed) {
    for (auto* s : g->GetComponents<Selectable>()) s->pressed_ = pressed;
}

std::vector<Graphic*> EventSystem::RaycastAll(const Vector2& screenPoint) {
    Canvas::ForceUpdateCanvases();
    const auto items = Canvas::CollectDrawList();
    std::vector<Graphic*> hits;
    // The draw list runs back to front, so reading it in reverse gives the topmost graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (it->graphic->Raycast(screenPoint)) hits.push_back(it->graphic);
    }
    return hits;
}

GameObject* EventSystem::TargetAt(const Vector2& screenPoint) { return FindTarget(screenPoint).target; }

bool EventSystem::IsPointerOverUI(const Vector2& screenPoint) {
    const Hit h = FindTarget(screenPoint);
    return h.target || h.blocked;
}

GameObject* EventSystem::pressTarget(int pointerId) {
    auto it = g_presses.find(pointerId);
    return it == g_presses.end() ? nullptr : it->second.target.get();
}

void EventSystem::HandlePointer(const PointerEvent& e) {
    PointerEventData data;
    data.position = e.position;
    data.pointerId = e.pointerId;

    if (e.type == PointerEvent::Type::Down) {
        if (auto old = g_presses.find(e.pointerId); old != g_presses.end()) {
            // A Down without the Up before it (a lost event): close the old press
            // where it was last seen, without a click.
            Press stale = old->second;
            // The entry is removed before any handler runs, so pressTarget no longer reports the
            // old press. The copy is needed because erasing destroys the stored one.
            g_presses.erase(old);
            Release(stale, stale.last, e.pointerId, false);
        }
        const Hit h = FindTarget(e.position);
        // Focus ends before the new press is delivered, and also when the press hits nothing.
        // Pressing the focused field itself keeps its edit going.
        if (InputField* f = g_focus.get(); f && h.target != f->gameObject()) SetFocus(nullptr);
        if (!h.target) return;
        // Recorded before the handlers run, so pressTarget already answers inside OnPointerDown.
        g_presses[e.pointerId] = Press{Ref<GameObject>(h.target), e.position, e.position};
        SetPressed(h.target, true);
        data.pressPosition = e.position;
        Dispatch<IPointerDownHandler>(h.target, [&](IPointerDownHandler* x) { x->OnPointerDown(data); });
        return;
    }

    auto it = g_presses.find(e.pointerId);
    if (it == g_presses.end()) return;  // hovering, or an Up without a press

    if (e.type == PointerEvent::Type::Up) {
        const Press press = it->second;
        g_presses.erase(it);
        Release(press, e.position, e.pointerId, true);
        return;
    }

    data.pressPosition = it->second.pressPosition;
    // The delta has to be taken before the last position is overwritten: from (100, 200) to (110,
    // 195) it is (10, -5).
    data.delta = e.position - it->second.last;
    it->second.last = e.position;
    GameObject* target = it->second.target.get();
    if (Alive(target)) Dispatch<IDragHandler>(target, [&](IDragHandler* x) { x->OnDrag(data); });
}

// The pressed flag is cleared before the check for an active object, otherwise a control hidden
// during a press would still be marked as pressed when shown again.
void EventSystem::Release(const Press& press, const Vector2& position, int pointerId, bool click) {
    GameObject* target = press.target.get();
    if (!target) return;
    SetPressed(target, false);
    if (!Alive(target)) return;
    PointerEventData data;
    data.position = position;
    data.pressPosition = press.pressPosition;
    data.delta = position - press.last;
    data.pointerId = pointerId;
    Dispatch<IPointerUpHandler>(target, [&](IPointerUpHandler* x) { x->OnPointerUp(data); });
    // The target is checked again because an up handler may have hidden or destroyed it. The hit
    // test is repeated too, so a panel opened over the target by that handler prevents the click.
    if (click && Alive(target) && FindTarget(position).target == target)
        Dispatch<IPointerClickHandler>(target, [&](IPointerClickHandler* x) { x->OnPointerClick(data); });
}

InputField* EventSystem::focusedInputField() { return g_focus.get(); }

void EventSystem::SetFocus(InputField* field) {
    InputField* old = g_focus.get();
    // Focusing the field that already has the focus does nothing, so its edit is not ended.
    if (old == field) return;
    // Focus moves first, so an end-of-edit handler sees the new state.
    g_focus = field;
    if (old) old->FinishEdit();
    if (field) field->UpdateLabel();
}

void EventSystem::HandleText(const std::string& utf8) {
    InputField* f = g_focus.get();
    if (!f) return;
    if (!f->IsInteractable()) {
        SetFocus(nullptr);  // hidden or switched off while typing: the edit ends
        return;
    }
    f->AppendText(utf8);
}

// Return ends the edit only while the composition is empty; during composition it is passed to the
// field like other keys.
void EventSystem::HandleKey(KeyCode key, bool shift) {
    InputField* f = g_focus.get();
    if (!f) return;
    // Return while the input method composes is the input method's (it types the text).
    if (!f->IsInteractable() || (key == KeyCode::Return && f->composition().empty())) {
        SetFocus(nullptr);
        return;
    }
    f->HandleKey(key, shift);
}

void EventSystem::HandleComposition(const std::string& utf8, int cursor) {
    InputField* f = g_focus.get();
    if (!f) return;
    if (!f->IsInteractable()) {
        SetFocus(nullptr);
        return;
    }
    f->SetComposition(utf8, cursor);
}

// Clears the state directly, without going through Release or SetFocus, so no up event is sent and
// FinishEdit is not called.
void EventSystem::Reset() {
    g_presses.clear();
    g_focus = nullptr;
}

}  // namespace engine
