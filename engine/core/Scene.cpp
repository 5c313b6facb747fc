/*
 * Sizes the scene once, from the director's window size at init; later size changes are not
 * followed here.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace engine
