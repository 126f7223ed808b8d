#pragma once
// Sees each event a platform queues, before it joins the input queue. A recording writes
// the events down; a replay drops the device's own and feeds the recorded ones instead.
// The app sets a tap only around the platform's PollEvents, so the events the game queues
// itself (the autoplay pilot's presses) pass by it.
#include <string>

namespace engine {

enum class KeyCode;
struct PointerEvent;

class InputTap {
public:
    virtual ~InputTap() = default;
    // Each returns whether the event joins the queue.
    virtual bool Key(KeyCode key, bool down, bool shift) = 0;
    virtual bool Pointer(const PointerEvent& e) = 0;
    virtual bool Text(const std::string& utf8) = 0;
    virtual bool Composition(const std::string& utf8, int cursor) = 0;
};

}  // namespace engine
