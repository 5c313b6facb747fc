// AudioBackend: what actually plays sound (SDL2_mixer on desktop, silent in headless runs).
// Every call names the asset as the game asked for it and the file it resolved to.
#pragma once

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // ---- Background music: one track at a time ----
    // Starts `file` looped until stopped, replacing the current track.
    virtual void playMusic(const std::string& asset, const std::string& file) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // A track is playing and not paused.
    virtual bool isMusicPlaying() const = 0;
    // 0..1; kept across tracks.
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    // ---- Effects ----
    virtual void playEffect(const std::string& asset, const std::string& file) = 0;
};

}  // namespace engine
