#include "engine/desktop/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr int kOneShotGroup = 1;

int MixVolume(float v) {
    if (!(v > 0)) return 0;
    return std::clamp(static_cast<int>(std::lround(v * SdlAudioDevice::kHeadroom * MIX_MAX_VOLUME)), 0,
                      MIX_MAX_VOLUME);
}

extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// libasound prints every step of a failed device probe on stderr by itself, a page of
// "ALSA lib ..." lines on a machine without a sound card. Its messages go nowhere; the
// one line below says what matters. The library stays loaded: SDL uses the same copy.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&SilentAlsaError);
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogInfo(std::string("audio: no sound output (") + SDL_GetError() + "), playing silently");
        return;
    }
    subsystemStarted_ = true;
    // Our clips are 22050 Hz mono; the mixer converts them once at load time.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogInfo(std::string("audio: cannot open the sound output (") + Mix_GetError() + "), playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return;
    }
    open_ = true;
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    mixChannels_ = std::max(1, channels);
    if (format == AUDIO_S16SYS) {
        limiter_ = std::make_unique<Limiter>(kMakeUp, kCeiling, 0.08f, rate, channels);
        Mix_SetPostMix(&SdlAudioDevice::PostMix, this);
    }
    Mix_AllocateChannels(kChannels);
    // Keeps the music channel out of the free-channel search of one-shots.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kChannels - 1, kOneShotGroup);
}

void SdlAudioDevice::PostMix(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (!device->limiter_ || bytes <= 0) return;
    const size_t frames = static_cast<size_t>(bytes) / sizeof(int16_t) / static_cast<size_t>(device->mixChannels_);
    device->limiter_->Process(reinterpret_cast<int16_t*>(stream), frames);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    const std::string file = clip.file().string();
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) LogWarning("audio: cannot decode " + file + ": " + Mix_GetError());
    chunks_[file] = chunk;  // a broken file is tried once, not on every play
    if (chunk) clip.deviceData = chunk;
    return chunk;
}

void SdlAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
    Remember(played_, clip.name());
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) {
        // Every effect channel is busy: the oldest effect gives way to the new one.
        channel = Mix_GroupOldest(kOneShotGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0) LogWarning(std::string("audio: ") + Mix_GetError());
}

void SdlAudioDevice::PlayMusic(const AudioClip& clip, float volume) {
    Remember(played_, clip.name());
    musicName_ = clip.name();
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, MixVolume(volume));
    if (Mix_PlayChannel(kMusicChannel, chunk, -1) < 0) LogWarning(std::string("audio: ") + Mix_GetError());
}

void SdlAudioDevice::StopMusic() {
    musicName_.clear();
    if (open_) Mix_HaltChannel(kMusicChannel);
}

bool SdlAudioDevice::musicPlaying() const {
    if (!open_) return !musicName_.empty();
    return !musicName_.empty() && Mix_Playing(kMusicChannel) != 0;
}

void SdlAudioDevice::Pause() {
    if (paused_) return;
    paused_ = true;
    heldByUs_.clear();
    if (!open_) return;
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_Playing(c) && !Mix_Paused(c)) {
            Mix_Pause(c);
            heldByUs_.push_back(c);
        }
    }
}

void SdlAudioDevice::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (open_)
        for (int c : heldByUs_) Mix_Resume(c);
    heldByUs_.clear();
}

int SdlAudioDevice::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace engine
