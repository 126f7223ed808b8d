#pragma once
// The frame loop: the one room that knows every part of the engine and runs them in a
// frame's order. The parts below it know nothing of each other's place in the frame.
//
// One frame, in this order:
//   1. input events (Input::BeginFrame hands them to the UI's event system, the sink
//      this loop sets), then queued SendMessage deliveries, the host's answers from
//      other threads among them;
//   2. as many fixed steps of 0.02 s as the clock owes, at most 1/3 s worth; each step:
//      pending Starts, every active behaviour's FixedUpdate in creation order, the
//      physics step, then trigger callbacks, then contact callbacks;
//   3. pending Starts, then Update of every active behaviour;
//   4. delayed calls (Invoke) that are due;
//   5. tweens;
//   6. every active Animator advances by the frame time (clock, clip, blend) and, when
//      the frame will be drawn (a platform that is not headless), poses its parts; then
//      the UI lays itself out (Canvas::ForceUpdateCanvases: content size fitters,
//      sliders). Headless runs advance and lay out too, so a clip and a panel's sizes are
//      the same with or without a window;
//   7. drawing, which only reads what the steps above left;
//   8. a pending scene load;
//   9. objects destroyed during the frame are freed.
namespace engine {

class Platform;

class FrameLoop {
public:
    // Runs one frame that advances the clock by `dt` seconds of real time.
    static void Frame(float dt);
    // Runs frames of `dt` until `seconds` of game time have passed (tests, headless runs).
    static void RunFor(float seconds, float dt = 0.02f);

    // Tears the world down and starts a fresh one, with the input's state forgotten
    // (tests use this between cases). The platform stays.
    static void Reset();

    // The platform that draws the frames and plays the sounds (not owned; null: none).
    static void SetPlatform(Platform* platform);
    static Platform* platform();
};

}  // namespace engine
