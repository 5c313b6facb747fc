// ScaleTo and ScaleBy: grow or shrink a node to given scale factors, or by factors of the scale it
// starts with. One factor sets both axes.
#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // The x and y factors a scaling that starts at `start` ends on.
    virtual Vec2 endFrom(Vec2) const { return goal_; }

    Vec2 goal_;  // x and y scale; ScaleBy: x and y factors

private:
    Vec2 start_;
    Vec2 end_;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // None for a factor of 0: that cannot be undone.
    ScaleBy* reverse() const override;

protected:
    Vec2 endFrom(Vec2 start) const override { return {start.x * goal_.x, start.y * goal_.y}; }
};

}  // namespace engine
