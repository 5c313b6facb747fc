#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Setting.h"
#include "engine/core/Director.h"
#include "tests/support/DirectorFixture.h"

namespace {

TEST(GameApplication, DesignResolutionIs1024HighAndAsWideAsTheFrameAspect) {
    const struct {
        float width, height, designWidth;
    } cases[] = {{1280, 800, 1638}, {2048, 1536, 1365}, {800, 1280, 640}, {1024, 1024, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        testing_support::TestView view({c.width, c.height});
        engine::View::setCurrent(&view);
        GameApplication app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        auto& director = engine::Director::shared();
        EXPECT_EQ(director.getWinSize(), engine::Size(c.designWidth, 1024));
        EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
        EXPECT_FALSE(director.isDisplayStats());
        director.reset();
    }
    engine::View::setCurrent(nullptr);
}

TEST(GameApplication, PlaceholderScenesAreRegistered) {
    GameApplication app;
    SceneManager* scenes = SceneManager::sharedSceneManager();
    engine::RefPtr<engine::Scene> zero = scenes->createScene(0);
    engine::RefPtr<engine::Scene> five = scenes->createScene(5);
    ASSERT_TRUE(zero && five);
    EXPECT_NE(dynamic_cast<HelloWorld*>(zero->getChildByTag(kScreenLayerTag)), nullptr);
    EXPECT_NE(dynamic_cast<Setting*>(five->getChildByTag(kScreenLayerTag)), nullptr);
}

TEST(GameApplication, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    GameApplication app;
    auto& director = engine::Director::shared();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
}

}  // namespace
