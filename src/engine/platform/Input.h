#pragma once
// Input the game reads: the Back key and pointer (finger) events. Platforms queue raw
// events; the Engine drains the queue at the start of each frame, keeps key state for
// GetKeyDown and hands pointer events to the UI event system, which routes them to the
// topmost target under the pointer.
//
// Pointer positions are screen pixels of the reference layout (1080 x 1920, portrait),
// origin at the bottom-left, y up, whatever the window's real size.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys the game and the text field read. Left .. SelectAll edit a focused text field
// (SelectAll is Ctrl+A); `shift` held with a caret key extends the selection.
enum class KeyCode { Escape, Space, Return, Backspace, Left, Right, Home, End, Delete, SelectAll };

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    Vector2 position{0, 0};
    int pointerId = 0;
};

class Input {
public:
    // Platform side.
    static void QueueKey(KeyCode key, bool down, bool shift = false);
    static void QueuePointer(const PointerEvent& e);
    static void QueueText(const std::string& utf8);
    // The input method's text being composed (not yet typed), and its cursor in
    // characters; an empty text ends the composition.
    static void QueueComposition(const std::string& utf8, int cursor);

    // Game side: true during the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static Vector2 pointerPosition() { return pointer_; }
    static bool pointerDown() { return pointerDown_; }

    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    // Engine side: applies queued events for a new frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline Vector2 pointer_{0, 0};
    static inline bool pointerDown_ = false;
};

// Implemented by the UI event system: routes one pointer event to its target.
void RoutePointerEvent(const PointerEvent& e);
// Implemented by the UI event system: typed text for the focused text input.
void RouteTextInput(const std::string& utf8);
void RouteComposition(const std::string& utf8, int cursor);
void RouteKey(KeyCode key, bool shift);

}  // namespace engine
