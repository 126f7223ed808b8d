#pragma once
// The game clock: seconds since the program started, advanced by the Engine. It is never
// reset by a scene load. Inside FixedUpdate and the physics callbacks `time` is the time
// of the fixed step and `deltaTime` the fixed step length.
namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float unscaledDeltaTime() { return frameDeltaTime_; }
    static unsigned long long frameCount() { return frameCount_; }

    static constexpr float kFixedDeltaTime = 0.02f;
    // At most this much game time is simulated in one frame, so a stall cannot spiral.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

private:
    friend class Engine;
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline float frameDeltaTime_ = 0;
    static inline unsigned long long frameCount_ = 0;
};

}  // namespace engine
