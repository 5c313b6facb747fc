/*
 * Checks how scenes are built from registered numbers and how a change of scene picks its
 * transition. The fixture registers ScreenA as 1 and ScreenB as 3; the tests then ask the manager
 * for a scene or a change, step the director and look at what is running. Both screens are bare
 * layers, so a scene is recognised by the type of its tagged layer.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include "app/SceneWithLayer.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionScene.h"
#include "tests/support/DirectorFixture.h"

namespace {

class ScreenA : public engine::Layer {
public:
    static ScreenA* create() { return engine::createAutoreleased<ScreenA>(); }
    static engine::Scene* scene() { return sceneWithLayer<ScreenA>(); }
};

class ScreenB : public engine::Layer {
public:
    static ScreenB* create() { return engine::createAutoreleased<ScreenB>(); }
    static engine::Scene* scene() { return sceneWithLayer<ScreenB>(); }
};

// A null scene, a missing layer and a layer of another type all give false, so a scene that was
// not created fails the expectation instead of crashing the test.
template <typename T>
bool shows(engine::Scene* scene) {
    return scene && dynamic_cast<T*>(scene->getChildByTag(kScreenLayerTag)) != nullptr;
}

// A director with no scene yet, as at launch.
class SceneManagerTest : public testing_support::DirectorFixture {
protected:
    // The reset has to follow the base SetUp, so that no scene of the base fixture is left
    // running. Number 2 stays unregistered, and two tests use it as the unknown screen.
    void SetUp() override {
        DirectorFixture::SetUp();
        director().reset();
        manager->registerScene(new SceneHandler<ScreenA>(1));
        manager->registerScene(new SceneHandler<ScreenB>(3));
    }
    SceneManager* manager = SceneManager::sharedSceneManager();
};

TEST_F(SceneManagerTest, ScreenSceneHoldsOneLayerAtZeroWithTag100) {
    engine::Scene* scene = manager->createScene(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getZOrder(), 0);
    EXPECT_TRUE(shows<ScreenA>(scene));
    EXPECT_EQ(manager->createScene(2), nullptr);
}

TEST_F(SceneManagerTest, FirstRegistrationOfANumberWins) {
    manager->registerScene(new SceneHandler<ScreenB>(1));
    EXPECT_TRUE(shows<ScreenA>(manager->createScene(1)));
}

TEST_F(SceneManagerTest, FirstChangeRunsDirectlyWhateverTheTransition) {
    // A transition is asked for, but no scene is there to leave. ScreenA is expected to run at
    // once, without a step().
    manager->changeScene(1, SceneManager::TRANSIT_PROGRESS_IN_OUT);
    EXPECT_FALSE(director().isTransitionRunning());
    EXPECT_TRUE(shows<ScreenA>(director().getRunningScene()));
}

TEST_F(SceneManagerTest, TransitionsHaveTheirDurations) {
    const struct {
        int transit;
        engine::TransitionKind kind;
        float duration;
    } cases[] = {
        {1, engine::TransitionKind::FadeThroughBlack, 0.2f},
        {2, engine::TransitionKind::CrossFade, 0.2f},
        {3, engine::TransitionKind::TilesFadeOutUp, 1.0f},
        {4, engine::TransitionKind::TilesFadeOutDown, 1.0f},
        {5, engine::TransitionKind::FlipHorizontal, 0.5f},
        {6, engine::TransitionKind::FlipVertical, 0.5f},
        {7, engine::TransitionKind::GrowingRectangle, 0.5f},
    };
    // The first change skips its transition, so it is spent here and case 1 already has a scene to
    // leave.
    manager->changeScene(1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transit);
        // Odd cases go to 3 and even ones to 1, so in table order each change leads to the other
        // screen: case 1 goes from 1 to 3, case 2 back to 1.
        manager->changeScene(c.transit % 2 ? 3 : 1, c.transit);
        step();
        auto* transition = dynamic_cast<engine::TransitionScene*>(director().getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->kind(), c.kind);
        EXPECT_FLOAT_EQ(transition->duration(), c.duration);
        // The transition must be over before the next case, which starts from a plain running
        // scene.
        step(c.duration);
        EXPECT_FALSE(director().isTransitionRunning());
    }
}

TEST_F(SceneManagerTest, TransitZeroReplacesAtOnceAndUnknownOnesChangeNothing) {
    manager->changeScene(1, 0);
    engine::Scene* running = director().getRunningScene();
    manager->changeScene(3, 9);
    manager->changeScene(3, -1);
    manager->changeScene(2, 0);  // never registered
    step();
    // The same pointer after a step shows that the refused changes were not queued for the next
    // frame either.
    EXPECT_EQ(director().getRunningScene(), running);
    manager->changeScene(3, 0);
    step();
    EXPECT_TRUE(shows<ScreenB>(director().getRunningScene()));
}

}  // namespace
