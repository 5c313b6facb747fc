#include "menus/Preload.h"

#include <gtest/gtest.h>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "tests/menus/MenuScreenFixture.h"

namespace {

class PreloadTest : public MenuScreenFixture {};

TEST_F(PreloadTest, AWhiteScreenWithThePopupPictureInTheMiddle) {
    // The board that sends the player here has loaded the in-game sheet.
    ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("ingame2.plist"));
    Preload* preload = show<Preload>();
    ASSERT_TRUE(preload);
    EXPECT_EQ(preload->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(preload->getOpacity(), 255);
    ASSERT_EQ(preload->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(preload->getChildren()[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getDisplayName(), "popup_bg_b.png");
    EXPECT_EQ(picture->getPosition(), engine::Vec2(819, 512));
}

TEST_F(PreloadTest, OpensTheBoardOnceStrictlyMoreThanTwoSecondsHavePassed) {
    StandInScene::registerAll({4});
    ASSERT_TRUE(show<Preload>());
    constexpr float kQuarter = 0.25f;
    // A quarter second is exact in binary, so eight steps total 2 with no rounding and must not
    // yet switch. The ninth makes 2.25, the first total above the limit.
    step(8 * kQuarter, kQuarter);  // exactly 2 s
    EXPECT_EQ(runningSceneTag(), engine::Node::kInvalidTag);
    step(kQuarter, kQuarter);
    EXPECT_EQ(runningSceneTag(), 4);
}

}  // namespace
