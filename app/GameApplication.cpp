#include "app/GameApplication.h"

#include "app/RuntimeConfig.h"
#include "app/SceneManager.h"
#include "app/SceneRegistry.h"
#include "app/Sound.h"
#include "app/SoundSwitch.h"
#include "effects/ShaderPrograms.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/View.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/Log.h"
#include "leaderboard/LeaderboardHelper.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneEvent.h"
#include "puzzle/PLMapData.h"

namespace {

// Must equal the constant of the same name in app/CommandLine.cpp, whose size check works out the
// same design width as the launch does.
constexpr float kDesignHeight = 1024;

void registerSounds() {
    Sound::registerSFX("broken", "sound/broken.mp3");
    Sound::registerSFX("click", "sound/click.wav");
    Sound::registerSFX("countdown", "sound/countdown.wav");
    Sound::registerSFX("drop", "sound/drop.wav");
    Sound::registerSFX("hints", "sound/hints.wav");
    Sound::registerBGM("menu", "sound/music_bg.mp3");
}

}  // namespace

GameApplication::GameApplication() {
    Corvane::PublisherAddresses::use(RuntimeConfig::publisherAddresses());
    SceneRegistry::registerScenes();
    registerSounds();
    // The first use of the catalogue probes the pack directories.
    PLMapData* catalogue = PLMapData::sharedInstance();
    engine::log("Free count %d", catalogue->getCount(0));
    engine::log("Animal count %d", catalogue->getCount(1));
}

void GameApplication::startOnPuzzle(int pack, int chapter, int piece, float frameHeight) {
    startPuzzle_ = StartPuzzle{pack, chapter, piece};
    // The board is the first screen: its atlases (Common::loadInGame's and its own) decode while
    // the window and the GL driver start, instead of one after the other once they have. No window
    // yet, so its pixels per unit count as the atlases' draw scale.
    const float scale = frameHeight > 0 ? frameHeight / kDesignHeight : 1;
    for (const char* atlas : {"ingame2.png", "ui_en/ui_en.png", "gameplay.png"})
        engine::TextureCache::shared().prefetch(atlas, scale);
}

void GameApplication::startOnScene(int scene) {
    startScene_ = scene;
}

void GameApplication::showPromotionFirst() {
    showPromotion_ = true;
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setView(engine::View::current());

    const engine::Size frame = director.getFrameSize();
    const float width = frame.height > 0
                            ? static_cast<float>(static_cast<int>(frame.width * kDesignHeight / frame.height))
                            : 0;
    director.setDesignResolutionSize(width, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    GameData* game = GameData::sharedGameData();
    game->loadProgress();
    game->setLanguage(PLGameConfig::getLanguageTag());
    SoundSwitch::restore();
    // Times that found no connection in an earlier run go out again now.
    Corvane::LeaderboardHelper::sharedHelper("pegloom")->resendUnsentScores();

    engine::Scene* promotion = showPromotion_ ? Corvane::CorvaneEvent::scene() : nullptr;
    if (promotion) {
        engine::NotificationCenter::shared().addObserver(this, &GameApplication::onPromotionClosed,
                                                         Corvane::CorvaneEvent::kCloseNotification);
        director.runWithScene(promotion);
    } else {
        startGame();
    }
    return true;
}

void GameApplication::startGame() {
    if (startPuzzle_ || startScene_) {
        // The loading screen is skipped, so the board's programs are built here.
        compileGameShaderPrograms();
        if (startPuzzle_)
            GameData::sharedGameData()->setPuzzle(startPuzzle_->pack, startPuzzle_->chapter,
                                                  startPuzzle_->piece);
        SceneManager::sharedSceneManager()->changeScene(startScene_.value_or(SceneManager::SCENE_BOARD),
                                                        SceneManager::TRANSIT_NONE);
        // The first screen took the atlases it needed; one prefetched for another density than
        // the window turned out to want would only hold memory.
        engine::TextureCache::shared().dropPrefetched();
    } else {
        SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_SPLASH,
                                                        SceneManager::TRANSIT_NONE);
    }
}

void GameApplication::onPromotionClosed(engine::Ref*) {
    // Removed first, so a repeated close notification can't start the game a second time.
    engine::NotificationCenter::shared().removeObserver(this, Corvane::CorvaneEvent::kCloseNotification);
    startGame();
}

// Stops the frames and the sound; applicationWillEnterForeground must restart both.
void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    Sound::pause();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    Sound::resume();
    Corvane::cancelLocalNotification(1);
}
