// StandInScene: a scene factory for screens a test switches to without building them; the scene
// carries its number as its tag, so the test can tell which one is running.
#pragma once

#include <initializer_list>

#include "app/SceneManager.h"
#include "engine/core/Scene.h"

class StandInScene : public SceneHandlerBase {
public:
    using SceneHandlerBase::SceneHandlerBase;
    engine::Scene* create() override {
        engine::Scene* scene = engine::Scene::create();
        scene->setTag(getSceneID());
        return scene;
    }

    // Registers stand-ins for every number given.
    static void registerAll(std::initializer_list<int> ids) {
        for (int id : ids) SceneManager::sharedSceneManager()->registerScene(new StandInScene(id));
    }
};
