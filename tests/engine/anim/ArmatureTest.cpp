/*
 * Checks skeletal animation from end to end: an armature description and its sprite atlas are
 * written to a temporary directory, registered with the shared data manager, turned into live
 * bones and stepped through time. Most playback tests go through the `robot()` helper, which
 * registers, creates and attaches the armature to the running scene, and then read bone properties
 * after a known number of seconds. At 10 frames a second, 0.1 s is one animation frame, and the
 * expected values follow from that. The last tests turn to registration itself, with rejected
 * files and with data replaced under a name already in use.
 */
#include "engine/anim/Armature.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/ArmatureDataManager.h"
#include "engine/gfx/Sprite.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::Armature;
using engine::ArmatureAnimation;
using engine::ArmatureDataManager;
using engine::Bone;

// The two frames lie side by side in the 32 by 16 image that `SetUp` writes: the body covers x 0
// to 16 and the arm x 16 to 32. Both rectangles have to stay within that image if either is
// changed.
const char* const kAtlas =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>texture</key><string>atlas.png</string><key>frames</key><dict>"
    "<key>body.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>16</integer><key>h</key><integer>16</integer></dict>"
    "<key>arm.png</key><dict><key>x</key><integer>16</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>16</integer><key>h</key><integer>8</integer></dict>"
    "</dict></dict></plist>";

// Ten frames a second. "wave" turns the arm from 0 to 90 degrees over one second; "fade" holds
// the body's pose, then fades it, and stretches the arm.
const char* const kRobot = R"({
  "frameRate": 10,
  "armatures": [{
    "name": "robot",
    "bones": [
      { "name": "body", "frame": "body.png", "x": 5, "y": 6, "z": 1 },
      { "name": "arm", "parent": "body", "frame": "arm.png", "x": 10, "rotation": 0, "anchorX": 0 },
      { "name": "pivot", "parent": "body", "scaleX": 2 }
    ],
    "animations": [
      { "name": "wave", "duration": 10, "loop": true, "easing": "quadIn",
        "tracks": { "arm": [ { "frame": 0, "rotation": 0, "easing": "linear" }, { "frame": 10, "rotation": 90 } ] } },
      { "name": "fade", "duration": 10, "durationTo": 5,
        "tracks": {
          "body": [ { "frame": 2, "x": 0, "tween": false }, { "frame": 6, "x": 100, "opacity": 0 } ],
          "arm": [ { "frame": 0, "scaleX": 1 }, { "frame": 10, "scaleX": 3 } ] } }
    ]
  }]
})";

// Writes the same good atlas and robot file for every test but registers nothing, so a test can
// choose what to register and when. The files live in `dir`, so they are there as long as the
// fixture is.
class ArmatureTest : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        gfxtest::writeSolidPng(dir.path + "atlas.png", 32, 16, {255, 255, 255, 255});
        gfxtest::writeText(dir.path + "atlas.plist", kAtlas);
        gfxtest::writeText(dir.path + "robot.json", kRobot);
    }

    // Pairs the named JSON file with the good atlas, so a failure here points to the JSON alone.
    // The path is taken relative to the temporary directory.
    bool registerFile(const std::string& json) {
        return ArmatureDataManager::shared().addArmatureFile(dir.path + json, dir.path + "atlas.png",
                                                             dir.path + "atlas.plist");
    }

    // A registered robot in the running scene.
    Armature* robot() {
        // A fatal ASSERT needs a function returning void, so this helper can only record a failure
        // and carry on.
        EXPECT_TRUE(registerFile("robot.json"));
        Armature* armature = Armature::create("robot");
        scene()->addChild(armature);
        return armature;
    }

    // Gives the bone's own rotation, relative to its parent. The armature must have a bone called
    // "arm", because the result of the lookup is used unchecked.
    float armRotation(Armature* armature) { return armature->getBone("arm")->getRotation(); }

    TemporaryDirectory dir;
};

TEST_F(ArmatureTest, BuildsItsBonesInTheirRestPose) {
    Armature* armature = robot();
    ASSERT_NE(armature, nullptr);
    Bone* body = armature->getBone("body");
    Bone* arm = armature->getBone("arm");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getParent(), armature);
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(body->getZOrder(), 1);
    EXPECT_EQ(body->getPosition(), engine::Vec2(5, 6));
    // Positions are relative to the parent bone: the arm stays at (10, 0) rather than (15, 6), and
    // the y left out of the file comes out as 0.
    EXPECT_EQ(arm->getPosition(), engine::Vec2(10, 0));
    EXPECT_EQ(armature->getBone("pivot")->getScaleX(), 2);
    // The pivot names no frame in the file, so it is a bone with a transform but no image.
    EXPECT_EQ(armature->getBone("pivot")->getDisplay(), nullptr);
    ASSERT_NE(arm->getDisplay(), nullptr);
    EXPECT_EQ(arm->getDisplay()->getDisplayName(), "arm.png");
    // The anchor belongs to the bone's image, not to the bone. The file sets only anchorX, and the
    // missing anchorY is expected to be the middle, 0.5.
    EXPECT_EQ(arm->getDisplay()->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(armature->getAnimation()->getAnimationCount(), 2u);
    EXPECT_EQ(armature->getBone("leg"), nullptr);

    LogCapture log;
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ArmatureTest, PlaysWithTheFileSettingsAndLoops) {
    Armature* armature = robot();
    ArmatureAnimation* animation = armature->getAnimation();
    animation->playByIndex(0);
    EXPECT_FLOAT_EQ(armRotation(armature), 0);
    // Half a second is frame 5 of 10, so a linear turn gives 45 degrees, where quadIn would give
    // 22.5.
    step(0.5f);
    // The keyframe's own linear easing wins over the animation's quadIn.
    EXPECT_NEAR(armRotation(armature), 45, 0.01);
    // The total is now 1.5 s, or frame 15, which wraps round to frame 5 and the same 45 degrees.
    step(1.0f);
    EXPECT_NEAR(armRotation(armature), 45, 0.01);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(animation->getCurrentFrame(), 5, 0.01);
}

TEST_F(ArmatureTest, PlayArgumentsOverrideTheFile) {
    Armature* armature = robot();
    ArmatureAnimation* animation = armature->getAnimation();
    // Two seconds a pass, once, quadIn.
    animation->playByIndex(0, 0, 20, 0, static_cast<int>(engine::TweenEasing::QuadIn));
    // One second is half of the 20-frame pass, and quadIn squares it: 0.5 * 0.5 * 90 = 22.5
    // degrees. An easing passed as an argument therefore beats the keyframe's own linear one,
    // which would give 45.
    step(1.0f);
    EXPECT_NEAR(armRotation(armature), 90 * 0.25, 0.01);
    // This reaches 2.5 s, beyond the 2 s pass. Without looping, the arm stays in its last pose
    // instead of wrapping.
    step(1.5f);
    EXPECT_FLOAT_EQ(armRotation(armature), 90);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_TRUE(animation->isComplete());
    // Out of range: nothing changes and one line says why.
    LogCapture log;
    // The robot has two animations, so 2 is the first index out of range. The current index must
    // still be 0 afterwards.
    animation->playByIndex(2);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(animation->getCurrentIndex(), 0);
}

TEST_F(ArmatureTest, PingPongPlaysBackAndForth) {
    Armature* armature = robot();
    ArmatureAnimation* animation = armature->getAnimation();
    animation->setLoopType(ArmatureAnimation::LoopType::PingPong);
    // With these arguments the run behaves as the file says: ten frames a pass, looping, with the
    // keyframe's linear easing.
    animation->playByIndex(0, -1, -1, -1, 10000);
    // Frame 12 is two frames into the way back, so it shows frame 8, or 72 degrees.
    step(1.2f);
    EXPECT_NEAR(armRotation(armature), 72, 0.01);
    // Frame 18 folds back to frame 2, or 18 degrees.
    step(0.6f);
    EXPECT_NEAR(armRotation(armature), 18, 0.01);
    // Frame 22 is two frames into the next forward pass. The angle is again 18 degrees, now on the
    // way up.
    step(0.4f);
    EXPECT_NEAR(armRotation(armature), 18, 0.01);
}

TEST_F(ArmatureTest, BlendsInHoldsUntweenedKeyframesAndKeepsUntrackedBonesAtRest) {
    Armature* armature = robot();
    ArmatureAnimation* animation = armature->getAnimation();
    Bone* body = armature->getBone("body");
    animation->playByIndex(1);
    // Half a second of blending from the rest pose (x 5) into frame 0, which shows the first
    // keyframe's pose (x 0) since it comes before that keyframe.
    step(0.3f);
    // The blend lasts 5 frames, or 0.5 s, so 0.3 s is 60 percent of the way from 5 to 0, which
    // gives 2. The current frame stays at 0 until the blend is over.
    EXPECT_NEAR(body->getPositionX(), 2, 0.01);
    EXPECT_EQ(animation->getCurrentFrame(), 0);
    // The first 0.2 s ends the blend and the other 0.4 s plays four frames.
    step(0.2f + 0.4f);
    // Frame 4: the untweened keyframe at frame 2 holds until frame 6.
    EXPECT_NEAR(body->getPositionX(), 0, 0.01);
    EXPECT_EQ(body->getOpacity(), 255);
    // Frame 7 lies past the last keyframe at 6, so the body has its values in full: x 100 and
    // opacity 0.
    step(0.3f);
    EXPECT_NEAR(body->getPositionX(), 100, 0.01);
    EXPECT_EQ(body->getOpacity(), 0);
    // The body passes its opacity on to its image and child bones.
    EXPECT_EQ(armature->getBone("arm")->getDisplay()->getDisplayedOpacity(), 0);
    // No track in "fade" names the pivot, so it keeps the scale from its rest pose.
    EXPECT_EQ(armature->getBone("pivot")->getScaleX(), 2);
}

TEST_F(ArmatureTest, StepsOnlyWhileRunning) {
    ASSERT_TRUE(registerFile("robot.json"));
    Armature* armature = Armature::create("robot");
    // The armature has no parent yet, so this reference keeps it alive through the step below. It
    // is given back once the scene holds the armature.
    armature->retain();
    armature->getAnimation()->playByIndex(0);
    step(0.5f);
    EXPECT_FLOAT_EQ(armRotation(armature), 0);
    scene()->addChild(armature);
    armature->release();
    // Playback starts from frame 0 here. Had the earlier half second counted, the arm would have
    // gone through a whole pass instead of reaching 45 degrees.
    step(0.5f);
    EXPECT_NEAR(armRotation(armature), 45, 0.01);
}

TEST_F(ArmatureTest, ABrokenFileAddsNoArmaturesAndLogsOneLine) {
    auto armature = [](const std::string& body) {
        return std::string(R"({"armatures": [{"name": "bad", )") + body + "}]}";
    };
    // A valid bone, so that the cases built on it fail because of their animation.
    const std::string bone = R"("bones": [{"name": "b", "frame": "body.png"}])";
    // The cases go from malformed JSON to broken rules between entries, such as a child listed
    // before its parent, a keyframe at frame 6 of a 5-frame animation, or two keyframes at frame
    // 2. In the last one the first armature is well formed and only the second is bad, and the
    // whole file must still be refused.
    const std::string cases[] = {
        "{",
        "[]",
        R"({"armatures": []})",
        R"({"frameRate": 0, "armatures": [{"name": "bad", "bones": [{"name": "b"}]}]})",
        armature(R"("bones": [])"),
        armature(R"("bones": [{"frame": "body.png"}])"),
        armature(R"("bones": [{"name": "b"}, {"name": "b"}])"),
        armature(R"("bones": [{"name": "c", "parent": "d"}, {"name": "d"}])"),
        armature(R"("bones": [{"name": "b", "frame": "leg.png"}])"),
        armature(R"("bones": [{"name": "b", "opacity": 300}])"),
        armature(R"("bones": [{"name": "b", "x": "1"}])"),
        armature(bone + R"(, "animations": [{"name": "a"}])"),
        armature(bone + R"(, "animations": [{"name": "a", "duration": 5, "tracks": {"c": [{"frame": 0}]}}])"),
        armature(bone + R"(, "animations": [{"name": "a", "duration": 5, "tracks": {"b": []}}])"),
        armature(bone + R"(, "animations": [{"name": "a", "duration": 5, "tracks": {"b": [{"frame": 6}]}}])"),
        armature(bone + R"(, "animations": [{"name": "a", "duration": 5,
            "tracks": {"b": [{"frame": 2}, {"frame": 2}]}}])"),
        armature(bone + R"(, "animations": [{"name": "a", "duration": 5, "easing": "bounce"}])"),
        R"({"armatures": [{"name": "robot", "bones": [{"name": "b"}]}, {"name": "x", "bones": {}}]})",
    };
    // Later counts are compared with this one instead of zero, so the check holds whatever the
    // shared manager already contains.
    const size_t before = ArmatureDataManager::shared().armatureCount();
    for (const std::string& json : cases) {
        gfxtest::writeText(dir.path + "bad.json", json);
        // A new capture for each case makes the count of one line apply to that case alone.
        LogCapture log;
        EXPECT_FALSE(registerFile("bad.json")) << json;
        EXPECT_EQ(log.lines.size(), 1u) << json;
        EXPECT_EQ(ArmatureDataManager::shared().armatureCount(), before) << json;
    }
    LogCapture log;
    EXPECT_FALSE(registerFile("missing.json"));
    // The JSON and the plist are good here, and only the texture is missing. Together with the
    // missing JSON file above, that makes two failures and two lines.
    EXPECT_FALSE(ArmatureDataManager::shared().addArmatureFile(dir.path + "robot.json", dir.path + "none.png",
                                                               dir.path + "atlas.plist"));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(ArmatureDataManager::shared().armatureCount(), before);
}

TEST_F(ArmatureTest, ReRegisteringReplacesTheDataButLeavesLiveArmaturesIntact) {
    Armature* first = robot();
    first->getAnimation()->playByIndex(0);
    gfxtest::writeText(dir.path + "other.json",
                       R"({"armatures": [{"name": "robot", "bones": [{"name": "solo"}]}]})");
    ASSERT_TRUE(registerFile("other.json"));
    Armature* second = Armature::create("robot");
    EXPECT_NE(second->getBone("solo"), nullptr);
    // The first armature is stepped after its data was replaced by a robot without an arm. It must
    // go on playing the old keyframes, so what it reads has to outlive the replacement. The second
    // armature was never added to the scene.
    step(0.5f);
    EXPECT_NEAR(armRotation(first), 45, 0.01);
}

}  // namespace
