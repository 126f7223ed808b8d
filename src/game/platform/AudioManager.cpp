/*
 * Keeps one manager per scene reachable through Instance and turns a name into a clip under
 * PATH_SOUND.
 */
#include "game/platform/AudioManager.h"

#include "game/data/OnceData.h"

namespace game {

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::Awake() {
    // A second manager removes its whole object and leaves the first in place.
    if (Instance && Instance != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void AudioManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the live manager.
    if (Instance == this) Instance = nullptr;
}

void AudioManager::PlaySound(const std::string& name) {
    if (!OnceData::Instance()->bIsSound) return;
    AudioClipPtr clip = AudioClip::Load(std::string(PATH_SOUND) + name);
    if (!clip || !SoundPlayer) return;
    SoundPlayer->clip = clip;
    SoundPlayer->PlayOneShot(clip, 1.0f);
}

void AudioManager::PlayMusic(const std::string& name) {
    // Tested before loading: a request made during playback is dropped, even for another name.
    if (!MusicPlayer || MusicPlayer->isPlaying()) return;
    AudioClipPtr clip = AudioClip::Load(std::string(PATH_SOUND) + name);
    if (!clip) return;
    MusicPlayer->clip = clip;
    MusicPlayer->Play();
}

}  // namespace game
