/*
 * Drives the loading screen frame by frame and checks its look, its cache clearing and how it
 * decides to leave. Background loads decode on a worker, their completions arrive in a later
 * frame, and the screen counts them towards four atlases. Once more than two seconds have passed
 * it logs the count each frame, and at four of four it fades the cover back in, tints it black and
 * opens scene 3. Tests wait for the worker before stepping time, or call done() and tick()
 * directly.
 */
#include "menus/Loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteBatchNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "tests/menus/MenuScreenFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PendingAssets.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::Vec2;

// A quarter second is exact in binary, so eight such frames add up to exactly 2 s and the check on
// the limit does not depend on rounding.
constexpr float kQuarter = 0.25f;
const engine::Color3B kTeal{57, 191, 188};

int countOf(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class LoadingTest : public MenuScreenFixture {
protected:
    // Shows the screen and lets every background load finish decoding, so their completions all
    // arrive in the next frame.
    Loading* showLoaded() {
        StandInScene::registerAll({3});
        Loading* loading = show<Loading>();
        engine::TextureCache::shared().waitForWorker();
        return loading;
    }
    engine::Node* cover(Loading* loading) { return loading->getChildByTag(Loading::kCoverTag); }
};

TEST_F(LoadingTest, ATealScreenWithAPulsingBallUnderAFadingCover) {
    Loading* loading = show<Loading>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getColor(), kTeal);
    EXPECT_EQ(loading->getOpacity(), 255);

    auto* ball = dynamic_cast<engine::Sprite*>(loading->getChildByTag(Loading::kBallTag));
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->getDisplayName(), "loading-ball-2.png");
    EXPECT_EQ(ball->getPosition(), Vec2(819, 512));
    EXPECT_EQ(ball->getZOrder(), 0);
    EXPECT_EQ(ball->getScale(), 0);

    engine::Node* teal = cover(loading);
    ASSERT_TRUE(teal);
    EXPECT_EQ(teal->getZOrder(), Loading::kCoverZOrder);
    EXPECT_EQ(teal->getColor(), kTeal);
    EXPECT_EQ(teal->getOpacity(), 255);

    bool batch = false;
    // Each batch node found overwrites the flag, so the last one among the children decides.
    for (engine::Node* child : loading->getChildren())
        if (auto* node = dynamic_cast<engine::SpriteBatchNode*>(child)) batch = node->getCapacity() == 29;
    EXPECT_TRUE(batch);

    // The cover clears in 0.3 s; the ball overshoots full size and settles, then shrinks away.
    step(0.35f);
    EXPECT_EQ(teal->getOpacity(), 0);
    EXPECT_GT(ball->getScale(), 1.0f);
    // At 0.35 + 0.15 = 0.5 s the overshoot is over; 0.6 s later, at 1.1 s, the ball has shrunk to
    // nothing.
    step(0.15f);
    EXPECT_FLOAT_EQ(ball->getScale(), 1.0f);
    step(0.6f);
    EXPECT_FLOAT_EQ(ball->getScale(), 0.0f);
}

TEST_F(LoadingTest, BuildsTheShaderProgramsAndEmptiesTheCachesOnEntering) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    engine::TextureCache& textures = engine::TextureCache::shared();
    // Both caches are filled beforehand, so the null lookups after entering show that the screen
    // emptied them.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ingame2.plist"));
    ASSERT_TRUE(textures.addImage("digit-1.png"));

    Loading* loading = showLoaded();
    ASSERT_TRUE(loading);
    EXPECT_TRUE(engine::ShaderCache::shared().getProgram("grayscale"));
    EXPECT_TRUE(engine::ShaderCache::shared().getProgram("gradient"));
    EXPECT_EQ(frames.getSpriteFrameByName("bg_pause.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("loading-ball-2.png"), nullptr);
    EXPECT_EQ(textures.textureForKey("digit-1.png"), nullptr);
    // The ball keeps the sheet it shows.
    EXPECT_TRUE(dynamic_cast<engine::Sprite*>(loading->getChildByTag(Loading::kBallTag))->getTexture());

    step();
    for (const char* atlas : {"ingame2.png", "ui_en/ui_en.png", "ui_id/ui_id.png", "ui_th/ui_th.png"})
        EXPECT_TRUE(textures.textureForKey(atlas)) << atlas;
}

TEST_F(LoadingTest, AtlasesLoadedEarlyStillWaitForTheFrameAfterTwoSeconds) {
    LogCapture log;
    engine::RefPtr<Loading> loading = showLoaded();  // still read after the screen has gone
    ASSERT_TRUE(loading);
    step(8 * kQuarter, kQuarter);  // exactly 2 s: not yet
    EXPECT_EQ(countOf(log.lines, "image done 4 4"), 0);
    EXPECT_EQ(cover(loading.get())->getNumberOfRunningActions(), 0u);

    step(kQuarter, kQuarter);
    EXPECT_EQ(countOf(log.lines, "image done 4 4"), 1);
    EXPECT_EQ(cover(loading.get())->getNumberOfRunningActions(), 1u);
    // Every asset was at hand: no download to show.
    EXPECT_FALSE(loading->getChildByTag(Loading::kWaitBarTag));

    // Fade back in, tint to black, then the main menu at once.
    step(kQuarter, kQuarter);
    EXPECT_EQ(runningSceneTag(), engine::Node::kInvalidTag);
    // By 0.75 s after the count was complete, the cover is black and scene 3 runs.
    step(2 * kQuarter, kQuarter);
    EXPECT_EQ(cover(loading.get())->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(runningSceneTag(), 3);
    EXPECT_EQ(countOf(log.lines, "image done 4 4"), 1);
}

TEST_F(LoadingTest, LateAtlasesAreReportedEveryFrameUntilTheLastArrives) {
    LogCapture log;
    // Not on screen, so no background load runs and the test delivers the completions itself.
    Loading* loading = Loading::create();
    // One texture serves for all four arrivals, since the count goes by calls to done() and not by
    // which texture came.
    engine::Texture2D* texture = engine::TextureCache::shared().addImage("digit-1.png");
    loading->tick(1.9f);
    loading->tick(0.1f);  // exactly 2 s
    EXPECT_TRUE(log.lines.empty());

    const std::vector<std::string> expected = {"image done 0 4", "image done 1 4", "image done 3 4",
                                               "image done 4 4"};
    // The running totals are 0, 1, 3 and 4, one logged line per frame; two arrivals within one
    // frame give a single line, so 2 is skipped.
    for (int arrivals : {0, 1, 2, 1}) {
        for (int i = 0; i < arrivals; ++i) loading->done(texture);
        loading->tick(kDt);
    }
    EXPECT_EQ(log.lines, expected);
    loading->tick(kDt);
    EXPECT_EQ(log.lines, expected);
}

// Where the assets are still downloading (the web page), the atlases at hand load at once, the
// download shows on a bar, and the screen stays until every asset has arrived; then the others
// load and the main menu opens.
TEST_F(LoadingTest, AssetsOnTheirWayAreWaitedForOnABar) {
    engine::FileUtils& files = engine::FileUtils::shared();
    std::string root = files.assetRoots().front();
    if (root.back() != '/') root += '/';
    auto pending = std::make_shared<PendingAssets>();
    // Two of the four atlases are held back, and with them a picture that is not one of the four.
    pending->files = {root + "ui_id/ui_id.png", root + "ui_th/ui_th.png", root + "pic/pic-0-0.pbm"};
    pending->sofar = {25, 100};
    files.setDelivery(pending);
    LogCapture log;
    engine::TextureCache& textures = engine::TextureCache::shared();

    engine::RefPtr<Loading> loading = showLoaded();
    ASSERT_TRUE(loading);
    // Three seconds is past the 2 s limit, so the count is being logged, but it stays at 2 of 4
    // and the screen does not leave.
    step(3, kQuarter);
    EXPECT_TRUE(textures.textureForKey("ingame2.png"));
    EXPECT_TRUE(textures.textureForKey("ui_en/ui_en.png"));
    EXPECT_FALSE(textures.textureForKey("ui_th/ui_th.png"));
    EXPECT_GT(countOf(log.lines, "image done 2 4"), 0);
    EXPECT_EQ(countOf(log.lines, "image failed, counted as loaded"), 0);
    EXPECT_NE(runningSceneTag(), 3);
    engine::Node* bar = loading->getChildByTag(Loading::kWaitBarTag);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->getChildrenCount(), 1u);
    // 25 of 100 has arrived, so the filled part is a quarter of the bar's width.
    EXPECT_FLOAT_EQ(bar->getChildren().front()->getContentSize().width, bar->getContentSize().width / 4);

    pending->sofar = {100, 100};
    pending->arrived = true;
    // This frame notices the arrival and starts the two remaining loads; only then is there work
    // to wait for, and the next second covers their completions and the way out.
    step();
    textures.waitForWorker();
    step(1, kQuarter);
    for (const char* atlas : {"ui_id/ui_id.png", "ui_th/ui_th.png"})
        EXPECT_TRUE(textures.textureForKey(atlas)) << atlas;
    EXPECT_EQ(countOf(log.lines, "image failed, counted as loaded"), 0);
    EXPECT_EQ(runningSceneTag(), 3);
    // The delivery is set on the shared FileUtils, so it is taken off again before other tests use
    // it.
    files.setDelivery(nullptr);
}

TEST_F(LoadingTest, AnAtlasThatCannotBeLoadedCountsAsArrived) {
    LogCapture log;
    TemporaryDirectory empty;
    engine::FileUtils::shared().setAssetRoots({empty.path});
    Loading* loading = showLoaded();
    ASSERT_TRUE(loading);
    // 2.25 s to pass the limit plus 0.75 s for the fade and tint make the 3 s.
    step(3, kQuarter);
    EXPECT_EQ(countOf(log.lines, "image failed, counted as loaded"), 4);
    EXPECT_EQ(runningSceneTag(), 3);
}

TEST_F(LoadingTest, LeavingBeforeTheAtlasesArriveIsSafe) {
    ASSERT_TRUE(show<Loading>());
    director().replaceScene(engine::Scene::create());
    // The switch happens in this frame and the worker is waited for only afterwards, so
    // completions can come in when the screen has gone, and the texture must still reach the
    // cache.
    step();
    engine::TextureCache::shared().waitForWorker();
    step(0.5f);
    EXPECT_TRUE(engine::TextureCache::shared().textureForKey("ingame2.png"));
}

}  // namespace
