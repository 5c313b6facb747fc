/*
 * Each call updates the music state or volume where it applies, then appends one line to a shared
 * list that tests read back in order. The second argument, the file, has no effect here.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/core/StringFormat.h"

namespace engine {

// ---- Background music ----

void SilentAudioBackend::playMusic(const std::string& asset, const std::string&) {
    state_ = State::Playing;
    entries_.push_back("music play " + asset + " loop");
}

void SilentAudioBackend::stopMusic() {
    state_ = State::Stopped;
    entries_.push_back("music stop");
}

void SilentAudioBackend::pauseMusic() {
    // Pausing stopped music leaves it Stopped, so a later resume cannot start music that was never
    // playing. The request is logged either way.
    if (state_ == State::Playing) state_ = State::Paused;
    entries_.push_back("music pause");
}

void SilentAudioBackend::resumeMusic() {
    if (state_ == State::Paused) state_ = State::Playing;
    entries_.push_back("music resume");
}

void SilentAudioBackend::setMusicVolume(float volume) {
    volume_ = volume;
    // `%g` drops trailing zeros: 0.5 is logged as "music volume 0.5" and 1.0 as "music volume 1".
    entries_.push_back(formatString("music volume %g", static_cast<double>(volume)));
}

// ---- Effects ----

void SilentAudioBackend::playEffect(const std::string& asset, const std::string&) {
    entries_.push_back("effect " + asset);
}

}  // namespace engine
