/*
 * Turns live play into a recording. Poll gathers input through the tap callbacks, BeginFrame hands
 * it to the writer with the time step, EndFrame adds the answers that came in while the frame ran,
 * and Finish writes the closing checkpoint. Calls must keep that order around each frame, because
 * events_ and answers_ are shared buffers emptied once written.
 */
#include "app/GameRecorder.h"

#include "app/GameFingerprint.h"
#include "app/ReplayBytes.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"

namespace app {

// writer_ is built first, so when it throws, no message tap is left pointing at a half-made
// recorder.
GameRecorder::GameRecorder(const std::string& path, const ReplayHeader& header,
                           const std::vector<std::pair<std::string, std::string>>& saveFiles)
    : writer_(path, header, saveFiles) {
    // Answers sent before the first frame (the channel, at start-up) arrive in it.
    engine::Engine::Get().SetMessageTap([this](const std::string& object, const std::string& method,
                                               const std::string& argument) {
        answers_.push_back(ReplayAnswer{object, method, argument});
    });
}

// The tap's lambda captures this, so it must be gone before the members are.
GameRecorder::~GameRecorder() { engine::Engine::Get().SetMessageTap(nullptr); }

bool GameRecorder::Poll(engine::Platform& platform) {
    engine::Input::SetTap(this);
    const bool open = platform.PollEvents();
    engine::Input::SetTap(nullptr);
    return open;
}

void GameRecorder::BeginFrame(float dt) {
    // The window's insets move the anchored controls: a change (or the first insets, set
    // when the window opened) goes with the frame it is in force for.
    const float top = engine::Canvas::safeTop(), bottom = engine::Canvas::safeBottom();
    if (top != safeTop_ || bottom != safeBottom_) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::SafeArea;
        e.x = safeTop_ = top;
        e.y = safeBottom_ = bottom;
        // Goes in front of the frame's input, so a replay sets the insets before it queues any
        // pointer event that depends on them.
        events_.insert(events_.begin(), e);
    }
    writer_.BeginFrame(dt, events_);
    events_.clear();
    answers_.clear();
}

void GameRecorder::EndFrame() {
    writer_.Answers(answers_);
    answers_.clear();
    ++frames_;
    // frames_ is already raised here, so a checkpoint numbered 3 describes the state after the
    // third frame; the replayer compares by the same count.
    if (frames_ % ReplayBytes::kCheckpointFrames == 0) writer_.Checkpoint(frames_, GameFingerprint::Now());
}

void GameRecorder::Finish() {
    if (finished_) return;
    finished_ = true;
    writer_.Checkpoint(frames_, GameFingerprint::Now(), true);
}

bool GameRecorder::Key(engine::KeyCode key, bool down, bool shift) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Key;
    e.code = static_cast<int>(key);
    e.down = down;
    e.shift = shift;
    events_.push_back(e);
    return true;
}

bool GameRecorder::Pointer(const engine::PointerEvent& p) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Pointer;
    // Stored as a plain number and cast back on replay, as key codes are: renumbering either enum
    // changes what existing recordings mean.
    e.code = static_cast<int>(p.type);
    e.x = p.position.x;
    e.y = p.position.y;
    e.pointerId = p.pointerId;
    events_.push_back(e);
    return true;
}

bool GameRecorder::Text(const std::string& utf8) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Text;
    e.text = utf8;
    events_.push_back(e);
    return true;
}

bool GameRecorder::Composition(const std::string& utf8, int cursor) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Composition;
    e.text = utf8;
    e.cursor = cursor;
    events_.push_back(e);
    return true;
}

}  // namespace app
