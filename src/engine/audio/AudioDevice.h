#pragma once
// Where sound goes. The desktop device mixes clips through SDL2_mixer on overlapping
// channels; the null device (headless runs, tests) plays nothing and records each clip
// name it was asked to play, so tests can read what sounded.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // A one-shot on its own channel: overlapping sounds never cut each other off.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Music: one looping channel.
    virtual void PlayMusic(const AudioClip& clip, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual bool musicPlaying() const = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    void PlayOneShot(const AudioClip& clip, float) override { played_.push_back(clip.name()); }
    void PlayMusic(const AudioClip& clip, float) override {
        music_ = clip.name();
        played_.push_back(clip.name());
    }
    void StopMusic() override { music_.clear(); }
    bool musicPlaying() const override { return !music_.empty(); }
    const std::vector<std::string>& played() const { return played_; }
    void clear() { played_.clear(); }

    // The device used when no platform is set (tests).
    static NullAudioDevice& Fallback();

private:
    std::vector<std::string> played_;
    std::string music_;
};

// The device of the current platform, or the fallback null device.
AudioDevice& CurrentAudioDevice();

}  // namespace engine
