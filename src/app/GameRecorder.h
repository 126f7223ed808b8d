#pragma once
// Records a game as it is played (--record): the input events the platform delivers
// and the host's answers, frame by frame, with the frame's time step.
#include <memory>
#include <string>
#include <vector>

#include "app/ReplayTape.h"
#include "app/ReplayWriter.h"
#include "engine/platform/InputTap.h"

namespace engine {
class Platform;
}

namespace app {

class GameRecorder : public engine::InputTap {
public:
    // Starts the file; throws std::runtime_error when it cannot be written.
    GameRecorder(const std::string& path, const ReplayHeader& header,
                 const std::vector<std::pair<std::string, std::string>>& saveFiles);
    ~GameRecorder() override;

    // The platform's PollEvents, with each event it queues written down.
    bool Poll(engine::Platform& platform);
    // Around each frame the game runs.
    void BeginFrame(float dt);
    void EndFrame();
    // Closes the recording after the last frame.
    void Finish();

    uint64_t frames() const { return frames_; }
    uint64_t bytes() const { return writer_.bytesWritten(); }

    bool Key(engine::KeyCode key, bool down, bool shift) override;
    bool Pointer(const engine::PointerEvent& e) override;
    bool Text(const std::string& utf8) override;
    bool Composition(const std::string& utf8, int cursor) override;

private:
    ReplayWriter writer_;
    std::vector<ReplayEvent> events_;
    std::vector<ReplayAnswer> answers_;
    uint64_t frames_ = 0;
    float safeTop_ = 0, safeBottom_ = 0;  // the insets recorded last
    bool finished_ = false;
};

}  // namespace app
