#pragma once
// The events a platform queues for Input: keys and pointer (finger) moves.
//
// Pointer positions are screen pixels of the reference layout (1080 x 1920, portrait),
// origin at the bottom-left, y up, whatever the window's real size.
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

}  // namespace engine
