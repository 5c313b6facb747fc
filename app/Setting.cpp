/*
 * Wraps a Setting layer in a screen scene and sends the back key to the main menu.
 */
#include "app/Setting.h"

#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"

engine::Scene* Setting::scene() {
    return sceneWithLayer<Setting>();
}

void Setting::onBackKey() {
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_NONE);
}
