#pragma once
// Pointer (finger) routing for the UI, and the focus of text input.
//
// Every pointer event goes to one object, found this way:
//   1. RaycastAll lists the graphics under the point, topmost first: overlay canvases
//      above world-space ones, then by the canvas's sortingLayer, then its sortingOrder,
//      then draw order (later siblings and deeper children are on top). A graphic
//      counts when its raycastTarget is set, its object is active, it lies below an
//      enabled canvas, no CanvasGroup above it clears blocksRaycasts and the point is
//      inside its ScreenRect. World-space canvases are hit through the main camera.
//   2. Going down that list, a hit's handler is the first object, from the hit's own
//      object up through its ancestors, that carries a live handler: a component with
//      one of the pointer interfaces below that is active and enabled (a control: that
//      is interactable). A control that is not interactable met on the way makes the
//      hit transparent and the next hit is tried; a hit with no handler at all blocks
//      the press (a plain panel image swallows presses meant for what lies beneath).
//
// A press (Down) goes to that handler, which becomes the press target of the pointer:
// OnPointerDown on each of its down handlers. Every Move while the pointer is down goes
// to the press target as OnDrag, even when the pointer has left it. Up goes to the press
// target as OnPointerUp, and, when the pointer is still over it (it is again the handler
// at that point), as OnPointerClick (Button fires onClick). A press target that is
// inactive or destroyed by then gets nothing. Pointers are told apart by pointerId.
//
// Text input: a press on an InputField focuses it; a press anywhere else, Return or
// focusing another field ends the edit (the field's onEndEdit). Typed text and
// Backspace go to the focused field. The desktop platform turns the system's text
// input on while focusedInputField() is not null.
//
// The frame loop makes this the input's sink (InputSink.h): the events Input drains at
// the start of a frame land in HandlePointer / HandleText / HandleKey / HandleComposition.
#include <string>
#include <vector>

#include "engine/platform/PointerEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Graphic;
class InputField;

struct PointerEventData {
    Vector2 position{0, 0};       // reference-screen pixels, origin bottom-left
    Vector2 pressPosition{0, 0};  // where the pointer went down
    Vector2 delta{0, 0};          // movement since the pointer's previous event
    int pointerId = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class EventSystem {
public:
    // The graphics under a reference-screen point, topmost first (see above).
    static std::vector<Graphic*> RaycastAll(const Vector2& screenPoint);
    // The object a press at this point would go to, or nullptr.
    static GameObject* TargetAt(const Vector2& screenPoint);
    // True when a graphic takes or blocks a press at this point.
    static bool IsPointerOverUI(const Vector2& screenPoint);

    static void HandlePointer(const PointerEvent& e);
    static void HandleText(const std::string& utf8);
    static void HandleKey(KeyCode key, bool shift = false);
    static void HandleComposition(const std::string& utf8, int cursor);

    // The press target of a pointer that is down, or nullptr.
    static GameObject* pressTarget(int pointerId = 0);

    static InputField* focusedInputField();
    // Focuses a field (nullptr: none). The field focused before ends its edit.
    static void SetFocus(InputField* field);

    // Forgets presses and focus (the engine's Reset leaves them pointing at nothing).
    static void Reset();

    // One pointer's press in progress.
    struct Press {
        Ref<GameObject> target;
        Vector2 pressPosition{0, 0};
        Vector2 last{0, 0};
    };

private:
    static void SetPressed(GameObject* g, bool pressed);
    static void Release(const Press& press, const Vector2& position, int pointerId, bool click);
};

}  // namespace engine
