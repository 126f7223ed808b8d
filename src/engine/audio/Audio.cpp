#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {
// Clips by asset root and name: a change of the root (--assets, a test's own assets)
// finds the clips under the new root instead of handing out the old root's files.
std::map<std::pair<std::string, std::string>, std::shared_ptr<AudioClip>>& ClipCache() {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<AudioClip>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = ClipCache();
    const auto key = std::make_pair(Resources::root().string(), name);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // A miss is not stored, so the next Load of that name searches again and can find a file added
    // since.
    auto file = Resources::FindFile(name, {".wav", ".ogg"});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>(name, *file);
    cache[key] = clip;
    return clip;
}

void AudioClip::ClearCache() { ClipCache().clear(); }

NullAudioDevice& NullAudioDevice::Fallback() {
    static NullAudioDevice d;
    return d;
}

namespace {
AudioDevice* g_device = nullptr;
}  // namespace

AudioDevice& CurrentAudioDevice() { return g_device ? *g_device : NullAudioDevice::Fallback(); }
void SetCurrentAudioDevice(AudioDevice* device) { g_device = device; }

void AudioSource::Play() {
    if (!clip) return;
    if (isMusic) {
        CurrentAudioDevice().PlayMusic(*clip, volume);
    } else {
        CurrentAudioDevice().PlayOneShot(*clip, volume);
    }
}

// Does nothing for an effect source; for a music source it stops the device's music, whichever
// source started it.
void AudioSource::Stop() {
    if (isMusic) CurrentAudioDevice().StopMusic();
}

bool AudioSource::isPlaying() const { return isMusic && CurrentAudioDevice().musicPlaying(); }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    CurrentAudioDevice().PlayOneShot(*c, volume * volumeScale);
}

}  // namespace engine
