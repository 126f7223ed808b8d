#pragma once
// The platform of headless runs: a simulated clock that advances by each frame's time,
// no window, a null renderer and the null audio device.
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    bool PollEvents() override { return true; }
    double Now() override { return now_; }
    void Advance(double dt) { now_ += dt; }
    void Render() override { ++frames_; }
    AudioDevice& audio() override { return audio_; }
    bool headless() const override { return true; }
    NullAudioDevice& nullAudio() { return audio_; }
    unsigned long long framesRendered() const { return frames_; }

private:
    double now_ = 0;
    unsigned long long frames_ = 0;
    NullAudioDevice audio_;
};

}  // namespace engine
