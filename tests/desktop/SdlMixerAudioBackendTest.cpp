#include "engine/platform/desktop/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "tests/support/LogCapture.h"

namespace {

using engine::SdlMixerAudioBackend;

// The mixer on SDL's dummy sound driver: everything but the loudspeaker.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        std::string error;
        backend_ = SdlMixerAudioBackend::open(error);
        ASSERT_TRUE(backend_) << error;
    }
    void TearDown() override {
        backend_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const std::string sound_ = PEGLOOM_SOURCE_DIR "/assets/sound/";
    std::unique_ptr<SdlMixerAudioBackend> backend_;
};

TEST_F(SdlMixerAudioBackendTest, MusicPlaysPausesResumesAndStopsWithItsVolumeKept) {
    backend_->setMusicVolume(0.5f);
    for (const char* track : {"music_bg.mp3", "drop.wav"}) {
        SCOPED_TRACE(track);
        backend_->playMusic(track, sound_ + track);
        EXPECT_TRUE(backend_->isMusicPlaying());
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
        backend_->pauseMusic();
        EXPECT_FALSE(backend_->isMusicPlaying());
        backend_->resumeMusic();
        EXPECT_TRUE(backend_->isMusicPlaying());
    }
    backend_->stopMusic();
    EXPECT_FALSE(backend_->isMusicPlaying());
    EXPECT_FLOAT_EQ(backend_->musicVolume(), 0.5f);
}

TEST_F(SdlMixerAudioBackendTest, EffectsPlayOnceAndUnreadableFilesAreLoggedNotPlayed) {
    backend_->playEffect("click.wav", sound_ + "click.wav");
    backend_->playEffect("broken.mp3", sound_ + "broken.mp3");
    EXPECT_EQ(Mix_Playing(-1), 2);

    LogCapture log;
    backend_->playEffect("nothing.wav", "/nonexistent/nothing.wav");
    backend_->playMusic("nothing.mp3", "/nonexistent/nothing.mp3");
    EXPECT_FALSE(backend_->isMusicPlaying());
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].rfind("Audio: cannot play \"nothing.wav\": ", 0), 0u) << log.lines[0];
}

}  // namespace
