// MoveTo and MoveBy: slide a node's position to a point, or by an offset from where it starts.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& goal);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    // Where a move that starts at `start` ends.
    virtual Vec2 endFrom(Vec2) const { return goal_; }

    Vec2 goal_;  // the position; MoveBy: the offset

private:
    Vec2 start_;
    Vec2 end_;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& offset);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 endFrom(Vec2 start) const override { return start + goal_; }
};

}  // namespace engine
