/*
 * Checks which image a sprite shows while an animation runs on it, across loops, after large steps
 * and while the sprite is outside the scene. The sprites begin on "a3.png" while the animation
 * begins on "a0.png", so a look at the displayed name tells whether it has started. Time comes
 * from the fixture's step(), either in default frames or in a given length.
 */
#include "engine/anim/Animate.h"

#include <gtest/gtest.h>

#include <string>

#include "AnimationFixture.h"
#include "engine/gfx/Sprite.h"

namespace {

using engine::Animate;
using engine::Animation;
using engine::Sprite;

class AnimateTest : public AnimationFixture {
protected:
    // The base class goes first, because it fills the cache that frame() reads.
    void SetUp() override {
        AnimationFixture::SetUp();
        sprite = Sprite::createWithSpriteFrame(frame(3));
        scene()->addChild(sprite);
    }

    // Four frames of 0.1 s, played twice: 0.8 s.
    Animate* twoPasses() {
        return Animate::create(Animation::create({frame(0), frame(1), frame(2), frame(3)}, 0.1f, 2));
    }

    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, SwitchesFramesAtMultiplesOfTheDelayAcrossLoops) {
    Animate* animate = twoPasses();
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite->runAction(animate);
    struct Check {
        int frames;  // 1/60 s frames stepped so far
        const char* shown;
    };
    // An image lasts 0.1 s, or 6 frames, so after n frames image (n / 6) % 4 shows: 23 gives 3, 24
    // begins the second pass with 0, and 42 gives 7 % 4 = 3. The counts are totals and must not
    // decrease, since stepped carries over from one check to the next.
    const Check checks[] = {{1, "a0.png"},  {5, "a0.png"},  {6, "a1.png"},  {11, "a1.png"}, {12, "a2.png"},
                            {23, "a3.png"}, {24, "a0.png"}, {29, "a0.png"}, {30, "a1.png"}, {42, "a3.png"}};
    int stepped = 0;
    for (const Check& check : checks) {
        for (; stepped < check.frames; ++stepped) step();
        EXPECT_EQ(sprite->getDisplayName(), check.shown) << "after " << check.frames << " frames";
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // Ended (one frame of slack for the summed steps): the last frame stays.
    for (; stepped < 49; ++stepped) step();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getDisplayName(), "a3.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(frame(3)));
}

TEST_F(AnimateTest, ALargeStepLandsOnTheFrameOfThatTime) {
    sprite->runAction(twoPasses());
    // 0.25 s falls in the third 0.1 s slot, image 2. The next step makes it 0.75 s, slot 7 counted
    // from 0, and 7 % 4 = 3.
    step(0.25f, 0.25f);
    EXPECT_EQ(sprite->getDisplayName(), "a2.png");
    step(0.5f, 0.5f);
    EXPECT_EQ(sprite->getDisplayName(), "a3.png");
}

TEST_F(AnimateTest, WaitsWhileTheSpriteIsOffTheRunningScene) {
    Sprite* waiting = Sprite::createWithSpriteFrame(frame(3));
    // Keeps the sprite alive across the step below, until the scene owns it.
    waiting->retain();
    waiting->runAction(twoPasses());
    step(0.5f);
    EXPECT_EQ(waiting->getDisplayName(), "a3.png");
    scene()->addChild(waiting);
    waiting->release();
    // If the 0.5 s spent off the scene had counted, the sprite would now show "a1.png", as 5 % 4 =
    // 1.
    step(1.0f / 60);
    EXPECT_EQ(waiting->getDisplayName(), "a0.png");
}

TEST_F(AnimateTest, CloneAndEmptyAnimations) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    Animate* animate = twoPasses();
    Animate* copy = animate->clone();
    // The clone refers to the same animation object and doesn't copy it.
    EXPECT_EQ(copy->getAnimation(), animate->getAnimation());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.8f);
    // No frames: it only takes its time.
    Animation* empty = Animation::create();
    empty->setDelayPerUnit(0.1f);
    sprite->runAction(Animate::create(empty));
    step();
    EXPECT_EQ(sprite->getDisplayName(), "a3.png");
}

}  // namespace
