#pragma once
// A channel of sound on an object: the game's music source and its sound-effect source.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool isMusic = false;  // plays on the device's music channel

    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays a clip once at volume × scale; does not stop other sounds.
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);
};

}  // namespace engine
