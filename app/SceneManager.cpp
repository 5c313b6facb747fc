/*
 * Maps scene numbers to factories and hands the scene a factory builds to the engine's director. A
 * number must be registered before changeScene() can show it.
 */
#include "app/SceneManager.h"

#include "engine/core/Director.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/Log.h"

using engine::TransitionKind;

namespace {

struct TransitionInfo {
    TransitionKind kind;
    float duration;
};

// Indexed by transit number minus one.
constexpr TransitionInfo kTransitions[] = {
    {TransitionKind::FadeThroughBlack, 0.2f}, {TransitionKind::CrossFade, 0.2f},
    {TransitionKind::TilesFadeOutUp, 1.0f},   {TransitionKind::TilesFadeOutDown, 1.0f},
    {TransitionKind::FlipHorizontal, 0.5f},   {TransitionKind::FlipVertical, 0.5f},
    {TransitionKind::GrowingRectangle, 0.5f},
};

}  // namespace

SceneManager* SceneManager::sharedSceneManager() {
    return &engine::EngineContext::current().get<SceneManager>(engine::EngineContext::AtExit::Kept);
}

void SceneManager::registerScene(SceneHandlerBase* handler) {
    std::unique_ptr<SceneHandlerBase> owned(handler);
    if (!owned) return;
    // emplace leaves an existing entry alone, and a duplicate handler is then deleted with its
    // unique_ptr. std::move is only a cast, so getSceneID() still reads a live handler.
    handlers_.emplace(owned->getSceneID(), std::move(owned));
}

engine::Scene* SceneManager::createScene(int id) {
    auto it = handlers_.find(id);
    return it == handlers_.end() ? nullptr : it->second->create();
}

void SceneManager::changeScene(int id, int transit) {
    engine::Scene* scene = createScene(id);
    if (!scene) {
        engine::log("scene %d is not there", id);
        return;
    }
    engine::Director& director = engine::Director::shared();
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        return;
    }
    if (transit < TRANSIT_NONE || transit > TRANSIT_PROGRESS_IN_OUT) return;
    if (transit == TRANSIT_NONE) {
        director.replaceScene(scene);
        return;
    }
    // TRANSIT_NONE has already returned and the range check has passed, so 1..7 become indexes
    // 0..6: TRANSIT_FLIP_X, 5, reads entry 4, FlipHorizontal over 0.5 s. The table must keep the
    // order of the TRANSIT values.
    const TransitionInfo& info = kTransitions[transit - 1];
    director.replaceScene(engine::TransitionScene::create(info.kind, info.duration, scene));
}
