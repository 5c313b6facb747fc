#include "engine/audio/Audio.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/EngineContext.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace engine {

Audio& Audio::shared() {
    return EngineContext::current().get<Audio>();
}

Audio::Audio() : backend_(std::make_unique<SilentAudioBackend>()) {}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    std::unique_ptr<AudioBackend> next =
        backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // The old backend still answers for the state the player set: a volume chosen before the
    // platform's sound device opened must not jump to the new device's default.
    next->setMusicVolume(backend_->musicVolume());
    const bool playing = backend_->isMusicPlaying();
    if (!musicFile_.empty()) {
        next->playMusic(musicAsset_, musicFile_);
        if (!playing) next->pauseMusic();
    }
    backend_ = std::move(next);
}

std::string Audio::resolve(const std::string& path) const {
    std::string file = path.empty() ? "" : FileUtils::shared().fullPath(path);
    if (file.empty()) log("Audio: no sound file \"%s\"", path.c_str());
    return file;
}

// ---- Background music ----

void Audio::playMusic(const std::string& path) {
    std::string file = resolve(path);
    if (file.empty()) return;
    backend_->playMusic(path, file);
    musicAsset_ = path;
    musicFile_ = file;
}

void Audio::stopMusic() {
    backend_->stopMusic();
    musicAsset_.clear();
    musicFile_.clear();
}

void Audio::pauseMusic() {
    backend_->pauseMusic();
}

void Audio::resumeMusic() {
    backend_->resumeMusic();
}

bool Audio::isMusicPlaying() const {
    return backend_->isMusicPlaying();
}

void Audio::setMusicVolume(float volume) {
    // Written so that NaN also ends up silent.
    backend_->setMusicVolume(volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f);
}

float Audio::musicVolume() const {
    return backend_->musicVolume();
}

// ---- Effects ----

void Audio::playEffect(const std::string& path) {
    std::string file = resolve(path);
    if (!file.empty()) backend_->playEffect(path, file);
}

}  // namespace engine
