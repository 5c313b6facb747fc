// Sound: the process-wide sound manager. Screens play effects and the background music by short
// names; the manager maps names to asset paths, applies the music and effect switches, and keeps
// the music volume so music can be silenced and made audible again without stopping it.
#pragma once

#include <map>
#include <string>

namespace engine {
class EngineContext;
}

class Sound {
public:
    // Created on first use (logging "create sound") with music and effects on; lives until exit.
    static Sound* sharedSound();

    // ---- the sound table (one for effects and music; a name registered again is replaced) ----
    static void registerSFX(const std::string& name, const std::string& path);
    static void registerBGM(const std::string& name, const std::string& path);

    // ---- effects ----
    // Plays once, while effects are on. A name never registered plays nothing.
    static void playSFX(const std::string& name);
    static void setSFX(bool on);
    static bool isSFXOn();

    // ---- music ----
    // Starts the track looped unless music is already playing; while music is off it plays at
    // volume 0.
    static void playBGM(const std::string& name);
    static void stopBGM();
    // Audible: back to the remembered volume. Silent: remembers the current volume (unless it is
    // already 0) and goes to 0.
    static void mute(bool audible);
    // The music switch; music keeps playing silently while off.
    static void setBGM(bool on);
    static bool isBGMOn();
    // While the application is in the background.
    static void pause();
    static void resume();
    // Silences the music until popMute, which restores the volume it had. One level only.
    static void pushMute();
    static void popMute();
    // Effects play at the audio service's volume; there is nothing to set.
    static void setSoundVolume(float) {}

private:
    friend class engine::EngineContext;
    static constexpr float kInitialMusicVolume = 0.1f;

    Sound();
    // "" when `name` was never registered.
    const std::string& pathOf(const std::string& name) const;

    std::map<std::string, std::string> sounds_;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    float musicVolume_ = kInitialMusicVolume;
    float heldVolume_ = 0;
};
