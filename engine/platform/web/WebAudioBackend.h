// WebAudioBackend: music and effects through the page's Web Audio (platform.pre.js), decoded by
// the browser from the packed asset files. Sound starts at the page's first tap or key, as
// browsers allow; music asked for before then starts with it.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    void playMusic(const std::string& asset, const std::string& file) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return volume_; }
    void playEffect(const std::string& asset, const std::string& file) override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
