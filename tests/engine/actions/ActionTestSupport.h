// ActionTestSupport: a running scene to put nodes in, and a node that records the call-backs it
// receives, for the action tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "tests/support/DirectorFixture.h"

namespace action_test {

// A node whose member functions serve as action call-backs and write what happened to `log`.
class Probe : public engine::Node {
public:
    static Probe* create() { return engine::createAutoreleased<Probe>(); }
    ~Probe() override {
        if (destroyed) *destroyed = true;
    }

    void hit() { log.push_back("hit"); }
    void hitNode(engine::Node* node) { log.push_back(node == this ? "node:self" : "node:other"); }
    void hitData(engine::Node* node, engine::Ref* data) {
        log.push_back(node == this && data == expectedData ? "data:ok" : "data:wrong");
    }
    void stopMyActions() {
        log.push_back("stop");
        stopAllActions();
    }
    void removeMe() {
        log.push_back("remove");
        removeFromParent();
    }

    std::vector<std::string> log;
    engine::Ref* expectedData = nullptr;
    bool* destroyed = nullptr;  // set when the probe is freed
};

class ActionTest : public testing_support::DirectorFixture {
protected:
    // A probe already in the running scene; the scene holds the only reference.
    Probe* addProbe() {
        Probe* probe = Probe::create();
        scene()->addChild(probe);
        return probe;
    }
};

}  // namespace action_test
