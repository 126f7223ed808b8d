#pragma once
// The desktop audio device: SDL2_mixer with 16 channels. Channel 0 is kept for music
// (looping); the other 15 play one-shots, so up to 15 effects overlap and a sixteenth
// replaces the oldest one still sounding rather than being dropped.
//
// Mixing: every channel plays at a quarter of its asked-for volume, so a crowd of effects
// adds up without reaching the limits of the 16-bit mix, and a limiter on the final mix
// raises the level again and turns loud moments down smoothly rather than clipping.
//
// When the machine has no sound output (a CI box, Xvfb without a sound card) Open fails
// with one log line and the device goes on like the null device: it plays nothing and
// records the clip names, so the game runs the same either way.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Limiter.h"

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

    // The app went to the background: every channel holds where it is, and the output
    // goes quiet. Resume lets go on exactly the channels that were sounding, so a channel
    // that was already held stays held. Both are idempotent.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

    // True when a real output device is open.
    bool isOpen() const { return open_; }
    // Channels sounding now (music included); 0 when closed.
    int playingChannels() const;
    // The clip names asked for, oldest first (also while closed); the recent ones only,
    // as for the null device.
    const std::vector<std::string>& played() const { return played_; }

    static constexpr int kChannels = 16;
    static constexpr int kMusicChannel = 0;
    static constexpr float kHeadroom = 0.25f;  // channel volume scale
    static constexpr float kMakeUp = 3.5f;     // limiter gain: one effect plays at 0.875 of its level
    static constexpr float kCeiling = 0.9f;    // of full scale

private:
    // Decodes a clip's file once; later plays reuse the samples. nullptr (logged once per
    // file) when the file cannot be decoded.
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    static void PostMix(void* self, unsigned char* stream, int bytes);

    bool open_ = false;
    std::unique_ptr<Limiter> limiter_;  // used on the mixer's thread only
    int mixChannels_ = 2;
    bool subsystemStarted_ = false;
    // Samples by file: a clip object may outlive this device (clips are cached for the
    // whole run, devices come and go with windows), so the device keeps its own cache.
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::string> played_;
    std::string musicName_;  // what the closed device pretends to loop
    bool paused_ = false;
    std::vector<int> heldByUs_;  // the channels Pause held
};

}  // namespace engine
