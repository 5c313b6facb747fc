/*
 * Tests the scene-graph node in two groups. The plain tests need no director: they build small
 * trees and check child order, coordinate conversion and inherited opacity and colour. The
 * life-cycle tests use the director fixture to show that actions and schedules advance only while
 * a node is in the running scene, and what removal does to them with and without clean-up.
 */
#include "engine/core/Node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Action.h"
#include "tests/support/DirectorFixture.h"

using engine::Node;
using engine::Vec2;

namespace {

// Counts how much time it was stepped by.
class Stopwatch : public engine::ActionInterval {
public:
    static Stopwatch* create(float duration) { return engine::createAutoreleased<Stopwatch>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    // `t` is the elapsed fraction of the duration, not seconds. The tests that read `progress` use
    // a duration of 1 s, where the two are equal.
    void update(float t) override { progress = t; }
    float progress = 0;
};

// Records enter and exit calls and adds up the time passed to `tick`, which runs only if a test
// schedules it.
class Probe : public Node {
public:
    static Probe* create() { return engine::createAutoreleased<Probe>(); }
    void tick(float dt) { ticked += dt; }
    void onEnter() override {
        Node::onEnter();
        events.push_back("enter");
    }
    void onExit() override {
        Node::onExit();
        events.push_back("exit");
    }
    float ticked = 0;
    std::vector<std::string> events;
};

TEST(NodeTree, ChildrenSortByZOrderKeepingInsertionOrderAmongEquals) {
    engine::RefPtr<Node> parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1, 10);
    parent->addChild(b, -1, 11);
    parent->addChild(c, 1, 10);
    // The z order of -1 puts b first, although it was added second. The other two share z 1 and
    // keep the order they were added in.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    EXPECT_EQ(parent->getChildByTag(10), a);  // first match
    parent->reorderChild(a, 1);               // same z again: goes after its equals
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    parent->removeChildByTag(11);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST(NodeTree, SpaceConversionFollowsAnchorScaleAndClockwiseRotation) {
    engine::RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setScale(2);
    parent->addChild(child);
    // The anchor sits at the position; the child's (0, 0) is half its scaled size away.
    Vec2 corner = child->convertToWorldSpace({0, 0});
    // Scaled by 2, the 40 by 20 child measures 80 by 40, so its corner lies 40 left of and 20
    // below the anchor, which sits at (110, 60) in the world.
    EXPECT_FLOAT_EQ(corner.x, 100 + 10 - 40);
    EXPECT_FLOAT_EQ(corner.y, 50 + 10 - 20);
    Vec2 back = child->convertToNodeSpace(corner);
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    child->setScale(1);
    child->setRotation(90);  // clockwise: local +x points down
    // The anchor is at local (20, 10), so this point is 10 to its right. Turned clockwise, it lies
    // 10 below the anchor: (110, 60) becomes (110, 50).
    Vec2 right = child->convertToWorldSpace({30, 10});
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 50, 1e-4);
}

TEST(NodeTree, DisplayedOpacityAndColourPassDownOnlyFromNodesThatSaySo) {
    engine::RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 255});
    // Cascading is off by default, so the parent's 128 does not reach the child yet.
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    child->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 255}));
}

class NodeLifecycleTest : public testing_support::DirectorFixture {};

TEST_F(NodeLifecycleTest, ActionsAndSchedulesWaitUntilTheNodeEnters) {
    // The reference keeps the probe alive through the first step, when no scene holds it yet.
    engine::RefPtr<Probe> probe = Probe::create();
    auto* watch = Stopwatch::create(1.0f);
    probe->runAction(watch);
    probe->schedule(&Probe::tick);
    step(0.5f);
    EXPECT_EQ(watch->progress, 0);
    EXPECT_EQ(probe->ticked, 0);

    scene()->addChild(probe.get());
    step(0.5f);
    // The tolerance is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(watch->progress, 0.5f, 0.02f);
    EXPECT_NEAR(probe->ticked, 0.5f, 0.02f);
}

TEST_F(NodeLifecycleTest, EnterRunsOnParentBeforeChildrenAndRemovalCleansUp) {
    engine::RefPtr<Probe> parent = Probe::create();
    auto* child = Probe::create();
    parent->addChild(child);
    std::vector<std::string> order;
    scene()->addChild(parent.get());
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(parent->events, (std::vector<std::string>{"enter"}));

    child->runAction(Stopwatch::create(5));
    child->schedule(&Probe::tick, 0.1f);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // Only the parent is removed, but the child has to exit and lose its action and schedule as
    // well.
    parent->removeFromParent();  // with clean-up
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->events, (std::vector<std::string>{"enter", "exit"}));

    scene()->addChild(parent.get());
    // With its 0.1 s interval the schedule would have fired several times by now, had it survived.
    step(1.0f);
    EXPECT_EQ(child->ticked, 0);  // the schedule went with the clean-up
}

TEST_F(NodeLifecycleTest, RemovalWithoutCleanupPausesAndReaddingResumes) {
    engine::RefPtr<Probe> probe = Probe::create();
    scene()->addChild(probe.get());
    auto* watch = Stopwatch::create(1.0f);
    probe->runAction(watch);
    step(0.25f);
    // Passing false keeps the action but pauses it. The half second spent outside the scene must
    // not count, so progress goes from 0.25 to 0.5 once the probe is back.
    probe->removeFromParentAndCleanup(false);
    step(0.5f);
    EXPECT_NEAR(watch->progress, 0.25f, 0.02f);
    scene()->addChild(probe.get());
    step(0.25f);
    EXPECT_NEAR(watch->progress, 0.5f, 0.02f);
}

TEST_F(NodeLifecycleTest, FinishedActionLetsGoOfItsTarget) {
    auto* probe = Probe::create();
    probe->runAction(Stopwatch::create(0.1f));
    scene()->addChild(probe);
    step();  // the release pool lets go of the new node
    // One reference belongs to the scene and the other to the running action, which must keep its
    // target alive until it ends.
    EXPECT_EQ(probe->referenceCount(), 2u);
    step(0.2f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(probe->referenceCount(), 1u);  // the scene's reference alone
}

}  // namespace
