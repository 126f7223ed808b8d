#pragma once
// What the frame loop needs from the machine: events, a clock, drawing and sound. The
// desktop platform opens an SDL window; the headless one runs the same loop with a
// simulated clock, a null renderer and a null audio device.
#include <memory>
#include <string>

namespace engine {

class AudioDevice;

class Platform {
public:
    virtual ~Platform() = default;
    // Queues this frame's input events (Input::Queue*). Returns false when the user
    // closed the window.
    virtual bool PollEvents() = 0;
    // Seconds since an arbitrary start; the headless platform returns simulated time.
    virtual double Now() = 0;
    // Draws the active camera's view and the UI, and presents it.
    virtual void Render() = 0;
    virtual AudioDevice& audio() = 0;
    virtual bool headless() const = 0;
    // Writes the last rendered frame as a PNG; false (with a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }
};

}  // namespace engine
