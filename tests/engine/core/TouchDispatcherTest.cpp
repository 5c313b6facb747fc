/*
 * Sends touch phases to a dispatcher and compares the journal its handlers write with the expected
 * order of calls. A handler that returns true from began claims the touch and hears its later
 * phases; one that returns false hears only the began. Most cases use the fixture's own dispatcher
 * with recorders on the stack, while the last ones go through the shared director, where handlers
 * may be destroyed during a call.
 */
#include "engine/core/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "tests/support/DirectorFixture.h"

using engine::Touch;
using engine::TouchPhase;

namespace {

// Records every call as "name:phase" into a shared journal.
class Recorder : public engine::TouchDelegate {
public:
    Recorder(std::string name, std::vector<std::string>& journal, bool claims = true)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool onTouchBegan(Touch*) override {
        journal_.push_back(name_ + ":began");
        // The hook runs after the journal entry, so whatever it changes comes later in the order.
        // claims_ is read after it, so a hook must not destroy its own recorder.
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch*) override { journal_.push_back(name_ + ":moved"); }
    void onTouchEnded(Touch*) override {
        journal_.push_back(name_ + ":ended");
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch*) override { journal_.push_back(name_ + ":cancelled"); }

    // Hooks let a case change registrations from inside a dispatch. An empty one is skipped.
    std::function<void()> onBegan;
    std::function<void()> onEnded;

private:
    std::string name_;
    // Held by reference, so the recorders of a case write into one sequence and the journal has to
    // outlive them.
    std::vector<std::string>& journal_;
    bool claims_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // The id and the point are the same on each call, so successive phases belong to one touch.
    void touchAt(TouchPhase phase) { dispatcher.dispatch(phase, 0, {10, 10}); }

    engine::TouchDispatcher dispatcher;
    std::vector<std::string> journal;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndLaterRegistrationFirstAmongEquals) {
    // None of the three claims, so the began travels through the whole list and shows its order.
    Recorder late("late", journal, false), early("early", journal, false), first("first", journal, false);
    dispatcher.addTargetedDelegate(&early, 0, false);
    dispatcher.addTargetedDelegate(&late, 0, false);
    dispatcher.addTargetedDelegate(&first, -128, false);
    touchAt(TouchPhase::Began);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "late:began", "early:began"}));
    // The recorders die before the fixture's dispatcher, and their destructor leaves only the
    // director's one. Without these calls the dispatcher would keep dangling pointers.
    dispatcher.removeDelegate(&early);
    dispatcher.removeDelegate(&late);
    dispatcher.removeDelegate(&first);
}

TEST_F(TouchDispatcherTest, SwallowingClaimerHidesTheTouchFromLaterHandlers) {
    // Both would claim the touch. The swallower has the lower priority number and is asked first,
    // though it was added last, so the absence of "below:began" shows the swallowing.
    Recorder swallower("swallower", journal), below("below", journal);
    dispatcher.addTargetedDelegate(&below, 0, true);
    dispatcher.addTargetedDelegate(&swallower, -10, true);
    touchAt(TouchPhase::Began);
    touchAt(TouchPhase::Moved);
    touchAt(TouchPhase::Ended);
    EXPECT_EQ(journal, (std::vector<std::string>{"swallower:began", "swallower:moved", "swallower:ended"}));
    dispatcher.removeDelegate(&below);
    dispatcher.removeDelegate(&swallower);
}

TEST_F(TouchDispatcherTest, NonSwallowingClaimerSharesAndOnlyClaimersGetTheRest) {
    Recorder sharer("sharer", journal), refuser("refuser", journal, false), claimer("claimer", journal);
    dispatcher.addTargetedDelegate(&claimer, 2, true);
    // Registered as swallowing, but it refuses the touch, so the claimer after it is still asked:
    // swallowing takes effect only with a claim.
    dispatcher.addTargetedDelegate(&refuser, 1, true);
    dispatcher.addTargetedDelegate(&sharer, 0, false);
    touchAt(TouchPhase::Began);
    touchAt(TouchPhase::Moved);
    touchAt(TouchPhase::Cancelled);
    touchAt(TouchPhase::Ended);  // the touch is over: nobody hears of it
    EXPECT_EQ(journal,
              (std::vector<std::string>{"sharer:began", "refuser:began", "claimer:began", "sharer:moved",
                                        "claimer:moved", "sharer:cancelled", "claimer:cancelled"}));
    for (auto* r : {&sharer, &refuser, &claimer}) dispatcher.removeDelegate(r);
}

TEST_F(TouchDispatcherTest, ChangesDuringADispatchTakeEffectAfterIt) {
    Recorder added("added", journal), removed("removed", journal), actor("actor", journal, false);
    dispatcher.addTargetedDelegate(&removed, 1, false);
    dispatcher.addTargetedDelegate(&actor, 0, false);
    // The handler list of a running dispatch stays as it was at the start: the added one is not
    // called despite its priority of -5, and the removed one still gets its began.
    actor.onBegan = [&] {
        dispatcher.addTargetedDelegate(&added, -5, false);
        dispatcher.removeDelegate(&removed);
    };
    touchAt(TouchPhase::Began);
    EXPECT_EQ(journal, (std::vector<std::string>{"actor:began", "removed:began"}));
    EXPECT_TRUE(dispatcher.isRegistered(&added));
    EXPECT_FALSE(dispatcher.isRegistered(&removed));
    // Finishes the first touch, so the second began starts a new one with the changed list. What
    // this call journals is cleared next.
    touchAt(TouchPhase::Ended);
    journal.clear();
    // Otherwise the second began would add and remove the same handlers again.
    actor.onBegan = nullptr;
    touchAt(TouchPhase::Began);
    EXPECT_EQ(journal, (std::vector<std::string>{"added:began", "actor:began"}));
    dispatcher.removeDelegate(&added);
    dispatcher.removeDelegate(&actor);
}

TEST_F(TouchDispatcherTest, AClaimerRemovedDuringEndedStillGetsItsEnded) {
    Recorder first("first", journal), second("second", journal);
    dispatcher.addTargetedDelegate(&second, 1, false);
    dispatcher.addTargetedDelegate(&first, 0, false);
    // Priority 0 comes before 1, so second loses its registration while the same ended is still on
    // its way to it.
    first.onEnded = [&] { dispatcher.removeDelegate(&second); };
    touchAt(TouchPhase::Began);
    touchAt(TouchPhase::Ended);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first:began", "second:began", "first:ended", "second:ended"}));
    EXPECT_FALSE(dispatcher.isRegistered(&second));
    EXPECT_EQ(dispatcher.handlerCount(), 1u);
    dispatcher.removeDelegate(&first);
}

// A handler's destructor leaves the director's dispatcher, so this case uses that one.
TEST_F(TouchDispatcherTest, AHandlerDestroyedDuringADispatchIsNotCalledAgain) {
    engine::TouchDispatcher& shared = engine::Director::shared().getTouchDispatcher();
    auto doomed = std::make_unique<Recorder>("doomed", journal);
    Recorder killer("killer", journal, false);
    // Priority 1 puts doomed after the killer, so it is destroyed just before its turn. A handler
    // that was only removed would still be called here; a destroyed one must be skipped.
    shared.addTargetedDelegate(doomed.get(), 1, false);
    shared.addTargetedDelegate(&killer, 0, false);
    killer.onBegan = [&] { doomed.reset(); };
    shared.dispatch(TouchPhase::Began, 0, {10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"killer:began"}));
    // Destruction alone took doomed out of the list, so only the killer is left to remove.
    EXPECT_EQ(shared.handlerCount(), 1u);
    shared.removeDelegate(&killer);
}

// A priority or swallowing change re-registers the handler; the touch it holds stays its own,
// whether the change comes between events or from inside its own call-back.
TEST_F(TouchDispatcherTest, ReRegisteringKeepsTheClaimedTouch) {
    // Both rounds share one dispatcher, so each starts with an empty journal and removes its
    // holder at the end.
    for (bool fromItsOwnBegan : {false, true}) {
        SCOPED_TRACE(fromItsOwnBegan ? "inside began" : "between events");
        journal.clear();
        Recorder holder("holder", journal);
        dispatcher.addTargetedDelegate(&holder, 0, true);
        // Registers again while the dispatcher is still inside this handler's began, before the
        // claim has even been returned.
        if (fromItsOwnBegan) holder.onBegan = [&] { dispatcher.addTargetedDelegate(&holder, -5, false); };
        touchAt(TouchPhase::Began);
        // Adding a registered handler a second time changes its priority and swallowing; moved and
        // ended must still arrive once each.
        if (!fromItsOwnBegan) dispatcher.addTargetedDelegate(&holder, -5, false);
        touchAt(TouchPhase::Moved);
        touchAt(TouchPhase::Ended);
        EXPECT_EQ(journal, (std::vector<std::string>{"holder:began", "holder:moved", "holder:ended"}));
        EXPECT_FALSE(dispatcher.hasActiveTouches());
        dispatcher.removeDelegate(&holder);
    }
}

TEST_F(TouchDispatcherTest, CancelAllEndsClaimedTouches) {
    Recorder claimer("claimer", journal);
    dispatcher.addTargetedDelegate(&claimer, 0, true);
    touchAt(TouchPhase::Began);
    // The claimer hears a cancelled and the touch is forgotten, so the ended that follows reaches
    // nobody.
    dispatcher.cancelAll();
    touchAt(TouchPhase::Ended);
    EXPECT_EQ(journal, (std::vector<std::string>{"claimer:began", "claimer:cancelled"}));
    EXPECT_FALSE(dispatcher.hasActiveTouches());
    dispatcher.removeDelegate(&claimer);
}

// A layer that closes its own screen from inside its touch handler.
class ClosingLayer : public engine::Layer {
public:
    static ClosingLayer* create() { return engine::createAutoreleased<ClosingLayer>(); }
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override {
        ++endedCalls;
        // Must stay the last statement: the call may drop the last reference, and the layer's own
        // members cannot be used after it.
        removeFromParent();
    }
    // Static because the layer no longer exists when the test reads the count.
    static int endedCalls;
};
int ClosingLayer::endedCalls = 0;

class LayerTouchTest : public testing_support::DirectorFixture {};

TEST_F(LayerTouchTest, LayerRegistersWhileRunningAndMayRemoveItselfInsideItsHandler) {
    auto* layer = ClosingLayer::create();
    layer->setTouchEnabled(true);
    auto& dispatcher = director().getTouchDispatcher();
    // Enabling touch is not enough by itself. The layer is registered once it joins the running
    // scene, and leaves the dispatcher when it is removed.
    EXPECT_FALSE(dispatcher.isRegistered(layer));
    scene()->addChild(layer);
    EXPECT_TRUE(dispatcher.isRegistered(layer));
    tap(100, 100);  // the layer's last reference goes while its handler runs
    EXPECT_EQ(ClosingLayer::endedCalls, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(dispatcher.handlerCount(), 0u);
}

}  // namespace
