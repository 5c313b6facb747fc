/*
 * Plays sound through SDL2_mixer, whose device and channels are shared by the whole process.
 * open() starts the library and the device and the destructor stops both, so every other call
 * falls between them. A new music track replaces the old one, while effects overlap on their own
 * channels. A sound that fails to load is logged and skipped.
 */
#include "engine/platform/desktop/SdlMixerAudioBackend.h"

#include <cmath>

#include "engine/io/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 16;

void reportFailure(const std::string& asset) {
    log("Audio: cannot play \"%s\": %s", asset.c_str(), Mix_GetError());
}

// Maps 0 to 1 onto the mixer's 0 to 128, rounded to the nearest step: 0.3 gives 38.4 and so 38.
void applyVolume(float volume) {
    Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& error) {
    // MP3 and OGG decoders load on demand; WAV needs none. A missing decoder shows when a file of
    // that kind fails to load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        error = Mix_GetError();
        // No backend exists yet whose destructor would undo Mix_Init().
        Mix_Quit();
        return nullptr;
    }
    Mix_AllocateChannels(kEffectChannels);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops first, then the sounds are freed, then the device closes. Left to the member
    // destructors, they would be freed only after Mix_CloseAudio().
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    music_.reset();
    effects_.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

// ---- Background music ----

void SdlMixerAudioBackend::playMusic(const std::string& asset, const std::string& file) {
    stopMusic();
    music_.reset(Mix_LoadMUS(file.c_str()));
    if (!music_) {
        reportFailure(asset);
        return;
    }
    applyVolume(volume_);
    if (Mix_PlayMusic(music_.get(), -1) != 0) reportFailure(asset);
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
    music_.reset();
}

void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic() still counts paused music as playing.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setMusicVolume(float volume) {
    volume_ = volume;
    applyVolume(volume_);
}

// ---- Effects ----

void SdlMixerAudioBackend::playEffect(const std::string& asset, const std::string& file) {
    // Only a successful load is stored, so a file that failed is tried again at the next request.
    auto it = effects_.find(file);
    if (it == effects_.end()) {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(file.c_str()));
        if (!chunk) {
            reportFailure(asset);
            return;
        }
        it = effects_.emplace(file, std::move(chunk)).first;
    }
    // Every channel busy: the effect is dropped rather than cutting one off.
    Mix_PlayChannel(-1, it->second.get(), 0);
}

}  // namespace engine
