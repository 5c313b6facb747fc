// SilentAudioBackend: plays nothing but keeps the music state, so answers are right without a
// sound device, and records every request as a readable line for tests and headless runs.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& asset, const std::string& file) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return state_ == State::Playing; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }

    void playEffect(const std::string& asset, const std::string& file) override;

    // One line per request, in order: "music play <asset> loop", "music stop", "music pause",
    // "music resume", "music volume <v>", "effect <asset>".
    const std::vector<std::string>& entries() const { return entries_; }

private:
    enum class State { Stopped, Playing, Paused };

    State state_ = State::Stopped;
    float volume_ = 1.0f;
    std::vector<std::string> entries_;
};

}  // namespace engine
