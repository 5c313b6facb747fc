/*
 * Takes GameApplication through construction, launch, background and foreground, and reads the
 * results back from process-wide objects such as the director, the audio, the host calls and the
 * log. A test that launches first makes a TestView current, since the launch sizes and fills the
 * window from it, and later resets the director and clears the view pointer. Audio and host calls
 * are observed through recorders: the shared object owns the recorder while the test reads it
 * through a plain pointer. Because those objects outlive a test, whatever is installed in them has
 * to be taken out again.
 */
#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/RuntimeConfig.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/host/HostCalls.h"
#include "engine/host/RecordingHostBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "progress/GameData.h"
#include "publisher/PublisherAddresses.h"
#include "puzzle/PLMapData.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

// The shipped assets, and a writable directory of the test's own.
class GameApplicationTest : public ::testing::Test {
protected:
    // Must come before any GameApplication exists: its constructor already builds the puzzle
    // catalogue from the assets.
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        engine::FileUtils::shared().setWritablePath(data.path);
    }
    // The audio object is shared by the whole process, so a recorder left in it would go on
    // collecting entries in the next test.
    void TearDown() override { engine::Audio::shared().setBackend(nullptr); }

    // Installs a backend that records what is played.
    engine::SilentAudioBackend* recordAudio() {
        // The plain pointer is taken before the move, which leaves `recorder` null. It stays
        // usable only while this backend is installed, that is until TearDown.
        auto recorder = std::make_unique<engine::SilentAudioBackend>();
        engine::SilentAudioBackend* audio = recorder.get();
        engine::Audio::shared().setBackend(std::move(recorder));
        return audio;
    }

    // A new fixture object is made for each test, so no progress saved by one test is found by the
    // next.
    TemporaryDirectory data;
};

TEST_F(GameApplicationTest, DesignResolutionIs1024HighAndAsWideAsTheFrameAspect) {
    // The design width is 1024 * width / height without its fraction: 1280x800 gives 1638.4, so
    // 1638, and 2048x1536 gives 1365.3, so 1365. The upright 800x1280 gives exactly 640.
    const struct {
        float width, height, designWidth;
    } cases[] = {{1280, 800, 1638}, {2048, 1536, 1365}, {800, 1280, 640}, {1024, 1024, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        testing_support::TestView view({c.width, c.height});
        engine::View::setCurrent(&view);
        GameApplication app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        auto& director = engine::Director::shared();
        EXPECT_EQ(director.getWinSize(), engine::Size(c.designWidth, 1024));
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director.isDisplayStats());
        // Reset while the view and the application still exist, and so that the next frame size
        // launches on an empty director.
        director.reset();
    }
    // The views were locals of the loop, so the current view must not go on pointing at the last
    // one.
    engine::View::setCurrent(nullptr);
}

TEST_F(GameApplicationTest, EveryScreenIsRegisteredUnderItsNumber) {
    // The screens lay themselves out on the launched window.
    testing_support::TestView view({1280, 800});
    engine::View::setCurrent(&view);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    SceneManager* scenes = SceneManager::sharedSceneManager();
    const struct {
        int id;
        const char* screen;
    } registered[] = {{0, "HelloWorld"}, {1, "SplashMenu"}, {2, "Loading"}, {3, "MainMenu"}, {4, "MainGame"},
                      {5, "Setting"},    {6, "Selection"},  {7, "Preload"}, {8, "Tutorial"}};
    for (const auto& expected : registered) {
        SCOPED_TRACE(expected.id);
        // The scene is held for the whole round because `layer` is only borrowed from it.
        engine::RefPtr<engine::Scene> scene = scenes->createScene(expected.id);
        ASSERT_TRUE(scene);
        engine::Node* layer = scene->getChildByTag(kScreenLayerTag);
        ASSERT_TRUE(layer);
        EXPECT_STREQ(layer->className(), expected.screen);
    }
    engine::Director::shared().reset();
    engine::View::setCurrent(nullptr);
}

// A scene made and dropped unshown (as when another replaces it before it shows) lets its screen
// go: nothing else holds the screen once the scene has ended, neither the buttons whose handlers
// it is nor the actions waiting for it to show.
TEST_F(GameApplicationTest, AScreenWhoseSceneEndsUnshownIsHeldByNothingElse) {
    testing_support::TestView view({1280, 800});
    engine::View::setCurrent(&view);
    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (int id = 0; id <= 8; ++id) {
        SCOPED_TRACE(id);
        // Declared outside the inner block so that it outlives the scene. When the block closes,
        // the scene's own reference goes and the screen is kept by this one alone.
        engine::RefPtr<engine::Node> screen;
        {
            engine::RefPtr<engine::Scene> scene = SceneManager::sharedSceneManager()->createScene(id);
            ASSERT_TRUE(scene);
            screen = scene->getChildByTag(kScreenLayerTag);
            ASSERT_TRUE(screen);
        }
        // References handed to the release pool still count until it is drained, so the count
        // below would be too high without this.
        engine::ReleasePool::shared().drain();
        // The next frame's pass lets go of the stopped actions' targets.
        engine::Director::shared().getActionManager().update(0);
        // The one reference left is `screen` itself; a higher count means that something still
        // holds on to the screen.
        EXPECT_EQ(screen->referenceCount(), 1u) << screen->className();
    }
    engine::Director::shared().reset();
    engine::View::setCurrent(nullptr);
}

TEST_F(GameApplicationTest, LaunchShowsTheSplashOrTheBoardOfTheChosenPuzzle) {
    testing_support::TestView view({1280, 800});
    engine::View::setCurrent(&view);
    auto& director = engine::Director::shared();
    // The plain launch goes first, while the shared GameData still has chapter 0; the second round
    // then expects the 1 given to startOnPuzzle.
    for (bool puzzle : {false, true}) {
        SCOPED_TRACE(puzzle);
        GameApplication app;
        // The choice has to be made before the launch, which is what picks the first scene.
        if (puzzle) app.startOnPuzzle(0, 1, 0);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        engine::Node* layer = director.getRunningScene()->getChildByTag(kScreenLayerTag);
        ASSERT_TRUE(layer);
        EXPECT_STREQ(layer->className(), puzzle ? "MainGame" : "SplashMenu");
        EXPECT_EQ(GameData::sharedGameData()->currentChapter, puzzle ? 1 : 0);
        director.reset();
    }
    engine::View::setCurrent(nullptr);
}

TEST_F(GameApplicationTest, ThePromotionLayerComesFirstAndTheGameStartsWhenItCloses) {
    testing_support::TestView view({1280, 800});
    engine::View::setCurrent(&view);
    auto& director = engine::Director::shared();
    // Done before the application is built, since its constructor is what reads the service
    // addresses from the environment.
    unsetenv("PEGLOOM_EVENTS_URL");  // the service is off: the layer asks to be closed at once
    GameApplication app;
    app.showPromotionFirst();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // A single child means that the game's own screen has not been put in yet beside the
    // promotion.
    ASSERT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_STREQ(director.getRunningScene()->getChildren()[0]->className(), "CorvaneEvent");
    // At most 600 frames of 1/60 s, ten seconds of game time, and fewer once a screen layer
    // appears. If none does, the check after the loop fails instead of the test hanging. The sleep
    // lets real time pass too.
    for (int frame = 0; frame < 600 && !director.getRunningScene()->getChildByTag(kScreenLayerTag); ++frame) {
        director.mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Node* layer = director.getRunningScene()->getChildByTag(kScreenLayerTag);
    ASSERT_TRUE(layer);
    EXPECT_STREQ(layer->className(), "SplashMenu");
    director.reset();
    engine::View::setCurrent(nullptr);
}

TEST_F(GameApplicationTest, ConstructionBuildsTheCatalogueAndLogsTheFirstTwoPacks) {
    GameApplication app;
    const auto& lines = engine::loggedLines();
    // The expected lines are built from the catalogue's own counts, so adding puzzles does not
    // break the test. The last check rules out an empty catalogue, for which a count of 0 would
    // match as well.
    const std::string free = "Free count " + std::to_string(PLMapData::sharedInstance()->getCount(0));
    const std::string animal = "Animal count " + std::to_string(PLMapData::sharedInstance()->getCount(1));
    EXPECT_NE(std::find(lines.begin(), lines.end(), free), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), animal), lines.end());
    EXPECT_GT(PLMapData::sharedInstance()->getCount(0), 0);
}

TEST_F(GameApplicationTest, ConstructionHandsThePublisherLibraryItsAddresses) {
    setenv("PEGLOOM_LEADERBOARD_URL", "http://127.0.0.1:8080", 1);
    setenv("PEGLOOM_EVENTS_URL", "http://127.0.0.1:8081", 1);
    GameApplication app;
    // Cleared before the addresses are read back: they must have been taken during construction,
    // and later tests do not inherit the variables.
    unsetenv("PEGLOOM_LEADERBOARD_URL");
    unsetenv("PEGLOOM_EVENTS_URL");
    const Corvane::PublisherAddresses& addresses = Corvane::PublisherAddresses::current();
    EXPECT_EQ(addresses.leaderboard, "http://127.0.0.1:8080");
    EXPECT_EQ(addresses.events, "http://127.0.0.1:8081");
    EXPECT_EQ(addresses.moreGames, RuntimeConfig::moreGamesUrl());
}

TEST_F(GameApplicationTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    // No launch and no view are needed here, as the two calls act on the shared director directly.
    GameApplication app;
    auto& director = engine::Director::shared();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(GameApplicationTest, ConstructionRegistersTheGameSounds) {
    // Installed before the application is built, so that nothing sent to the audio during
    // construction is missed.
    engine::SilentAudioBackend* audio = recordAudio();
    GameApplication app;
    for (const char* name : {"broken", "click", "countdown", "drop", "hints"}) Sound::playSFX(name);
    Sound::playBGM("menu");
    // The recorder first takes over the volume of the backend it replaced.
    EXPECT_EQ(audio->entries(),
              (std::vector<std::string>{"music volume 1", "music volume 0.1", "effect sound/broken.mp3",
                                        "effect sound/click.wav", "effect sound/countdown.wav",
                                        "effect sound/drop.wav", "effect sound/hints.wav",
                                        "music play sound/music_bg.mp3 loop", "music volume 0.1"}));
}

TEST_F(GameApplicationTest, BackgroundPausesTheMusicAndForegroundResumesIt) {
    engine::SilentAudioBackend* audio = recordAudio();
    GameApplication app;
    // Music has to be playing first, or there would be nothing to pause and resume.
    Sound::playBGM("menu");
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Audio::shared().isMusicPlaying());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Audio::shared().isMusicPlaying());
    const std::vector<std::string>& entries = audio->entries();
    // The counts catch a second pause or resume, which isMusicPlaying alone would not show.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "music pause"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "music resume"), 1);
}

TEST_F(GameApplicationTest, EveryReturnToTheForegroundCancelsNotificationOnce) {
    auto recorder = std::make_unique<engine::RecordingHostBackend>();
    engine::RecordingHostBackend* host = recorder.get();
    // The signature is in JNI form: one int argument and no result.
    host->provide("com/corvane/base/Activity", "cancelLocalNotification", "(I)V");
    engine::HostCalls::shared().setBackend(std::move(recorder));
    GameApplication app;
    // With two rounds, a cancel sent only the first time, or sent on entering the background as
    // well, does not add up to two calls.
    for (int round = 0; round < 2; ++round) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    ASSERT_EQ(host->calls().size(), 2u);
    for (const auto& call : host->calls()) {
        EXPECT_EQ(call.name, "cancelLocalNotification");
        ASSERT_EQ(call.args.size(), 1u);
        EXPECT_EQ(call.args[0].asInt(), 1);
    }
    // Comes last because the recorder, and with it the list behind `host`, belongs to HostCalls.
    engine::HostCalls::shared().setBackend(nullptr);
}

}  // namespace
