/*
 * Feeds a recorded tape back into the game. BeginFrame queues one frame's input and delivers its
 * answers, the caller runs the game with the returned time step, and EndFrame counts the frame and
 * compares fingerprints where a checkpoint falls. played_ is both the index of the next frame and
 * the number finished. Live events polled in between are refused by the tap callbacks.
 */
#include "app/GameReplayer.h"

#include <cstdio>

#include "app/GameFingerprint.h"
#include "engine/core/Engine.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}
}  // namespace

GameReplayer::GameReplayer(ReplayTape tape) : tape_(std::move(tape)) {
    engine::HostActivity::HoldAnswers(true);
}

GameReplayer::~GameReplayer() { engine::HostActivity::HoldAnswers(false); }

// The tap is set only while polling: BeginFrame queues recorded events through the same Input, and
// this object's callbacks would refuse those too.
bool GameReplayer::Poll(engine::Platform& platform) {
    engine::Input::SetTap(this);
    const bool open = platform.PollEvents();
    engine::Input::SetTap(nullptr);
    return open;
}

// On false, dt is left untouched. played_ moves only in EndFrame, so a second call without it
// would queue the same frame again.
bool GameReplayer::BeginFrame(float* dt) {
    if (played_ >= tape_.frames.size()) return false;
    const ReplayFrame& f = tape_.frames[played_];
    for (const ReplayEvent& e : f.events) {
        switch (e.kind) {
            case ReplayEvent::Kind::Key:
                engine::Input::QueueKey(static_cast<engine::KeyCode>(e.code), e.down, e.shift);
                break;
            case ReplayEvent::Kind::Pointer: {
                engine::PointerEvent p;
                p.type = static_cast<engine::PointerEvent::Type>(e.code);
                p.position = {e.x, e.y};
                p.pointerId = e.pointerId;
                engine::Input::QueuePointer(p);
                break;
            }
            case ReplayEvent::Kind::Text:
                engine::Input::QueueText(e.text);
                break;
            case ReplayEvent::Kind::Composition:
                engine::Input::QueueComposition(e.text, e.cursor);
                break;
            case ReplayEvent::Kind::SafeArea:
                engine::Canvas::SetSafeArea(e.x, e.y);
                break;
        }
    }
    for (const ReplayAnswer& a : f.answers) engine::Engine::Get().SendMessage(a.object, a.method, a.argument);
    *dt = f.dt;
    return true;
}

// Call only after BeginFrame returned true, since the frame at played_ is read without a bounds
// check.
bool GameReplayer::EndFrame() {
    seconds_ += tape_.frames[played_].dt;
    ++played_;
    // Passes over checkpoints that can no longer match, such as one at frame 0 or a second one for
    // a frame already compared.
    while (nextCheckpoint_ < tape_.checkpoints.size() && tape_.checkpoints[nextCheckpoint_].frame < played_)
        ++nextCheckpoint_;
    if (nextCheckpoint_ < tape_.checkpoints.size() && tape_.checkpoints[nextCheckpoint_].frame == played_) {
        // The index advances whether or not the fingerprints agree, so each checkpoint is compared
        // at most once.
        if (tape_.checkpoints[nextCheckpoint_++].fingerprint != GameFingerprint::Now()) {
            diverged_ = true;
            return false;
        }
    }
    return true;
}

std::string GameReplayer::Summary(const std::string& file) const {
    const std::string played = std::to_string(played_) + " frames (" + Seconds(seconds_) + " s of play)";
    // Tested first because a divergence usually leaves frames unplayed as well: one found at frame
    // 600 of 900 must be reported as such, not as a plain stop.
    if (diverged_)
        return "replay: " + file + " left its recording after " + played +
               ": the game's state differs from the recorded one there";
    if (played_ < tape_.frames.size())
        return "replay: " + file + " stopped after " + played + " of its " + std::to_string(tape_.frames.size());
    if (!tape_.closed)
        return "replay: " + file + " was cut short at byte " + std::to_string(tape_.cutAt) + " of " +
               std::to_string(tape_.bytes) + "; played its " + played + " up to its last whole frame";
    return "replay: " + file + " played to its end: " + played;
}

}  // namespace app
