/*
 * Runs the loading screen as a small state machine polled by tick. init sets up the picture and
 * the schedule, and onEnter empties the caches and queues the first loads. Each finished load only
 * raises loadedCount_; tick starts whatever has since arrived, updates the bar and, after the
 * minimum time, asks checkNow whether to close. The closing fade ends in onFadeDone, which changes
 * the scene.
 */
#include "menus/Loading.h"

#include <algorithm>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "effects/ShaderPrograms.h"
#include "engine/actions/Actions.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteBatchNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

namespace {

// Shared by the background and the cover, so fading the cover in or out changes only what lies
// between them.
const engine::Color4B kTeal{57, 191, 188, 255};
constexpr float kCoverFade = 0.3f;
// The download's bar, below the ball: a faint track and a white fill growing from its left end.
constexpr float kWaitBarWidth = 360;
constexpr float kWaitBarHeight = 10;
constexpr float kWaitBarBelowCentre = 170;
const engine::Color4B kWaitTrack{255, 255, 255, 70};
const engine::Color4B kWaitFill{255, 255, 255, 255};

// The pulse of the ball: grow past full size and settle, rest, shrink away, rest.
engine::Action* pulse() {
    // One round takes 0.4 + 0.2 + 0.4 + 0.5 = 1.5 seconds and ends at scale 0, the scale init
    // gives the ball, so the repeat has no jump.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseBackOut::create(engine::ScaleTo::create(0.4f, 1)), engine::DelayTime::create(0.2f),
        engine::EaseBackIn::create(engine::ScaleTo::create(0.4f, 0)), engine::DelayTime::create(0.5f)));
}

}  // namespace

engine::Scene* Loading::scene() {
    return sceneWithLayer<Loading>();
}

bool Loading::init() {
    if (!LayerColor::init(kTeal)) return false;
    initShader();

    // The ball below is made by frame name, so its frames must be registered first. onEnter drops
    // them from the cache again.
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("loading.plist");
    addChild(engine::SpriteBatchNode::create("loading.png", Common::kBatchCapacity));

    imagePaths_ = {"ingame2.png"};
    for (const char* sheet : Common::kLanguageSheets) imagePaths_.push_back(std::string(sheet) + ".png");

    // The cover starts opaque and fades out to reveal the ball. It stays as a child under its tag
    // because checkNow fades the same layer back in.
    engine::LayerColor* cover = engine::LayerColor::create(kTeal);
    addChild(cover, kCoverZOrder, kCoverTag);

    // Without the frame the screen simply runs with no ball; the loading does not depend on it.
    if (engine::Sprite* ball = engine::Sprite::createWithSpriteFrameName("loading-ball-2.png")) {
        ball->setPosition(Common::getVisibleCenter());
        ball->setScale(0);
        addChild(ball, 0, kBallTag);
        ball->runAction(pulse());
    }

    cover->runAction(engine::FadeOut::create(kCoverFade));
    schedule(&Loading::tick);
    return true;
}

void Loading::initShader() {
    compileGameShaderPrograms();
}

void Loading::onEnter() {
    LayerColor::onEnter();
    // Sprites already made (the ball) keep the textures they hold.
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::TextureCache& textures = engine::TextureCache::shared();
    // The caches have to be emptied before startLoads queues anything, or the clearing could throw
    // out the new atlases.
    textures.removeAllTextures();
    // A copy is used up by startLoads, while imagePaths_ stays complete because checkNow compares
    // the count of finished loads with its size.
    waitingPaths_ = imagePaths_;
    startLoads();
}

void Loading::startLoads() {
    const engine::FileUtils& files = engine::FileUtils::shared();
    const bool all = files.allArrived();
    // Paths still to be downloaded move to the front and ready marks the first one that can load.
    // If only B is missing from A, B, C, D, the list becomes B, A, C, D with ready at A. Once
    // everything has arrived, ready is the beginning and the whole list loads.
    const auto ready =
        std::stable_partition(waitingPaths_.begin(), waitingPaths_.end(),
                              [&](const std::string& path) { return !all && !files.hasArrived(path); });
    for (auto path = ready; path != waitingPaths_.end(); ++path) {
        engine::TextureCache::shared().addImageAsync(
            *path, engine::Callback<void(engine::Texture2D*)>(this, &Loading::done));
    }
    // Started paths leave the list, so the next tick does not request them a second time and
    // loadedCount_ can match the number of images.
    waitingPaths_.erase(ready, waitingPaths_.end());
}

void Loading::onExit() {
    engine::TextureCache::shared().cancelAsync(this);
    LayerColor::onExit();
}

void Loading::done(engine::Texture2D* texture) {
    if (!texture) engine::log("image failed, counted as loaded");
    loadedCount_ += 1;
}

void Loading::tick(float dt) {
    elapsed_ += dt;
    // Tried again on each tick, since an image may have been delivered since the last one.
    if (!waitingPaths_.empty()) startLoads();
    // The bar first appears while assets are outstanding. Once it exists it goes on being updated
    // after the last one arrives, so that it can reach its full width.
    if (!engine::FileUtils::shared().allArrived() || getChildByTag(kWaitBarTag)) showWait();
    // finished_ keeps the closing fade from being started again by the ticks that run during it.
    if (elapsed_ > kLeastWait && !finished_) checkNow();
}

void Loading::showWait() {
    // The child's tag is the only record of whether the bar has been made; the first call finds
    // none and builds it.
    auto* track = static_cast<engine::LayerColor*>(getChildByTag(kWaitBarTag));
    if (!track) {
        track = engine::LayerColor::create(kWaitTrack, kWaitBarWidth, kWaitBarHeight);
        const engine::Vec2 centre = Common::getVisibleCenter();
        track->setPosition({centre.x - kWaitBarWidth / 2, centre.y - kWaitBarBelowCentre});
        // The fill is the first child of the track, and the update at the end of this method finds
        // it by that position. Adding another child before it would resize the wrong layer.
        track->addChild(engine::LayerColor::create(kWaitFill, 0, kWaitBarHeight));
        addChild(track, kWaitBarZOrder, kWaitBarTag);
    }
    const engine::FileUtils& files = engine::FileUtils::shared();
    const engine::AssetDelivery::Progress progress = files.deliveryProgress();
    // Until a total is known the bar stays empty, which also avoids dividing by zero. With 30 of
    // 120 received, part is 0.25 and the fill is 90 of 360 units wide. The cap at 1 keeps it
    // inside the track.
    float part = files.allArrived() ? 1 : 0;
    if (progress.total > 0 && part < 1)
        part = std::min(1.0f, static_cast<float>(progress.received) / static_cast<float>(progress.total));
    static_cast<engine::LayerColor*>(track->getChildren().front())
        ->changeWidthAndHeight(kWaitBarWidth * part, kWaitBarHeight);
}

void Loading::checkNow() {
    const int count = static_cast<int>(imagePaths_.size());
    // Logged on each tick from the end of the minimum wait until the fade starts.
    engine::log("image done %d %d", loadedCount_, count);
    // Everything the later screens read has to be here before they open.
    if (loadedCount_ != count || !engine::FileUtils::shared().allArrived()) return;
    // Set before the fade is started, because tick goes on running while the cover animates.
    finished_ = true;
    if (engine::Node* cover = getChildByTag(kCoverTag)) {
        // The cover first turns opaque in teal and only then darkens to black, 0.3 seconds each,
        // so the scene changes about 0.6 seconds after this point.
        cover->runAction(engine::Sequence::create(engine::FadeIn::create(kCoverFade),
                                                  engine::TintTo::create(kCoverFade, {0, 0, 0}),
                                                  engine::CallFunc::create(this, &Loading::onFadeDone)));
    }
}

void Loading::onFadeDone() {
    // The cover is already opaque black here, so the change needs no transition of its own.
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_NONE);
}
