/*
 * Checks the splash screen in a 1638 x 1024 window: where its two logos sit and at what size, and
 * how they fade in turn before the next scene takes over. The first test looks at the nodes right
 * after show<SplashMenu>(). The second moves the clock from stop to stop, reads both opacities at
 * each, and then closes in on the moment of the scene change. Both find the logos by tag.
 */
#include "menus/SplashMenu.h"

#include <gtest/gtest.h>

#include "engine/gfx/Sprite.h"
#include "tests/menus/MenuScreenFixture.h"

namespace {

using engine::Vec2;

// The window is 1638 x 1024.
constexpr float kW = 1638;
constexpr float kH = 1024;

class SplashMenuTest : public MenuScreenFixture {};

TEST_F(SplashMenuTest, TheLogosHangFromTheTopAndSitInTheMiddle) {
    SplashMenu* splash = show<SplashMenu>();
    ASSERT_TRUE(splash);
    const struct {
        int tag;
        const char* image;  // the file shown in this 1280 x 800 window
        int z;
        Vec2 anchor;
        Vec2 position;
    } logos[] = {{SplashMenu::kStudioLogoTag, "ox-logo@5x.jpg", 1, {0.5f, 1}, {kW / 2, kH}},
                 {SplashMenu::kPublisherLogoTag, "corvane-logo@5x.jpg", 0, {0.5f, 0.5f}, {kW / 2, kH / 2}}};
    for (const auto& expected : logos) {
        SCOPED_TRACE(expected.image);
        auto* logo = dynamic_cast<engine::Sprite*>(splash->getChildByTag(expected.tag));
        ASSERT_TRUE(logo);
        EXPECT_NE(logo->getDisplayName().find(expected.image), std::string::npos) << logo->getDisplayName();
        EXPECT_EQ(logo->getZOrder(), expected.z);
        EXPECT_EQ(logo->getAnchorPoint(), expected.anchor);
        EXPECT_EQ(logo->getPosition(), expected.position);
        // The logo is 287 wide and fills the whole window width: 1638 / 287 is about 5.71.
        EXPECT_FLOAT_EQ(logo->getScale(), kW / 287);
        // Shown from the density that a 1280-pixel width needs, at the plain file's size.
        EXPECT_FLOAT_EQ(logo->getContentSize().width, 287);
        EXPECT_EQ(logo->getTexture()->getDensity(), 5);
    }
}

TEST_F(SplashMenuTest, StudioThenPublisherThenTheLoadingScreenAtFourSeconds) {
    StandInScene::registerAll({2});
    SplashMenu* splash = show<SplashMenu>();
    ASSERT_TRUE(splash);
    engine::Node* studio = splash->getChildByTag(SplashMenu::kStudioLogoTag);
    engine::Node* publisher = splash->getChildByTag(SplashMenu::kPublisherLogoTag);

    // Sampled in the middle of each phase: {time, studio opacity, publisher opacity}.
    const struct {
        float at;
        int studio;
        int publisher;
    } timeline[] = {{0.25f, 128, 0}, {1.0f, 255, 0}, {1.75f, 128, 0},
                    {2.25f, 0, 128}, {3.0f, 0, 255}, {3.75f, 0, 128}};
    float now = 0;  // the screen's clock starts with the frame after show()
    for (const auto& sample : timeline) {
        SCOPED_TRACE(sample.at);
        // step() takes a span, not a point in time: going from the sample at 0.25 to the one at
        // 1.0 advances 0.75 seconds.
        step(sample.at - now);
        now = sample.at;
        EXPECT_NEAR(studio->getOpacity(), sample.studio, 8);
        EXPECT_NEAR(publisher->getOpacity(), sample.publisher, 8);
        EXPECT_EQ(runningSceneTag(), engine::Node::kInvalidTag);
    }
    // The last sample leaves the clock at 3.75, so this stops two frames short of 4 seconds and
    // the next step ends one frame past it.
    step(4 - 2 * kDt - now);
    EXPECT_EQ(runningSceneTag(), engine::Node::kInvalidTag);
    step(3 * kDt);
    EXPECT_EQ(runningSceneTag(), 2);
}

}  // namespace
