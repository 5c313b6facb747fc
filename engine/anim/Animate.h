// Animate: the action that plays an Animation on a sprite. Frame k of pass p shows from
// (p x frames + k) x delay seconds on; when the action ends the sprite keeps the last frame.
// On a node that is not a sprite it only takes its time.
#pragma once

#include "engine/actions/Action.h"
#include "engine/anim/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // nullptr without an animation.
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Plays the same animation.
    Animate* clone() const override;

private:
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    long shown_ = -1;           // frame unit shown last, so a frame is set only when it changes
};

}  // namespace engine
