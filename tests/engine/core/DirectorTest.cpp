/*
 * Covers the director's frame loop: when scene changes take effect, who receives touches and the
 * back key, how long a platform may sleep, and how slept time is counted. Requests such as a scene
 * change or a queued touch do nothing until the next frame, so tests ask for something, call
 * `step()` and then look at the outcome. The order of life-cycle calls is read from a journal
 * shared by the test scenes and layers. The fixture starts each test with scene "a" running and
 * the journal empty.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TransitionScene.h"
#include "tests/support/DirectorFixture.h"

using engine::Scene;
using engine::TouchPhase;

namespace {

// Shared by all the scenes and layers below, so the order of calls across different objects can be
// compared as one list. `SetUp` has to clear it, since it outlives each test.
std::vector<std::string> journal;

// A scene that writes its life-cycle into the journal under its name.
class NamedScene : public Scene {
public:
    // The name is set before the scene is handed to the director, because the life-cycle hooks use
    // it for their journal entries.
    static NamedScene* create(const std::string& name) {
        auto* scene = engine::createAutoreleased<NamedScene>();
        scene->name = name;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        journal.push_back(name + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal.push_back(name + ":entered");
    }
    void onExit() override {
        Scene::onExit();
        journal.push_back(name + ":exit");
    }
    std::string name;
};

// Counts touches that begin and are cancelled, and writes back-key calls to the journal under its
// name. Touch and keypad input both have to be switched on by the test.
class TouchCounter : public engine::Layer {
public:
    static TouchCounter* create() { return engine::createAutoreleased<TouchCounter>(); }
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        // Claims the touch, so that the layer is the one to be told if it is cancelled later.
        return true;
    }
    void onTouchCancelled(engine::Touch*) override { ++cancelled; }
    void onBackKey() override { journal.push_back(name + ":back"); }
    int began = 0;
    int cancelled = 0;
    std::string name;
};

class DirectorTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        journal.clear();
        first = NamedScene::create("a");
        director().replaceScene(first);
        // The replacement takes effect only in a frame, so one is run here. The second clear then
        // drops the entries that "a" made on entering.
        step();
        journal.clear();
    }
    NamedScene* first = nullptr;
};

TEST_F(DirectorTest, PlainReplacementExitsTheOldSceneBeforeTheNewOneEnters) {
    director().replaceScene(NamedScene::create("b"));
    EXPECT_EQ(director().getRunningScene(), first);  // takes effect after the frame's scheduler step
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:exit", "b:enter", "b:entered"}));
}

// The order is the reverse of a plain replacement: both scenes have to be live while the effect
// runs, so "b" enters before "a" exits, and "b:entered" comes only at the end.
TEST_F(DirectorTest, TransitionEntersTheNewSceneFirstAndFinishesAfterItsDuration) {
    auto* next = NamedScene::create("b");
    director().replaceScene(engine::TransitionScene::create(engine::TransitionKind::CrossFade, 0.2f, next));
    step();
    EXPECT_TRUE(director().isTransitionRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"b:enter"}));
    step(0.2f);
    EXPECT_FALSE(director().isTransitionRunning());
    // Once finished, the running scene is the target itself and no longer the transition that
    // wrapped it.
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:enter", "a:exit", "b:entered"}));
}

TEST_F(DirectorTest, NoTouchesDuringATransitionAndAHeldTouchIsCancelled) {
    auto* counter = TouchCounter::create();
    counter->setTouchEnabled(true);
    first->addChild(counter);
    touch(TouchPhase::Began, 10, 10);
    director().replaceScene(engine::TransitionScene::create(engine::TransitionKind::FlipHorizontal, 0.5f,
                                                            NamedScene::create("b")));
    // The transition starts in this frame, while the touch from above is still held, and that
    // cancels the touch.
    step();
    EXPECT_EQ(counter->cancelled, 1);
    touch(TouchPhase::Began, 10, 10);
    // The count still stands at 1 from the touch before the transition, so the second one never
    // reached the layer.
    EXPECT_EQ(counter->began, 1);
}

TEST_F(DirectorTest, AChangeAskedForDuringATransitionFinishesItFirst) {
    auto* middle = NamedScene::create("b");
    director().replaceScene(
        engine::TransitionScene::create(engine::TransitionKind::FadeThroughBlack, 1.0f, middle));
    step();
    // The one-second fade has only just begun. The next frame must bring it to its end, with "a"
    // exiting and "b" fully entered, before "b" makes way for "c". No scene is left half entered.
    director().replaceScene(NamedScene::create("c"));
    step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b:enter", "a:exit", "b:entered", "b:exit", "c:enter", "c:entered"}));
    // Nothing from the fade that was cut short may remain attached to the new scene.
    EXPECT_EQ(director().getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(DirectorTest, BackKeyReachesRunningLayersInTheOrderTheyEnabledIt) {
    auto* second = TouchCounter::create();
    second->name = "second";
    auto* firstEnabled = TouchCounter::create();
    firstEnabled->name = "first";
    auto* off = TouchCounter::create();
    off->name = "off";
    // Enabled before the layer is in the scene, so it registers only when the layer enters. The
    // layers are added as off, second, first, which makes the expected result differ from the
    // order of the children.
    firstEnabled->setKeypadEnabled(true);
    this->first->addChild(off);
    this->first->addChild(second);
    this->first->addChild(firstEnabled);
    second->setKeypadEnabled(true);  // already running: registers now, after "first" did on enter
    director().queueBackKey();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first:back", "second:back"}));
}

TEST_F(DirectorTest, StoppedAnimationIsReportedForThePlatform) {
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    director().startAnimation();
    EXPECT_TRUE(director().isAnimating());
}

TEST_F(DirectorTest, FramePixelsConvertToDesignUnitsWithTheOriginBottomLeft) {
    // Frame coordinates start at the top left, so y 0 is the top edge and becomes the full design
    // height of 1024. The x scale is 1.28: 640 * 1.28 = 819.2.
    engine::Vec2 p = director().convertFrameToDesign({640, 0});
    EXPECT_NEAR(p.x, 819.2f, 1e-3);
    EXPECT_NEAR(p.y, 1024, 1e-3);
}

// What keeps the next frame due at once, and what lets a platform sleep until the next timer.
TEST_F(DirectorTest, TheNextFrameIsDueAtOnceOnlyWhileSomethingMovesOrWaits) {
    engine::Layer* layer = engine::Layer::create();
    first->addChild(layer);
    // Adding the layer is itself a change to draw, so a frame has to go by before the screen
    // counts as still.
    step();
    ASSERT_FALSE(director().needsRedraw());
    EXPECT_EQ(director().secondsUntilNextFrame(), std::numeric_limits<double>::infinity())
        << "a still screen";

    int fired = 0;
    director().getScheduler().schedule(engine::Callback<void(float)>([&](float) { ++fired; }), layer, 2.0f,
                                       engine::Scheduler::kRepeatForever, 0, false);
    // With nothing else going on, the timer's full 2 seconds is how long the platform may sleep.
    EXPECT_DOUBLE_EQ(director().secondsUntilNextFrame(), 2.0);

    // Each entry is one reason for an immediate frame. The scene change has to stay last, because
    // it takes away the scene that holds `layer`, which earlier entries use.
    const struct {
        const char* what;
        std::function<void()> make;
    } busy[] = {
        {"a running action", [&] { layer->runAction(engine::DelayTime::create(1)); }},
        {"a queued touch",
         [&] {
             director().queueTouch(TouchPhase::Began, 0, {1, 1});
         }},
        {"a queued back key", [&] { director().queueBackKey(); }},
        {"a change to draw", [&] { layer->setPositionX(3); }},
        {"a completion from a worker", [] { engine::MainThreadQueue::shared().post([] {}); }},
        {"a scene change", [&] { director().replaceScene(NamedScene::create("b")); }},
    };
    for (const auto& cause : busy) {
        cause.make();
        EXPECT_EQ(director().secondsUntilNextFrame(), 0) << cause.what;
        // The step is longer than the one-second delay action, so that action is over before the
        // next cause is tried.
        step(1.5f);  // the action ends, the input and the completion are handled, the scene changes
    }
}

// A layer whose touch starts a 0.2 s grow, as a tapped hole's ball does.
class GrowOnTouch : public engine::Layer {
public:
    static GrowOnTouch* create() { return engine::createAutoreleased<GrowOnTouch>(); }
    bool onTouchBegan(engine::Touch*) override {
        runAction(engine::ScaleTo::create(0.2f, 2));
        return true;
    }
};

// A tap that ends a sleep splits time in two. The slept part moves the clocks through
// `stepSleptTime`, and the frame that follows handles the tap, so an action begun by the tap sees
// only that frame's time.
TEST_F(DirectorTest, TimeSleptBeforeATapCountsForTheClocksButNotForWhatTheTapStarts) {
    auto* layer = GrowOnTouch::create();
    layer->setTouchEnabled(true);
    first->addChild(layer);
    double clock = 0;
    director().getScheduler().scheduleUpdate(
        layer, engine::Callback<void(float)>([&](float dt) { clock += dt; }), 0, false);
    // Lets the layer settle in the scene first. The clock is then reset and the totals are noted,
    // so only the sleep and the frame after it are measured.
    step();
    clock = 0;
    const unsigned long frames = director().getFrameCount();
    const double time = director().getTotalTime();

    // Woken by a tap 0.9 s into a sleep; the frame that handles it comes 1/60 s later.
    director().queueTouch(TouchPhase::Began, 0, {10, 10});
    director().stepSleptTime(0.9f);
    EXPECT_EQ(director().getFrameCount(), frames) << "no frame of its own";
    EXPECT_FLOAT_EQ(layer->getScale(), 1) << "the tap waits for the frame";
    director().mainLoop(kDt);
    EXPECT_NEAR(clock, 0.9 + kDt, 1e-5);
    EXPECT_NEAR(director().getTotalTime() - time, 0.9 + kDt, 1e-5);
    // One frame of a 0.2 s grow from 1 to 2 gives about 1 + 0.0167 / 0.2 = 1.083. If the 0.9 s
    // sleep counted too, the layer would already be at 2.
    EXPECT_NEAR(layer->getScale(), 1 + kDt / 0.2f, 1e-4) << "the grow starts at its start";
}

}  // namespace
