#pragma once
// A recorded game as it is held in memory: what it was started with and, frame by frame,
// everything it took from outside. ReplayWriter puts one on disk as the game runs;
// ReplayReader reads a whole file back and checks it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One input event as the platform queued it.
struct ReplayEvent {
    // SafeArea: the screen's insets the UI keeps clear of (x top, y bottom, in reference
    // pixels), as the window set them; it moves the anchored controls.
    enum class Kind : uint8_t { Key = 0, Pointer = 1, Text = 2, Composition = 3, SafeArea = 4 };
    Kind kind = Kind::Key;
    // Key: the key code, down or up, Shift held. Pointer: the type (down, move, up).
    int code = 0;
    bool down = false;
    bool shift = false;
    // Pointer: reference-layout position and pointer id.
    float x = 0, y = 0;
    int pointerId = 0;
    // Text and Composition: the UTF-8 text; Composition: the cursor in characters.
    std::string text;
    int cursor = 0;

    bool operator==(const ReplayEvent&) const = default;
};

// One answer of the host, delivered to a game object at the start of a frame.
struct ReplayAnswer {
    std::string object, method, argument;
    bool operator==(const ReplayAnswer&) const = default;
};

struct ReplayFrame {
    float dt = 0;
    std::vector<ReplayEvent> events;
    std::vector<ReplayAnswer> answers;
};

// What the game was started with: everything that changes how it plays.
struct ReplayHeader {
    std::string build;  // the version of the build that recorded it
    uint64_t seed = 0;
    std::string lang;        // "zh" or "en", as the run resolved it
    std::string hostVideo;   // "reward", "none" or "late"
    std::string hostChannel; // empty: none reported
    bool autoplay = false;
    std::optional<int> matches;
    bool desktopHost = false;  // the window's host (its stand-ins are objects of the game)
};

// The state digest at a checkpoint: after `frame` frames the game stood at `fingerprint`.
struct ReplayCheckpoint {
    uint64_t frame = 0;
    uint64_t fingerprint = 0;
};

struct ReplayTape {
    ReplayHeader header;
    // The save folder's files as the recorded game found them (name, bytes).
    std::vector<std::pair<std::string, std::string>> saveFiles;
    std::vector<ReplayFrame> frames;
    std::vector<ReplayCheckpoint> checkpoints;
    // Whether the recording was closed by its game; a file without its end was cut
    // short (a crash, a kill, a copy that stopped), and `cutAt` says at which byte.
    bool closed = false;
    uint64_t cutAt = 0;
    uint64_t bytes = 0;
};

}  // namespace app
