#pragma once
// The desktop audio device: SDL2_mixer with 16 channels. Channel 0 is kept for music
// (looping); the other 15 play one-shots, so up to 15 effects overlap and a sixteenth
// replaces the oldest one still sounding rather than being dropped.
//
// When the machine has no sound output (a CI box, Xvfb without a sound card) Open fails
// with one log line and the device goes on like the null device: it plays nothing and
// records the clip names, so the game runs the same either way.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip, float volume) override;
    void StopMusic() override;
    bool musicPlaying() const override;

    // True when a real output device is open.
    bool isOpen() const { return open_; }
    // Channels sounding now (music included); 0 when closed.
    int playingChannels() const;
    // Every clip name asked for, in order (also while closed).
    const std::vector<std::string>& played() const { return played_; }

    static constexpr int kChannels = 16;
    static constexpr int kMusicChannel = 0;

private:
    // Decodes a clip's file once; later plays reuse the samples. nullptr (logged once per
    // file) when the file cannot be decoded.
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open_ = false;
    bool subsystemStarted_ = false;
    // Samples by file: a clip object may outlive this device (clips are cached for the
    // whole run, devices come and go with windows), so the device keeps its own cache.
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> played_;
    std::string musicName_;  // what the closed device pretends to loop
};

}  // namespace engine
