#pragma once
// Plays every sound of the game by name, on the scene's two sources: music and effects.
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/Engine.h"

namespace game {

class AudioManager : public Behaviour {
public:
    static AudioManager* Instance;
    static constexpr const char* PATH_SOUND = "Quillmar/sound/";

    AudioSource* MusicPlayer = nullptr;
    AudioSource* SoundPlayer = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Plays an effect once, overlapping what already sounds; nothing at all with sound off.
    void PlaySound(const std::string& name);
    // Starts music unless music is already playing; the sound switch does not apply.
    void PlayMusic(const std::string& name);
};

}  // namespace game
