// JumpBy: moves a node by an offset in a number of parabolic hops of a given height; with a zero
// offset the node hops on the spot and lands where it started.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& offset, float height, int jumps);
    bool init(float duration, const Vec2& offset, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

private:
    Vec2 offset_;
    float height_ = 0;
    int jumps_ = 0;
    Vec2 start_;
};

}  // namespace engine
