/*
 * Turns short names into asset paths and drives the engine's audio service with them. The shared
 * Sound holds the name table, the two switches and the remembered volumes, while the service is
 * asked what is playing and how loud. Switching music off sets its volume to 0 and leaves the
 * track running.
 */
#include "app/Sound.h"

#include "engine/audio/Audio.h"
#include "engine/core/EngineContext.h"
#include "engine/io/Log.h"

namespace {

engine::Audio& audio() {
    return engine::Audio::shared();
}

}  // namespace

Sound* Sound::sharedSound() {
    return &engine::EngineContext::current().get<Sound>();
}

Sound::Sound() {
    engine::log("create sound");
    // The service starts at its own default; music that is switched off before it first plays
    // must still remember the game's volume, not that default.
    audio().setMusicVolume(musicVolume_);
}

const std::string& Sound::pathOf(const std::string& name) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kNone;
    auto it = sounds_.find(name);
    return it == sounds_.end() ? kNone : it->second;
}

// ---- the sound table ----

void Sound::registerSFX(const std::string& name, const std::string& path) {
    sharedSound()->sounds_[name] = path;
}

void Sound::registerBGM(const std::string& name, const std::string& path) {
    sharedSound()->sounds_[name] = path;
    engine::log("-- %s %s\n", name.c_str(), path.c_str());
}

// ---- effects ----

void Sound::playSFX(const std::string& name) {
    const Sound* sound = sharedSound();
    if (sound->effectsOn_) audio().playEffect(sound->pathOf(name));
}

void Sound::setSFX(bool on) {
    sharedSound()->effectsOn_ = on;
}

bool Sound::isSFXOn() {
    return sharedSound()->effectsOn_;
}

// ---- music ----

void Sound::playBGM(const std::string& name) {
    const Sound* sound = sharedSound();
    // Silences the service before the track starts, so nothing is heard while music is off.
    if (!sound->musicOn_) mute(false);
    // Every entry to the main menu asks again; a running track carries on.
    if (audio().isMusicPlaying()) return;
    const std::string& path = sound->pathOf(name);
    engine::log("play %s", path.c_str());
    audio().playMusic(path);
    if (sound->musicOn_) audio().setMusicVolume(sound->musicVolume_);
    engine::log("play done");
}

void Sound::stopBGM() {
    audio().stopMusic();
}

void Sound::mute(bool audible) {
    Sound* sound = sharedSound();
    if (audible) {
        audio().setMusicVolume(sound->musicVolume_);
        return;
    }
    const float current = audio().musicVolume();
    // A second mute finds 0 and keeps the remembered level: from 0.1, the first call stores 0.1,
    // and the next must not overwrite it with 0.
    if (current > 0) {
        sound->musicVolume_ = current;
        audio().setMusicVolume(0);
    }
}

void Sound::setBGM(bool on) {
    mute(on);
    sharedSound()->musicOn_ = on;
}

bool Sound::isBGMOn() {
    return sharedSound()->musicOn_;
}

void Sound::pause() {
    audio().pauseMusic();
}

void Sound::resume() {
    audio().resumeMusic();
}

void Sound::pushMute() {
    // Held apart from musicVolume_, so popMute() returns to the actual earlier level. With music
    // switched off that level is 0, and the music stays silent afterwards.
    sharedSound()->heldVolume_ = audio().musicVolume();
    audio().setMusicVolume(0);
}

void Sound::popMute() {
    audio().setMusicVolume(sharedSound()->heldVolume_);
}
