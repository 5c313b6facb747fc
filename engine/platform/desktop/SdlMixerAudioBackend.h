// SdlMixerAudioBackend: sound through SDL2_mixer: one looped music track (WAV, MP3, OGG) and
// one-shot effects on free mixer channels. Effects are decoded once and kept by file.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device (SDL's audio subsystem must be initialised); nullptr, with the reason
    // in `error`, when there is none.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& error);
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void playMusic(const std::string& asset, const std::string& file) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }

    void playEffect(const std::string& asset, const std::string& file) override;

private:
    SdlMixerAudioBackend() = default;

    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };

    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> effects_;
    float volume_ = 1.0f;
};

}  // namespace engine
