#pragma once
// Input the game reads: the Back key and pointer (finger) events. Platforms queue raw
// events; at the start of each frame the frame loop has them applied: Input keeps the
// key state for GetKeyDown and the pointer's, and hands every event to its sink (the
// UI's event system, which routes a pointer event to the topmost target under it).
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/PointerEvent.h"

namespace engine {

class InputSink;
class InputTap;

class Input {
public:
    // Platform side.
    static void QueueKey(KeyCode key, bool down, bool shift = false);
    static void QueuePointer(const PointerEvent& e);
    static void QueueText(const std::string& utf8);
    // The input method's text being composed (not yet typed), and its cursor in
    // characters; an empty text ends the composition.
    static void QueueComposition(const std::string& utf8, int cursor);
    // While set, every queued event goes past `tap` first (see InputTap); nullptr: none.
    static void SetTap(InputTap* tap);

    // Game side: true during the frame in which the key went down.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static Vector2 pointerPosition() { return pointer_; }
    static bool pointerDown() { return pointerDown_; }

    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    // Loop side: where the events go (not owned; null: nowhere), and the queued events
    // applied for a new frame.
    static void SetSink(InputSink* sink) { sink_ = sink; }
    static void BeginFrame();
    // Forgets the queue and the state; the sink stays.
    static void Reset();

private:
    static inline Vector2 pointer_{0, 0};
    static inline bool pointerDown_ = false;
    static inline InputSink* sink_ = nullptr;
};

}  // namespace engine
