#pragma once
// Where sound goes. The desktop device mixes clips through SDL2_mixer on overlapping
// channels; the null device (headless runs, tests) plays nothing and records each clip
// name it was asked to play, so tests can read what sounded. Only the recent names are
// kept (at least the last kPlayedKept), so a run of a thousand matches or an evening at
// the window does not hoard every sound it ever made.
#include <cstddef>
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

    static constexpr size_t kPlayedKept = 1024;

protected:
    // Appends `name` to a record of played clips, dropping the oldest names once it holds
    // twice kPlayedKept (so the cost per play stays constant).
    static void Remember(std::vector<std::string>& played, const std::string& name) {
        if (played.size() >= 2 * kPlayedKept)
            played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(kPlayedKept));
        played.push_back(name);
    }
};

class NullAudioDevice : public AudioDevice {
public:
    void PlayOneShot(const AudioClip& clip, float) override { Remember(played_, clip.name()); }
    void PlayMusic(const AudioClip& clip, float) override {
        music_ = clip.name();
        Remember(played_, clip.name());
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

// The device sounds play on: the current platform's, which the frame loop sets along
// with the platform, or the fallback null device while none is set.
AudioDevice& CurrentAudioDevice();
void SetCurrentAudioDevice(AudioDevice* device);

}  // namespace engine
