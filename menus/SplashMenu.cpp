#include "menus/SplashMenu.h"

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "engine/actions/Actions.h"
#include "engine/gfx/Sprite.h"

namespace {

// Both logos are drawn for a screen 287 units wide.
constexpr float kLogoDesignWidth = 287;
constexpr float kFade = 0.5f;
constexpr float kHold = 1;
// The publisher's logo waits for the studio's to fade in, hold and fade out.
constexpr float kPublisherDelay = kFade + kHold + kFade;

// A missing image leaves an empty sprite, so the timeline still runs and the game goes on.
engine::Sprite* logo(const char* file, float scale, const engine::Vec2& anchor,
                     const engine::Vec2& position) {
    // Loaded for the scale it is shown at, so the logo is sharp across the whole width.
    engine::Sprite* sprite = engine::Sprite::createForScale(file, scale);
    if (!sprite) sprite = engine::Sprite::create();
    sprite->setScale(scale);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setOpacity(0);
    return sprite;
}

}  // namespace

engine::Scene* SplashMenu::scene() {
    return sceneWithLayer<SplashMenu>();
}

bool SplashMenu::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = Common::getVisibleSize();
    const float scale = visible.width / kLogoDesignWidth;

    engine::Sprite* studio = logo("ox-logo.jpg", scale, {0.5f, 1}, {visible.width / 2, visible.height});
    addChild(studio, 1, kStudioLogoTag);
    studio->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFade), engine::DelayTime::create(kHold), engine::FadeOut::create(kFade)));

    engine::Sprite* publisher =
        logo("corvane-logo.jpg", scale, {0.5f, 0.5f}, {visible.width / 2, visible.height / 2});
    addChild(publisher, 0, kPublisherLogoTag);
    publisher->runAction(
        engine::Sequence::create(engine::DelayTime::create(kPublisherDelay), engine::FadeIn::create(kFade),
                                 engine::DelayTime::create(kHold), engine::FadeOut::create(kFade),
                                 engine::CallFunc::create(this, &SplashMenu::change)));
    return true;
}

void SplashMenu::change() {
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_LOADING, SceneManager::TRANSIT_NONE);
}
