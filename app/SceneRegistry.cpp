/*
 * Pairs each screen class with its scene number in the shared scene manager. Registering builds no
 * screen: a handler stores its number, and T::scene() runs when createScene() asks for it. This
 * has to happen before the first changeScene().
 */
#include "app/SceneRegistry.h"

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/Setting.h"
#include "gameplay/MainGame.h"
#include "gameplay/Tutorial.h"
#include "menus/Loading.h"
#include "menus/MainMenu.h"
#include "menus/Preload.h"
#include "menus/Selection.h"
#include "menus/SplashMenu.h"

void SceneRegistry::registerScenes() {
    // The manager takes ownership of each handler, so nothing is deleted here.
    SceneManager* scenes = SceneManager::sharedSceneManager();
    scenes->registerScene(new SceneHandler<SplashMenu>(SceneManager::SCENE_SPLASH));
    scenes->registerScene(new SceneHandler<Loading>(SceneManager::SCENE_LOADING));
    scenes->registerScene(new SceneHandler<HelloWorld>(SceneManager::SCENE_HELLO_WORLD));
    scenes->registerScene(new SceneHandler<MainMenu>(SceneManager::SCENE_MAIN_MENU));
    scenes->registerScene(new SceneHandler<Setting>(SceneManager::SCENE_SETTING));
    scenes->registerScene(new SceneHandler<Selection>(SceneManager::SCENE_SELECTION));
    scenes->registerScene(new SceneHandler<MainGame>(SceneManager::SCENE_BOARD));
    scenes->registerScene(new SceneHandler<Preload>(SceneManager::SCENE_PRELOAD));
    scenes->registerScene(new SceneHandler<Tutorial>(SceneManager::SCENE_TUTORIAL));
}
