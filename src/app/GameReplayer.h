#pragma once
// Plays a recording back (--replay): each frame gets its recorded time step, input
// events and host answers through the same input queue and message delivery the live
// game used, while the device's own input and the host's own answers are held back.
// At every checkpoint the game's state is compared with the recorded one.
#include <cstdint>
#include <string>

#include "app/ReplayTape.h"
#include "engine/platform/InputTap.h"

namespace engine {
class Platform;
}

namespace app {

class GameReplayer : public engine::InputTap {
public:
    explicit GameReplayer(ReplayTape tape);
    ~GameReplayer() override;

    // The platform's PollEvents with everything it queues dropped (a window stays
    // responsive; its close still ends the run).
    bool Poll(engine::Platform& platform);
    // Queues the next frame's input and answers and gives its time step; false when
    // every recorded frame has been played.
    bool BeginFrame(float* dt);
    // False when the game no longer matches the recording at a checkpoint.
    bool EndFrame();

    uint64_t framesPlayed() const { return played_; }
    double secondsPlayed() const { return seconds_; }
    const ReplayTape& tape() const { return tape_; }
    // One line on how the replay ended.
    std::string Summary(const std::string& file) const;
    bool diverged() const { return diverged_; }

    bool Key(engine::KeyCode, bool, bool) override { return false; }
    bool Pointer(const engine::PointerEvent&) override { return false; }
    bool Text(const std::string&) override { return false; }
    bool Composition(const std::string&, int) override { return false; }

private:
    ReplayTape tape_;
    uint64_t played_ = 0;
    double seconds_ = 0;
    size_t nextCheckpoint_ = 0;
    bool diverged_ = false;
};

}  // namespace app
