/*
 * The SDL_mixer backend is driven with real sound files, first on its own and then behind the
 * game's Sound and the shared Audio. Results are read from SDL_mixer itself as well as from the
 * backend, so a volume that is stored but never applied would be noticed. SDL's audio subsystem
 * has to be started before the backend is opened and stopped only after it is gone.
 */
#include "engine/platform/desktop/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/GameApplication.h"
#include "app/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/io/FileUtils.h"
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
        // The backend goes first, while the audio subsystem it uses is still up. GoogleTest calls
        // TearDown even if SetUp failed, and then resetting an empty pointer does nothing.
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
        // An argument of -1 asks for the volume without changing it; half of 128 is 64.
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
    // -1 counts the playing channels of the whole mixer. Two means that broken.mp3 does play,
    // whatever its name says.
    EXPECT_EQ(Mix_Playing(-1), 2);

    LogCapture log;
    backend_->playEffect("nothing.wav", "/nonexistent/nothing.wav");
    backend_->playMusic("nothing.mp3", "/nonexistent/nothing.mp3");
    EXPECT_FALSE(backend_->isMusicPlaying());
    ASSERT_EQ(log.lines.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(log.lines[0].rfind("Audio: cannot play \"nothing.wav\": ", 0), 0u) << log.lines[0];
}

// The desktop order: the application (and with it the sound manager) is made before the runner
// opens the sound device and installs the mixer. The manager's 0.1 must reach the mixer.
TEST(DesktopStartUpAudio, TheMixerInstalledAfterTheSoundManagerPlaysTheMenuMusicAtItsVolume) {
    engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    GameApplication app;
    // No mixer exists yet, so the volume set by switching on has to be kept until one is
    // installed.
    Sound::setBGM(false);
    Sound::setBGM(true);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::string error;
    std::unique_ptr<SdlMixerAudioBackend> mixer = SdlMixerAudioBackend::open(error);
    ASSERT_TRUE(mixer) << error;
    engine::Audio::shared().setBackend(std::move(mixer));
    // Checked before any music starts: 0.1 x 128 = 12.8, which rounds to 13.
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.1 * MIX_MAX_VOLUME));

    Sound::playBGM("menu");
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.1 * MIX_MAX_VOLUME));
    // Off and on again comes back to the same volume, not the device's default.
    Sound::setBGM(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    Sound::setBGM(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.1 * MIX_MAX_VOLUME));

    // Audio owns the mixer since the move, so it is made to let go before the subsystem stops.
    engine::Audio::shared().setBackend(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
