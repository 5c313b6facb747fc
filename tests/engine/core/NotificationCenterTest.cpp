/*
 * Checks how named notifications reach two kinds of observer: plain callbacks, and a target object
 * with a method pointer. Each test builds its own center, so no registration carries over.
 * Listener records the pointers it is handed and can remove another target from inside its own
 * call, which is how removal is exercised while a post is still under way.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Node.h"

namespace {

struct Listener {
    std::vector<engine::Ref*> received;
    engine::NotificationCenter* center = nullptr;
    // Null means onPost just records. When this is set, `center` must be set too, because onPost
    // calls through it.
    Listener* removeOnPost = nullptr;
    void onPost(engine::Ref* object) {
        received.push_back(object);
        if (removeOnPost) center->removeAllObservers(removeOnPost);
    }
};

TEST(NotificationCenter, ObserversRunInRegistrationOrderWithTheObject) {
    engine::NotificationCenter center;
    std::vector<int> order;
    center.addObserver("go", engine::Callback<void(engine::Ref*)>([&](engine::Ref*) { order.push_back(1); }));
    center.addObserver("go", engine::Callback<void(engine::Ref*)>([&](engine::Ref*) { order.push_back(2); }));
    center.addObserver("other",
                       engine::Callback<void(engine::Ref*)>([&](engine::Ref*) { order.push_back(3); }));
    engine::RefPtr<engine::Node> object = engine::Node::create();
    Listener listener;
    center.addObserver(&listener, &Listener::onPost, "go");
    center.postNotification("go", object.get());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(listener.received, (std::vector<engine::Ref*>{object.get()}));
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    engine::NotificationCenter center;
    Listener first, second;
    first.center = &center;
    // `first` registers ahead of `second`, so the removal happens before `second` gets its turn in
    // the same post.
    first.removeOnPost = &second;
    center.addObserver(&first, &Listener::onPost, "ping");
    center.addObserver(&second, &Listener::onPost, "ping");
    center.postNotification("ping");
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
    EXPECT_EQ(center.observerCount("ping"), 1u);
}

TEST(NotificationCenter, RemoveObserverByTargetAndName) {
    engine::NotificationCenter center;
    Listener listener;
    center.addObserver(&listener, &Listener::onPost, "a");
    center.addObserver(&listener, &Listener::onPost, "b");
    center.removeObserver(&listener, "a");
    center.postNotification("a");
    center.postNotification("b");
    // The single call comes from "b": removing by target and name leaves the target's other
    // registrations in place.
    EXPECT_EQ(listener.received.size(), 1u);
}

}  // namespace
