#include "app/GameApplication.h"

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/Setting.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"

namespace {

constexpr float kDesignHeight = 1024;

void registerScenes() {
    // Screens register in the order 1, 2, 0, 3, 5, 6, 4, 7, 8.
    SceneManager* scenes = SceneManager::sharedSceneManager();
    scenes->registerScene(new SceneHandler<HelloWorld>(0));
    scenes->registerScene(new SceneHandler<Setting>(5));
}

}  // namespace

GameApplication::GameApplication() { registerScenes(); }

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setView(engine::View::current());

    const engine::Size frame = director.getFrameSize();
    const float width = frame.height > 0 ? static_cast<float>(static_cast<int>(frame.width * kDesignHeight / frame.height)) : 0;
    director.setDesignResolutionSize(width, kDesignHeight, engine::ResolutionPolicy::FixedHeight);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    SceneManager::sharedSceneManager()->changeScene(1, SceneManager::TRANSIT_NONE);
    return true;
}

void GameApplication::applicationDidEnterBackground() { engine::Director::shared().stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { engine::Director::shared().startAnimation(); }
