/*
 * Shows a white layer with an optional picture and adds up the frame times until the wait is over,
 * then asks the scene manager for the board.
 */
#include "menus/Preload.h"

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "engine/gfx/Sprite.h"

namespace {

constexpr float kWait = 2;

}  // namespace

engine::Scene* Preload::scene() {
    return sceneWithLayer<Preload>();
}

bool Preload::init() {
    if (!LayerColor::init(engine::Color4B{255, 255, 255, 255})) return false;
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName("popup_bg_b.png")) {
        picture->setPosition(Common::getVisibleCenter());
        addChild(picture);
    }
    schedule(&Preload::tick);
    return true;
}

void Preload::tick(float dt) {
    elapsed_ += dt;
    // The comparison is strict: a sum of exactly 2 waits for one more tick.
    if (elapsed_ > kWait)
        SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_BOARD,
                                                        SceneManager::TRANSIT_NONE);
}
