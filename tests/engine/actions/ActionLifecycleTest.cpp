/*
 * Tests when actions start, stop and let go of their nodes. Actions wait while their node is
 * outside the running scene, are told to stop when removed or finished, and can be run again
 * afterwards. The harder cases are call-backs that stop or remove their own node while its actions
 * are being updated. Two of those tests run with short frames and again with one long frame, in
 * which the call-back and the parts after it fall due in the same update.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/actions/Actions.h"
#include "tests/engine/actions/ActionTestSupport.h"

using namespace engine;
using action_test::Probe;

namespace {

class ActionLifecycleTest : public action_test::ActionTest {};

// An interval action that counts how often it was told to stop.
class StopCounter : public ActionInterval {
public:
    static StopCounter* create(float duration) { return createAutoreleased<StopCounter>(duration); }
    bool init(float duration) { return initWithDuration(duration); }
    void stop() override {
        // The count goes up before the base class does its own stopping, so each call is recorded.
        ++stops;
        ActionInterval::stop();
    }
    int stops = 0;
};

TEST_F(ActionLifecycleTest, AnActionOnANodeOutsideTheRunningSceneWaitsUntilTheNodeEnters) {
    // No parent holds this node yet, so the test must keep a reference itself.
    RefPtr<Probe> node = Probe::create();
    node->setPosition(0, 0);
    node->runAction(Sequence::create(MoveBy::create(1, {100, 0}), CallFunc::create(node.get(), &Probe::hit)));
    // Twice the length of the move passes without effect, and that time is not made up once the
    // node enters: after the next half second it stands at 50, not at 100.
    step(2);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_TRUE(node->log.empty());

    scene()->addChild(node.get());
    step(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    step(0.5f, 0.25f);
    EXPECT_EQ(node->log, (std::vector<std::string>{"hit"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLifecycleTest, RemovedActionsAreToldToStopOnceAndFinishedOnesToo) {
    Probe* node = addProbe();
    // These references keep the counters readable after the node has dropped the actions.
    RefPtr<StopCounter> stopped = StopCounter::create(5);
    RefPtr<StopCounter> finished = StopCounter::create(1);
    RefPtr<StopCounter> tagged = StopCounter::create(1);
    tagged->setTag(7);
    // Wrapped in a sequence, so a stop of the outer action has to be passed on to the part that is
    // playing.
    node->runAction(Sequence::create(stopped.get()));
    node->runAction(finished.get());
    node->runAction(tagged.get());
    EXPECT_EQ(node->getActionByTag(7), tagged.get());
    step(0.5f);
    node->stopActionByTag(7);
    EXPECT_EQ(tagged->stops, 1);
    // With the earlier 0.5 s this makes 1.1 s, past the one-second action but well inside the
    // five-second one.
    step(0.6f);
    EXPECT_EQ(finished->stops, 1);
    EXPECT_EQ(stopped->stops, 0);
    node->stopAllActions();  // a no-op for the finished action, a stop for the sequence and its part
    EXPECT_EQ(finished->stops, 1);
    EXPECT_EQ(stopped->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// How a call-back that stops its own node's actions can be wrapped.
struct Wrapping {
    const char* name;
    // Builds the action to run from the call-back that stops everything and a later one that must
    // not be reached.
    std::function<Action*(FiniteTimeAction* callBack, FiniteTimeAction* after)> wrap;
};

TEST_F(ActionLifecycleTest, ACallBackThatStopsItsNodesActionsEndsTheRestOfTheSequence) {
    const Wrapping wrappings[] = {
        {"sequence",
         [](auto* call, auto* after) { return Sequence::create(DelayTime::create(0.5f), call, after); }},
        {"nested sequence",
         [](auto* call, auto* after) {
             // The stop happens inside the inner sequence, and the outer one must still not go on
             // to its next part.
             return Sequence::create(Sequence::create(DelayTime::create(0.5f), call), after);
         }},
        {"spawn",
         [](auto* call, auto* after) {
             // The two call-backs are due at 0.5 s and 0.6 s in separate parts, so in a long frame
             // the first has to keep the spawn from updating its other parts.
             return Spawn::create(Sequence::create(DelayTime::create(0.5f), call),
                                  Sequence::create(DelayTime::create(0.6f), after),
                                  MoveBy::create(1, {100, 0}));
         }},
        {"repeat forever",
         [](auto* call, auto* after) {
             // A repeat must not start another round after the stop; the log below would then hold
             // more than one entry.
             return RepeatForever::create(Sequence::create(DelayTime::create(0.5f), call, after));
         }},
        {"ease",
         [](auto* call, auto* after) {
             return EaseBackInOut::create(Sequence::create(DelayTime::create(0.5f), call, after));
         }},
    };
    for (float dt : {kDt, 10.0f}) {
        for (const Wrapping& w : wrappings) {
            SCOPED_TRACE(std::string(w.name) + (dt > 1 ? ", one long step" : ", frame by frame"));
            Probe* node = addProbe();
            node->setPosition(0, 0);
            int after = 0;
            node->runAction(w.wrap(CallFunc::create(node, &Probe::stopMyActions),
                                   CallFunc::create([&after] { ++after; })));
            // A second, independent action on the same node. It must be stopped as well, even when
            // one long frame would otherwise have carried it to its end.
            node->runAction(MoveBy::create(5, {0, 100}));
            step(3, dt);
            EXPECT_EQ(node->log, (std::vector<std::string>{"stop"}));
            EXPECT_EQ(after, 0);
            // Matters for the spawn, whose one-second move would end at 100 if it were still
            // updated after the stop.
            EXPECT_LT(node->getPositionX(), 100);
            EXPECT_LT(node->getPositionY(), 100);
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
            // Takes the node out of the scene before the next case adds its own.
            node->removeFromParent();
        }
    }
}

TEST_F(ActionLifecycleTest, ACallBackThatRemovesItsNodeMidSequenceFreesItAfterTheFrame) {
    for (float dt : {kDt, 10.0f}) {
        bool destroyed = false;
        int after = 0;
        Probe* node = addProbe();
        node->destroyed = &destroyed;
        node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(node, &Probe::removeMe),
                                         CallFunc::create([&after] { ++after; })));
        // An endless action on the same node must not keep the node alive once it is removed.
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        step(1, dt);
        // The scene held the lasting reference, so the node is gone after the step and must not be
        // touched through the pointer; the flag lives in the test instead.
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
    }
}

TEST_F(ActionLifecycleTest, RemoveSelfInTheMiddleOfASequenceEndsItAndFreesTheNode) {
    bool destroyed = false;
    int after = 0;
    Probe* node = addProbe();
    node->destroyed = &destroyed;
    node->setPosition(0, 0);
    // The removal comes from an action here, not a call-back, and still cuts off the part after
    // it.
    node->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), RemoveSelf::create(),
                                     CallFunc::create([&after] { ++after; })));
    step(10, 10);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionLifecycleTest, AnActionMayRunAgainAfterItFinished) {
    Probe* node = addProbe();
    node->setPosition(0, 0);
    // Held by the test so that the move outlives the first sequence and can be put into a second.
    RefPtr<FiniteTimeAction> slide = MoveBy::create(0.5f, {10, 0});
    node->runAction(Sequence::create(slide.get(), CallFunc::create(node, &Probe::hit)));
    step(1);
    node->runAction(Sequence::create(slide.get(), CallFunc::create(node, &Probe::hit)));
    step(1);
    // The second run starts from where the first ended, at 10, and adds another 10.
    EXPECT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(node->log.size(), 2u);
}

}  // namespace
