#include "app/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// Sound files of the test's own, the recording backend, and the game's six sounds registered.
// Each test starts with fresh shared services (tests/support/TestMain.cpp), so the manager is new.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.path + "sound");
        for (const char* file : {"click.wav", "drop.wav", "music_bg.mp3"})
            gfxtest::writeText(assets.path + "sound/" + file, "RIFF");
        engine::FileUtils::shared().setAssetRoots({assets.path});
        auto recorder = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before the move, which leaves `recorder` empty; from then on
        // Audio owns the backend and the fixture only looks at it.
        backend = recorder.get();
        engine::Audio::shared().setBackend(std::move(recorder));
        Sound::registerSFX("click", "sound/click.wav");
        Sound::registerSFX("drop", "sound/drop.wav");
        Sound::registerBGM("menu", "sound/music_bg.mp3");
    }
    void TearDown() override { engine::Audio::shared().setBackend(nullptr); }

    float volume() const { return engine::Audio::shared().musicVolume(); }
    bool playing() const { return engine::Audio::shared().isMusicPlaying(); }
    // Matches whole entries, so a path must be given with its kind in front, and music with its
    // trailing "loop".
    long count(const std::string& entry) const {
        return std::count(backend->entries().begin(), backend->entries().end(), entry);
    }

    TemporaryDirectory assets;
    engine::SilentAudioBackend* backend = nullptr;
};

// Click is asked for three times but counted twice: the request made while effects are off is
// dropped, not held back until they return.
TEST_F(SoundTest, EffectsPlayByNameWhileSwitchedOn) {
    EXPECT_TRUE(Sound::isSFXOn());
    Sound::playSFX("click");
    Sound::playSFX("drop");
    Sound::setSFX(false);
    EXPECT_FALSE(Sound::isSFXOn());
    Sound::playSFX("click");
    Sound::setSFX(true);
    Sound::playSFX("click");
    EXPECT_EQ(count("effect sound/click.wav"), 2);
    EXPECT_EQ(count("effect sound/drop.wav"), 1);
}

TEST_F(SoundTest, NamesNeverRegisteredPlayNothing) {
    Sound::playSFX("fanfare");
    Sound::playBGM("credits");
    EXPECT_FALSE(playing());
    // Looks for the kind of entry anywhere in the text, so a play of whatever path would fail the
    // test while other kinds of entry pass.
    for (const std::string& entry : backend->entries()) {
        EXPECT_EQ(entry.find("effect"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("music play"), std::string::npos) << entry;
    }
}

TEST_F(SoundTest, RegisteringANameAgainReplacesItsPath) {
    gfxtest::writeText(assets.path + "sound/other.wav", "RIFF");
    Sound::registerSFX("click", "sound/other.wav");
    Sound::playSFX("click");
    EXPECT_EQ(count("effect sound/other.wav"), 1);
    EXPECT_EQ(count("effect sound/click.wav"), 0);
}

TEST_F(SoundTest, MusicPlaysLoopedAtATenthAndIsNotRestartedOnTheNextEntry) {
    // Capture starts after SetUp, so the lines logged by registration are not in the expected
    // list. The second playBGM must add neither a backend entry nor a log line.
    LogCapture log;
    Sound::playBGM("menu");
    Sound::playBGM("menu");
    EXPECT_TRUE(playing());
    EXPECT_FLOAT_EQ(volume(), 0.1f);
    EXPECT_EQ(count("music play sound/music_bg.mp3 loop"), 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"play sound/music_bg.mp3", "play done"}));
    Sound::stopBGM();
    EXPECT_FALSE(playing());
}

TEST_F(SoundTest, SwitchingMusicOffAndOnRestoresItsVolume) {
    // On a fresh start, before anything played.
    Sound::setBGM(false);
    EXPECT_FALSE(Sound::isBGMOn());
    EXPECT_EQ(volume(), 0.0f);
    Sound::setBGM(true);
    EXPECT_TRUE(Sound::isBGMOn());
    EXPECT_FLOAT_EQ(volume(), 0.1f);

    // A volume changed meanwhile is the one remembered.
    Sound::playBGM("menu");
    engine::Audio::shared().setMusicVolume(0.6f);
    Sound::setBGM(false);
    EXPECT_TRUE(playing()) << "music keeps playing silently";
    EXPECT_EQ(volume(), 0.0f);
    Sound::setBGM(true);
    EXPECT_FLOAT_EQ(volume(), 0.6f);
}

// The track must start even while switched off, so that switching on needs only to raise the
// volume, here to the usual 0.1.
TEST_F(SoundTest, MenuEnteredWithMusicOffStartsTheTrackSilently) {
    Sound::setBGM(false);
    Sound::playBGM("menu");
    EXPECT_TRUE(playing());
    EXPECT_EQ(volume(), 0.0f);
    Sound::setBGM(true);
    EXPECT_FLOAT_EQ(volume(), 0.1f);
}

// Despite its name, mute(false) silences and mute(true) restores. If the second silencing stored
// the current volume, 0 would replace 0.1 and the music would stay silent.
TEST_F(SoundTest, SilencingTwiceKeepsTheVolumeRememberedFirst) {
    Sound::playBGM("menu");
    Sound::mute(false);
    Sound::mute(false);  // already 0: nothing new to remember
    EXPECT_EQ(volume(), 0.0f);
    Sound::mute(true);
    EXPECT_FLOAT_EQ(volume(), 0.1f);
}

TEST_F(SoundTest, PushAndPopMuteHoldOneLevel) {
    Sound::playBGM("menu");
    Sound::pushMute();
    EXPECT_EQ(volume(), 0.0f);
    Sound::popMute();
    EXPECT_FLOAT_EQ(volume(), 0.1f);

    // With one level held, the second push finds the volume already at 0, and the single pop
    // brings back that 0 and not the earlier 0.1.
    Sound::pushMute();
    Sound::pushMute();
    Sound::popMute();
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(SoundTest, PauseAndResumeTheMusic) {
    Sound::playBGM("menu");
    Sound::pause();
    EXPECT_FALSE(playing());
    Sound::resume();
    EXPECT_TRUE(playing());
    EXPECT_EQ(count("music pause"), 1);
    EXPECT_EQ(count("music resume"), 1);
}

// Uses no fixture, because SetUp registers sounds itself and would log these lines before the
// capture began. Creation is logged once, ahead of the music line, so the closing sharedSound call
// adds nothing; registering an effect logs no line of its own.
TEST(SoundLogTest, CreationAndMusicRegistrationAreLogged) {
    LogCapture log;
    Sound::registerSFX("click", "sound/click.wav");
    Sound::registerBGM("menu", "sound/music_bg.mp3");
    Sound::sharedSound();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"create sound", "-- menu sound/music_bg.mp3"}));
}

}  // namespace
