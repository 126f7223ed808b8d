#pragma once
// Keeps a window from drawing faster than it can show: at most one frame start per
// period. The clock is the caller's, so the pacing can be stepped in a test without
// sleeping.
//
// Frames keep a steady cadence: a frame that starts a little late does not push every
// later one back. A frame late by more than a whole period starts a new cadence from
// itself instead of letting the next ones rush to catch up.
namespace engine {

class FramePacer {
public:
    // period <= 0: no cap, every wait is 0.
    explicit FramePacer(double periodSeconds = 0) : period_(periodSeconds) {}

    void SetPeriod(double periodSeconds);
    double period() const { return period_; }

    // How long to wait, from `now`, before the next frame may start; the frame is taken
    // to start after that wait.
    double WaitBefore(double now);

private:
    double period_;
    double next_ = 0;
    bool started_ = false;
};

}  // namespace engine
