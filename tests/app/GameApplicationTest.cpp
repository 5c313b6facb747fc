#include "app/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/HelloWorld.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Setting.h"
#include "puzzle/PLMapData.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"
#include "tests/engine/io/TemporaryDirectory.h"
#include "tests/support/DirectorFixture.h"

namespace {

// The shipped assets, and a writable directory of the test's own.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        engine::FileUtils::shared().setWritablePath(data.path);
    }
    TemporaryDirectory data;
};

TEST_F(GameApplicationTest, DesignResolutionIs1024HighAndAsWideAsTheFrameAspect) {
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

TEST_F(GameApplicationTest, PlaceholderScenesAreRegistered) {
    GameApplication app;
    SceneManager* scenes = SceneManager::sharedSceneManager();
    engine::RefPtr<engine::Scene> zero = scenes->createScene(0);
    engine::RefPtr<engine::Scene> five = scenes->createScene(5);
    ASSERT_TRUE(zero && five);
    EXPECT_NE(dynamic_cast<HelloWorld*>(zero->getChildByTag(kScreenLayerTag)), nullptr);
    EXPECT_NE(dynamic_cast<Setting*>(five->getChildByTag(kScreenLayerTag)), nullptr);
}

TEST_F(GameApplicationTest, ConstructionBuildsTheCatalogueAndLogsTheFirstTwoPacks) {
    GameApplication app;
    const auto& lines = engine::loggedLines();
    const std::string free = "Free count " + std::to_string(PLMapData::sharedInstance()->getCount(0));
    const std::string animal = "Animal count " + std::to_string(PLMapData::sharedInstance()->getCount(1));
    EXPECT_NE(std::find(lines.begin(), lines.end(), free), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), animal), lines.end());
    EXPECT_GT(PLMapData::sharedInstance()->getCount(0), 0);
}

TEST_F(GameApplicationTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    GameApplication app;
    auto& director = engine::Director::shared();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
}

}  // namespace
