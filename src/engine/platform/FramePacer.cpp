/*
 * Paces frames along a row of due times, one period apart, that starts at the first call.
 */
#include "engine/platform/FramePacer.h"

namespace engine {

void FramePacer::SetPeriod(double periodSeconds) {
    period_ = periodSeconds;
    started_ = false;
}

double FramePacer::WaitBefore(double now) {
    if (!(period_ > 0)) return 0;
    if (!started_) {
        started_ = true;
        next_ = now + period_;
        return 0;
    }
    const double wait = next_ > now ? next_ - now : 0;
    const double start = now + wait;
    // With period 10 and a frame due at 20, a start at 23 keeps the next at 30, but a start at 35
    // moves it to 45.
    next_ = start - next_ > period_ ? start + period_ : next_ + period_;
    return wait;
}

}  // namespace engine
