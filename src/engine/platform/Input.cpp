/*
 * Collects key, pointer, text and composition events in one queue in arrival order, then applies
 * them as a batch when BeginFrame runs. Each Queue call offers its event to the tap first, if one
 * is set, and a false answer keeps it out. Queue, key sets and pointer state are shared by the
 * whole process without a lock, so queueing and BeginFrame must not overlap on different threads.
 */
#include "engine/platform/Input.h"

#include "engine/platform/InputSink.h"
#include "engine/platform/InputTap.h"

#include <deque>
#include <set>
#include <string>
#include <variant>

namespace engine {

namespace {
struct KeyEvent {
    KeyCode key;
    bool down;
    bool shift;
};
struct TextEvent {
    std::string text;
};
struct CompositionEvent {
    std::string text;
    int cursor;
};
using Event = std::variant<KeyEvent, PointerEvent, TextEvent, CompositionEvent>;
std::deque<Event> g_queue;
std::set<KeyCode> g_held;
// A press and release in one batch leave the key here but not in g_held, so a quick tap is still
// seen.
std::set<KeyCode> g_downThisFrame;
InputTap* g_tap = nullptr;
}  // namespace

void Input::SetTap(InputTap* tap) { g_tap = tap; }

void Input::QueueKey(KeyCode key, bool down, bool shift) {
    if (!g_tap || g_tap->Key(key, down, shift)) g_queue.push_back(KeyEvent{key, down, shift});
}
void Input::QueuePointer(const PointerEvent& e) {
    if (!g_tap || g_tap->Pointer(e)) g_queue.push_back(e);
}
void Input::QueueText(const std::string& utf8) {
    if (!g_tap || g_tap->Text(utf8)) g_queue.push_back(TextEvent{utf8});
}
void Input::QueueComposition(const std::string& utf8, int cursor) {
    if (!g_tap || g_tap->Composition(utf8, cursor)) g_queue.push_back(CompositionEvent{utf8, cursor});
}

bool Input::GetKeyDown(KeyCode key) { return g_downThisFrame.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return g_held.count(key) > 0; }

void Input::BeginFrame() {
    // Must precede the early return, or a press would still read as new in a following frame
    // without events.
    g_downThisFrame.clear();
    if (g_queue.empty()) return;
    // Events queued by handlers while routing wait for the next frame.
    std::deque<Event> batch;
    batch.swap(g_queue);
    for (auto& ev : batch) {
        if (auto* k = std::get_if<KeyEvent>(&ev)) {
            if (k->down) {
                // Tested before the insert below: down, down without an up counts as one press,
                // though the sink gets both.
                if (!g_held.count(k->key)) g_downThisFrame.insert(k->key);
                g_held.insert(k->key);
                if (sink_) sink_->OnKey(k->key, k->shift);
            } else {
                g_held.erase(k->key);
            }
        } else if (auto* p = std::get_if<PointerEvent>(&ev)) {
            // Updated before the sink call, so a handler reading pointerPosition() sees this
            // event's position.
            pointer_ = p->position;
            if (p->type == PointerEvent::Type::Down) pointerDown_ = true;
            if (p->type == PointerEvent::Type::Up) pointerDown_ = false;
            if (sink_) sink_->OnPointer(*p);
        } else if (auto* t = std::get_if<TextEvent>(&ev)) {
            if (sink_) sink_->OnText(t->text);
        } else if (auto* c = std::get_if<CompositionEvent>(&ev)) {
            if (sink_) sink_->OnComposition(c->text, c->cursor);
        }
    }
}

// The tap stays set too. A key still held reads as up until its next down event, which then counts
// as a new press.
void Input::Reset() {
    g_queue.clear();
    g_held.clear();
    g_downThisFrame.clear();
    pointer_ = {0, 0};
    pointerDown_ = false;
}

}  // namespace engine
