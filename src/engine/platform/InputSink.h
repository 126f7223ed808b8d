#pragma once
// Where Input hands each event of a frame once it has noted the key and pointer state
// itself: the UI's event system, which the frame loop sets as the sink. Without a sink the
// state is still kept and the events go no further.
#include <string>

#include "engine/platform/PointerEvent.h"

namespace engine {

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void OnPointer(const PointerEvent& e) = 0;
    // Typed text for the focused text input.
    virtual void OnText(const std::string& utf8) = 0;
    // The input method's text being composed and its cursor; empty ends the composition.
    virtual void OnComposition(const std::string& utf8, int cursor) = 0;
    // A key went down.
    virtual void OnKey(KeyCode key, bool shift) = 0;
};

}  // namespace engine
