/*
 * Builds the title screen and routes its taps. init assembles the picture, menu and version label
 * and starts the entrance animations; the ball's sequence ends in ballActionComplete, which adds
 * the bubble. The two scene buttons go through press, which animates the button and then hands a
 * boxed scene number to goScene. The settings button uses press for the animation alone and opens
 * its popup at once, under a tag by which the back key finds it.
 */
#include "menus/MainMenu.h"

#include <cstdio>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "app/Version.h"
#include "engine/actions/Actions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/RefInteger.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "menus/SettingLayer.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneUtils.h"

namespace {

// Entrance times are counted in frames of 1/24 s, so 24 of them make one second.
constexpr float kFrame = 1.0f / 24;

// The ball: where it waits off to the right, where the roll ends, and where it settles back.
const engine::Vec2 kBallStart(456, 243);
const engine::Vec2 kBallRolled(137, 243);
const engine::Vec2 kBallSettled(147, 243);
constexpr float kBallHopHeight = 80;
constexpr int kBallHops = 3;

constexpr float kVersionSize = 25;
constexpr float kVersionMargin = 3;

// The armature engine's value for "the easing the file gives".
constexpr int kEasingFromFile = 10000;

// Lies below the scene numbers, which start at 0, and tells press to animate without switching.
constexpr int kNoScene = -1;

// Overshoots to 1.2 and settles at 1, nine frames after the delay. The settings button, delayed by
// 15 frames, is at rest after 24 frames, or one second.
engine::FiniteTimeAction* growIn(float delay) {
    return engine::Sequence::create(engine::DelayTime::create(delay),
                                    engine::ScaleTo::create(7 * kFrame, 1.2f),
                                    engine::ScaleTo::create(2 * kFrame, 1));
}

// Takes 0.15 + 0.15 = 0.3 s. The targets are absolute, so a finished press leaves the button
// upright at full size, however often it is repeated.
engine::FiniteTimeAction* pressAnimation() {
    return engine::Sequence::create(
        engine::Spawn::create(engine::RotateTo::create(0.15f, 20), engine::ScaleTo::create(0.15f, 0.8f)),
        engine::Spawn::create(engine::RotateTo::create(0.15f, 0), engine::ScaleTo::create(0.15f, 1)));
}

}  // namespace

engine::Scene* MainMenu::scene() {
    return sceneWithLayer<MainMenu>();
}

engine::MenuItemSprite* MainMenu::createMi(const std::string& name, const engine::Vec2& position,
                                           const engine::MenuCallback& callback) {
    engine::MenuItemSprite* item = Common::createFrameItem(name + ".png", name + "_a.png", callback);
    if (!item) return nullptr;
    item->setPosition(position);
    item->setScale(0);
    return item;
}

bool MainMenu::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    Common::loadInGame(this);
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();

    engine::Sprite* title = engine::Sprite::create("title_bg.jpg");
    if (title) {
        title->setPosition(centre);
        addChild(title, kTitleZ);
    }

    std::vector<engine::MenuItem*> items;
    engine::MenuItemSprite* ball = createMi("ball_2_", kBallStart, this, &MainMenu::onBall);
    if (ball) {
        // Pressed while it rolls; the end of the roll lets go.
        ball->selected();
        // createMi leaves items at scale 0; the ball rolls in at full size instead of growing.
        ball->setScale(1);
        // The wait of 25 frames lets the last button settle first, at frame 24. The ball then
        // rolls 319 units left in 7 frames and drifts 10 back in 2. The turns add up to -390 + 30
        // = -360 degrees, so it ends upright, 34 frames or about 1.4 s after the start.
        ball->runAction(
            engine::Sequence::create(engine::DelayTime::create(25 * kFrame),
                                     engine::Spawn::create(engine::MoveTo::create(7 * kFrame, kBallRolled),
                                                           engine::RotateBy::create(7 * kFrame, -390)),
                                     engine::Spawn::create(engine::MoveTo::create(2 * kFrame, kBallSettled),
                                                           engine::RotateBy::create(2 * kFrame, 30)),
                                     engine::CallFuncN::create(this, &MainMenu::ballActionComplete)));
    }
    // Positions are offsets from the screen centre, like the ball's, because the menu that holds
    // them is placed there. The delays stagger the buttons' growth.
    const struct {
        const char* name;
        engine::Vec2 position;
        void (MainMenu::*callback)(engine::Ref*);
        float delay;
    } buttons[] = {
        {"button_puzzle_selection", {-126, 54}, &MainMenu::onPuzzle, 0},
        {"button_tutorial", {134, 46}, &MainMenu::onTutorial, 5 * kFrame},
        {"button_settings", {-123, -173}, &MainMenu::onSetting, 15 * kFrame},
    };
    for (const auto& button : buttons) {
        engine::MenuItemSprite* item = createMi(button.name, button.position, this, button.callback);
        // A button whose frame is missing is left out, and the others still appear.
        if (!item) continue;
        item->runAction(growIn(button.delay));
        items.push_back(item);
    }
    if (ball) items.push_back(ball);
    engine::Menu* menu = engine::Menu::create(items);
    menu->setPosition(centre);
    addChild(menu, kMenuZ);

    char version[32];
    // snprintf cuts a longer text to 31 characters and still ends it with a zero.
    std::snprintf(version, sizeof version, "v%s.%d", Version::getVersion(), Version::getBuild());
    engine::LabelTTF* label = Common::createNormalLabel(version, kVersionSize, engine::Color3B{0, 0, 0});
    // Anchored at its top right corner, the label grows leftwards and stays 3 units inside the
    // screen whatever the version's length.
    label->setAnchorPoint({1, 1});
    label->setPosition(visible.width - kVersionMargin, visible.height - kVersionMargin);
    addChild(label, kVersionZ);
    return true;
}

// ---- the ball ----

void MainMenu::ballActionComplete(engine::Node* ball) {
    // Done before the bubble is loaded, so the ball lets go even when the armature is missing.
    if (auto* item = dynamic_cast<engine::MenuItem*>(ball)) item->unselected();
    engine::Armature* bubble = Corvane::Utils::getArmature("bubble.json", "bubble", "bubble", true);
    if (!bubble) return;
    const engine::Vec2 centre = Common::getVisibleCenter();
    bubble->setPosition(centre.x, 1.5f * centre.y);
    // Above the title, which was added before it at the same z-order.
    addChild(bubble, kTitleZ);
    engine::ArmatureAnimation* animation = bubble->getAnimation();
    animation->setLoopType(engine::ArmatureAnimation::LoopType::PingPong);
    animation->playByIndex(0, engine::ArmatureAnimation::kFromFile, engine::ArmatureAnimation::kFromFile,
                           engine::ArmatureAnimation::kFromFile, kEasingFromFile);
}

void MainMenu::onBall(engine::Ref* sender) {
    auto* ball = dynamic_cast<engine::Node*>(sender);
    // A running action means the roll-in or an earlier hop is still under way; a second one on top
    // would disturb where the ball comes to rest.
    if (!ball || ball->getNumberOfRunningActions() > 0) return;
    // Three hops of 80 units within one second; the zero offset brings the ball back to where it
    // started.
    ball->runAction(engine::JumpBy::create(1, {0, 0}, kBallHopHeight, kBallHops));
}

// ---- buttons ----

void MainMenu::press(engine::Ref* sender, int scene) {
    Sound::playSFX("click");
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Boxed because goScene takes its argument as a Ref.
    auto* number = new engine::RefInteger(scene);
    number->autorelease();
    if (!button) {
        // Nothing to animate: switch at once.
        if (scene != kNoScene) goScene(nullptr, number);
        return;
    }
    if (scene == kNoScene) {
        button->runAction(pressAnimation());
        return;
    }
    // goScene runs only after the press animation, about 0.3 s after the tap.
    button->runAction(engine::Sequence::create(pressAnimation(),
                                               engine::CallFuncND::create(this, &MainMenu::goScene, number)));
}

void MainMenu::onPuzzle(engine::Ref* sender) {
    press(sender, SceneManager::SCENE_SELECTION);
}

void MainMenu::onTutorial(engine::Ref* sender) {
    press(sender, SceneManager::SCENE_TUTORIAL);
}

void MainMenu::onSetting(engine::Ref* sender) {
    // Only starts the animation, so the popup opens while the button is still moving.
    press(sender, kNoScene);
    SettingLayer* popup = SettingLayer::create();
    // Removes a popup left from an earlier tap, so at most one child carries this tag, which
    // onBackKey relies on. If the new popup could not be made, none is left open.
    removeChildByTag(kSettingTag);
    if (popup) addChild(popup, kSettingZ, kSettingTag);
}

// The node is not used, which lets press pass nullptr when it has no button to animate.
void MainMenu::goScene(engine::Node*, engine::Ref* object) {
    auto* number = dynamic_cast<engine::RefInteger*>(object);
    if (!number) return;
    SceneManager::sharedSceneManager()->changeScene(number->getValue(), SceneManager::TRANSIT_CROSS_FADE);
}

void MainMenu::quitApp() {
    Common::exit();
}

// ---- life-cycle and keys ----

void MainMenu::onEnter() {
    Layer::onEnter();
    Corvane::showCBAds();
    Sound::playBGM("menu");
}

void MainMenu::onBackKey() {
    Layer::onBackKey();
    // An open popup takes the key: the return below keeps the same press from also ending the
    // program.
    if (auto* popup = dynamic_cast<SettingLayer*>(getChildByTag(kSettingTag))) {
        popup->onResume(nullptr);
        return;
    }
    quitApp();
}
