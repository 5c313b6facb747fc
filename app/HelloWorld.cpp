/*
 * Makes the placeholder's scene by handing its type to sceneWithLayer.
 */
#include "app/HelloWorld.h"

#include "app/SceneWithLayer.h"

engine::Scene* HelloWorld::scene() {
    return sceneWithLayer<HelloWorld>();
}
