// Animation: a list of sprite frames shown one after another, each for the same delay, played
// `loops` times. Shared by every Animate that plays it; the animation cache keeps them by name.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/gfx/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static Animation* create();
    // Null frames are left out; a loop count below 1 counts as 1.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    // Seconds each frame stays on screen.
    void setDelayPerUnit(float delay) { delay_ = delay > 0 ? delay : 0; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }
    // One pass through the frames, in seconds.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
};

}  // namespace engine
