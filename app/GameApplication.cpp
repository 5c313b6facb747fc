#include "app/GameApplication.h"

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/Setting.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/io/Log.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "puzzle/PLMapData.h"

namespace {

constexpr float kDesignHeight = 1024;

void registerScenes() {
    // Screens register in the order 1, 2, 0, 3, 5, 6, 4, 7, 8.
    SceneManager* scenes = SceneManager::sharedSceneManager();
    scenes->registerScene(new SceneHandler<HelloWorld>(0));
    scenes->registerScene(new SceneHandler<Setting>(5));
}

}  // namespace

GameApplication::GameApplication() {
    registerScenes();
    // The first use of the catalogue probes the pack directories.
    PLMapData* catalogue = PLMapData::sharedInstance();
    engine::log("Free count %d", catalogue->getCount(0));
    engine::log("Animal count %d", catalogue->getCount(1));
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setView(engine::View::current());

    const engine::Size frame = director.getFrameSize();
    const float width = frame.height > 0 ? static_cast<float>(static_cast<int>(frame.width * kDesignHeight / frame.height)) : 0;
    director.setDesignResolutionSize(width, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    GameData* game = GameData::sharedGameData();
    game->loadProgress();
    game->setLanguage(PLGameConfig::getLanguageTag());

    SceneManager::sharedSceneManager()->changeScene(1, SceneManager::TRANSIT_NONE);
    return true;
}

void GameApplication::applicationDidEnterBackground() { engine::Director::shared().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { engine::Director::shared().startAnimation(); }
