/*
 * Builds the pause popup's panel and a single menu over the dimmed base layer, then acts on what
 * is pressed. Resuming only removes the popup from its parent; the base class's onExit then calls
 * the back target, which is how the board hears of it. Retry and menu leave the popup in place and
 * ask SceneManager for another scene.
 */
#include "gameplay/PauseLayer.h"

#include <string>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "app/SoundSwitch.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "gameplay/MainGame.h"

namespace {

constexpr float kMenuY = 120;
// The resume area: an invisible 2 x 2 sprite blown up to 800 x 800 units above the buttons.
constexpr float kResumeSide = 2;
constexpr float kResumeScale = 400;
constexpr float kResumeY = 80;
const engine::Vec2 kBottomCentre(0.5f, 0);

template <typename Item>
Item* placed(Item* item, float x, float y) {
    // A null item passes through untouched, so an item that could not be made is not dereferenced
    // here.
    if (item) {
        item->setAnchorPoint(kBottomCentre);
        item->setPosition(x, y);
    }
    return item;
}

}  // namespace

PauseLayer* PauseLayer::create() {
    return engine::createAutoreleased<PauseLayer>();
}

bool PauseLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    Common::loadInGame(this);
    setKeypadEnabled(true);
    const engine::Vec2 centre = Common::getVisibleCenter();

    if (engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("bg_pause.png")) {
        panel->setAnchorPoint(kBottomCentre);
        panel->setPosition(centre.x, 0);
        addChild(panel, 0, kPanelTag);
    }

    auto* sound = SoundSwitch::create({this, &PauseLayer::onSoundOnOff});

    auto* resumeImage = engine::Sprite::create();
    resumeImage->setTextureRect({0, 0, kResumeSide, kResumeSide});
    // Opacity hides only the picture; the item still takes touches. Its bottom edge lies at 120 +
    // 80 = 200, so it starts above the buttons' baseline at 120 and reaches up to 1000.
    resumeImage->setOpacity(0);
    auto* resume = engine::MenuItemSprite::create(resumeImage, nullptr, this, &PauseLayer::onPlay);
    resume->setScale(kResumeScale);

    engine::Menu* menu = engine::Menu::create({
        placed(sound, -centre.x * 0.5f, 0),
        placed(
            Common::createFrameItem("button_retry.png", "button_retry_a.png", {this, &PauseLayer::onRetry}),
            0, 0),
        placed(
            Common::createFrameItem("button_menu.png", "button_menu_a.png", {this, &PauseLayer::onMenuBack}),
            centre.x * 0.5f, 0),
        placed(resume, 0, kResumeY),
    });
    menu->setPositionY(kMenuY);
    addChild(menu);
    return true;
}

void PauseLayer::onPlay(engine::Ref*) {
    Sound::playSFX("click");
    close();
}

void PauseLayer::onSoundOnOff(engine::Ref* sender) {
    SoundSwitch::apply(sender);
}

// The board must be told to forget before the scene changes, because MainGame::onExit would
// otherwise keep the unsolved marks.
void PauseLayer::onRetry(engine::Ref*) {
    Sound::playSFX("click");
    // A retry starts the puzzle afresh, not from the board kept for it.
    if (auto* board = dynamic_cast<MainGame*>(getParent())) board->forgetProgress();
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_PRELOAD, SceneManager::TRANSIT_NONE);
}

// Nothing is forgotten here, so an unsolved board is kept when it exits.
void PauseLayer::onMenuBack(engine::Ref*) {
    Sound::playSFX("click");
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

void PauseLayer::onBackKey() {
    PopupBaseLayer::onBackKey();
    onPlay(this);
}
