/*
 * Exercises the audio facade without any sound, by installing a backend that writes down the
 * commands it receives. Each fixture test drives the shared `Audio` object and then compares two
 * views: the state the facade reports, and the list of commands or files that reached the backend.
 * The facade owns its backend and holds the volume and the current track itself, which is what
 * allows a backend to be swapped in the middle of a track. Because the facade and the asset roots
 * are process-wide, the fixture puts the roots back and removes its backend after each test.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::Audio;
using engine::FileUtils;
using engine::SilentAudioBackend;

// Remembers which file the facade asked it to open.
class FileRecordingBackend : public SilentAudioBackend {
public:
    std::vector<std::string> files;

    // Notes the file and then passes the call on, so the base class still adds its own line to
    // `entries()`.
    void playMusic(const std::string& asset, const std::string& file) override {
        files.push_back(file);
        SilentAudioBackend::playMusic(asset, file);
    }
    void playEffect(const std::string& asset, const std::string& file) override {
        files.push_back(file);
        SilentAudioBackend::playEffect(asset, file);
    }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "sound");
        for (const char* name : {"sound/music_bg.mp3", "sound/click.wav"}) std::ofstream(root_ / name) << "x";
        savedRoots_ = FileUtils::shared().assetRoots();
        FileUtils::shared().setAssetRoots({root_.string()});

        auto backend = std::make_unique<FileRecordingBackend>();
        // The raw pointer is taken before ownership moves to the facade. It is good only until
        // another backend is installed, so a test that swaps backends has to look at the new one
        // instead.
        backend_ = backend.get();
        Audio::shared().setBackend(std::move(backend));
    }
    void TearDown() override {
        // Installing null destroys the recording backend, so `backend_` must not be used from here
        // on.
        Audio::shared().setBackend(nullptr);
        FileUtils::shared().setAssetRoots(savedRoots_);
    }

    TemporaryDirectory directory_;
    // Members are initialised in the order they are declared, so `directory_` has to stay above
    // this line.
    const fs::path root_ = directory_.path;
    std::vector<std::string> savedRoots_;
    FileRecordingBackend* backend_ = nullptr;
};

TEST_F(AudioTest, MusicKeepsItsStateThroughTheSilentBackend) {
    Audio& audio = Audio::shared();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic("sound/music_bg.mp3");
    audio.setMusicVolume(0.1f);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);

    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Resuming what was stopped, not paused, must not bring the track back.
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);

    audio.playEffect("sound/click.wav");
    EXPECT_FALSE(audio.isMusicPlaying());

    // The first entry is the volume handed over when the backend was installed, before the test
    // played anything. The second "music resume" shows that the call is still passed on after a
    // stop, although the facade goes on reporting that nothing plays.
    EXPECT_EQ(backend_->entries(),
              (std::vector<std::string>{"music volume 1", "music play sound/music_bg.mp3 loop",
                                        "music volume 0.1", "music pause", "music resume", "music stop",
                                        "music resume", "effect sound/click.wav"}));
}

TEST_F(AudioTest, BackendOpensTheResolvedFile) {
    Audio::shared().playMusic("sound/music_bg.mp3");
    Audio::shared().playEffect("sound/click.wav");
    ASSERT_EQ(backend_->files.size(), 2u);
    // Compares the files themselves and not their paths as text, so a different spelling of the
    // same path still passes.
    EXPECT_TRUE(fs::equivalent(backend_->files[0], root_ / "sound/music_bg.mp3"));
    EXPECT_TRUE(fs::equivalent(backend_->files[1], root_ / "sound/click.wav"));
}

TEST_F(AudioTest, EmptyOrMissingPathsPlayNothingAndLogOnce) {
    Audio& audio = Audio::shared();
    for (const char* path : {"", "sound/none.wav"}) {
        SCOPED_TRACE(path);
        // The log is shared and may already hold lines, so each call is checked by how many it
        // adds. Both the music and the effect call must add exactly one.
        size_t logged = engine::loggedLines().size();
        audio.playMusic(path);
        EXPECT_EQ(engine::loggedLines().size(), logged + 1);
        audio.playEffect(path);
        EXPECT_EQ(engine::loggedLines().size(), logged + 2);
    }
    EXPECT_FALSE(audio.isMusicPlaying());
    // Only the volume it was handed when installed.
    EXPECT_EQ(backend_->entries(), std::vector<std::string>{"music volume 1"});
}

TEST_F(AudioTest, VolumeIsClampedToTheUnitRange) {
    struct Case {
        float asked;
        float kept;
    };
    // NaN needs a case of its own: it compares false with both bounds, so a plain clamp would let
    // it through. It is expected to become 0.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        Audio::shared().setMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(Audio::shared().musicVolume(), c.kept) << c.asked;
    }
}

TEST_F(AudioTest, ANewBackendTakesOverTheVolumeAndTheTrackAsTheyStand) {
    // `handedOver` is everything a new backend must be told, in order: first the volume, then the
    // looping track, then the pause if there is one. A stopped track is not mentioned at all.
    struct Case {
        const char* what;
        bool play, pause, stop;
        std::vector<std::string> handedOver;
    };
    const Case cases[] = {
        {"nothing played", false, false, false, {"music volume 0.1"}},
        {"playing", true, false, false, {"music volume 0.1", "music play sound/music_bg.mp3 loop"}},
        {"paused",
         true,
         true,
         false,
         {"music volume 0.1", "music play sound/music_bg.mp3 loop", "music pause"}},
        {"stopped", true, false, true, {"music volume 0.1"}},
    };
    Audio& audio = Audio::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the previous case's backend and stopping the music gives each case the same
        // start, so the commands below reach no recorder.
        audio.setBackend(nullptr);
        audio.stopMusic();
        audio.setMusicVolume(0.1f);
        if (c.play) audio.playMusic("sound/music_bg.mp3");
        if (c.pause) audio.pauseMusic();
        if (c.stop) audio.stopMusic();

        auto next = std::make_unique<SilentAudioBackend>();
        // The facade owns the backend after the move, and this pointer holds until the next pass
        // removes it.
        const SilentAudioBackend* installed = next.get();
        audio.setBackend(std::move(next));
        EXPECT_EQ(installed->entries(), c.handedOver);
        EXPECT_FLOAT_EQ(audio.musicVolume(), 0.1f);
        EXPECT_EQ(audio.isMusicPlaying(), c.play && !c.pause && !c.stop);
    }
}

// Uses no fixture, so no recording backend is in place. The facade must still accept calls and
// keep its state after being given null.
TEST(AudioBackendChoice, NoBackendMeansTheSilentOne) {
    Audio::shared().setBackend(nullptr);
    Audio::shared().setMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(Audio::shared().musicVolume(), 0.25f);
    EXPECT_FALSE(Audio::shared().isMusicPlaying());
}

}  // namespace
