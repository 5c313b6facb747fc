#include "app/GameApplication.h"

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/Setting.h"
#include "app/Sound.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/Log.h"
#include "gameplay/MainGame.h"
#include "menus/Loading.h"
#include "menus/Preload.h"
#include "menus/SplashMenu.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/CorvaneBridge.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr float kDesignHeight = 1024;

void registerScenes() {
    // In the order 1, 2, 0, 3, 5, 6, 4, 7, 8; the main menu (3), selection (6) and tutorial (8)
    // screens are not built yet.
    SceneManager* scenes = SceneManager::sharedSceneManager();
    scenes->registerScene(new SceneHandler<SplashMenu>(SceneManager::SCENE_SPLASH));
    scenes->registerScene(new SceneHandler<Loading>(SceneManager::SCENE_LOADING));
    scenes->registerScene(new SceneHandler<HelloWorld>(SceneManager::SCENE_HELLO_WORLD));
    scenes->registerScene(new SceneHandler<Setting>(SceneManager::SCENE_SETTING));
    scenes->registerScene(new SceneHandler<MainGame>(SceneManager::SCENE_BOARD));
    scenes->registerScene(new SceneHandler<Preload>(SceneManager::SCENE_PRELOAD));
}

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
    registerScenes();
    registerSounds();
    // The first use of the catalogue probes the pack directories.
    PLMapData* catalogue = PLMapData::sharedInstance();
    engine::log("Free count %d", catalogue->getCount(0));
    engine::log("Animal count %d", catalogue->getCount(1));
}

void GameApplication::startOnPuzzle(int pack, int chapter, int piece) {
    startPuzzle_ = StartPuzzle{pack, chapter, piece};
    // The board is the first screen: its atlases (Common::loadInGame's and its own) decode while
    // the window and the GL driver start, instead of one after the other once they have.
    for (const char* atlas : {"ingame2.png", "ui_en/ui_en.png", "gameplay.png"})
        engine::TextureCache::shared().prefetch(atlas);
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

    if (startPuzzle_) {
        // The loading screen is skipped, so the board's programs are built here.
        Loading::initShader();
        game->setPuzzle(startPuzzle_->pack, startPuzzle_->chapter, startPuzzle_->piece);
        SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_BOARD,
                                                        SceneManager::TRANSIT_NONE);
    } else {
        SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_SPLASH,
                                                        SceneManager::TRANSIT_NONE);
    }
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    Sound::pause();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    Sound::resume();
    Corvane::cancelLocalNotification(1);
}
