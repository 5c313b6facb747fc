// Audio: the game's sound service. Resolves asset paths and hands the requests to the installed
// AudioBackend (silent until a platform installs a real one). The music volume and the current
// track belong to the service: a backend installed later takes them over.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    static Audio& shared();

    // Replaces the backend; nullptr installs a new silent one. The new backend starts at the
    // current music volume and carries on with the current track, playing or paused.
    void setBackend(std::unique_ptr<AudioBackend> backend);

    // ---- Background music ----
    // Plays the asset looped. An empty path or one that does not resolve plays nothing and logs.
    void playMusic(const std::string& path);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // A track is playing and not paused.
    bool isMusicPlaying() const;
    // Clamped to 0..1.
    void setMusicVolume(float volume);
    float musicVolume() const;

    // ---- Effects ----
    // Plays the asset once; an empty or unresolvable path plays nothing and logs.
    void playEffect(const std::string& path);

private:
    friend class EngineContext;
    Audio();
    // The file to open for `path`, or "" (with one log line) when there is none.
    std::string resolve(const std::string& path) const;

    std::unique_ptr<AudioBackend> backend_;
    // The track of the last playMusic, until stopMusic: what a new backend carries on with.
    std::string musicAsset_;
    std::string musicFile_;
};

}  // namespace engine
