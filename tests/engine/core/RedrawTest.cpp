// When the director draws: once after a change to the running scene's picture, never for a frame
// that would look like the last one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionMove.h"
#include "engine/anim/Animate.h"
#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/RenderTexture.h"
#include "engine/gfx/ShaderCache.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/StandardShaders.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/CountingRenderer.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

engine::Texture2D* texture(int side) {
    // Four bytes a pixel, all 255, so opaque white. A side of 8 takes 8 * 8 * 4 = 256 bytes.
    return engine::Texture2D::createWithPixels(side, side, std::vector<uint8_t>(side * side * 4, 255));
}

// What the changes act on: a node with a child and a sibling, a sprite, two labels, all in the
// running scene.
struct Stage {
    // Plain pointers: the tree holds the nodes. A test that removes one and goes on using it needs
    // a reference of its own.
    Node* node = nullptr;
    Node* child = nullptr;
    Node* sibling = nullptr;
    engine::Sprite* sprite = nullptr;
    engine::LabelTTF* label = nullptr;
    engine::LabelAtlas* digits = nullptr;
};

// In these tests frames() is the number of frames drawn so far, and framesOver(n) runs n ticks and
// returns how many of them drew.
class RedrawTest : public testing_support::RedrawFixture {
protected:
    void SetUp() override {
        RedrawFixture::SetUp();
        gfxtest::requireFont(gfxtest::kLatinFont);
        stage_.node = Node::create();
        stage_.child = Node::create();
        stage_.sibling = Node::create();
        stage_.node->addChild(stage_.child);
        // Shows only a quarter of the 8 by 8 texture, which leaves other rectangles for the sprite
        // to switch to.
        stage_.sprite = engine::Sprite::createWithTexture(texture(8), Rect(0, 0, 4, 4));
        stage_.label = engine::LabelTTF::create("00:01", gfxtest::kLatinFont, 20);
        // The cells are 2 by 2 and start at '0', so the 8-wide texture has room for the "02" that
        // a later change sets.
        stage_.digits = engine::createAutoreleased<engine::LabelAtlas>("01", texture(8), 2, 2, '0');
        // The child is not in this list because it already hangs below node.
        for (Node* node :
             std::vector<Node*>{stage_.node, stage_.sibling, stage_.sprite, stage_.label, stage_.digits})
            scene()->addChild(node);
        // Uses up the first draw, so what a test counts afterwards comes from its own changes.
        framesOver(1);
    }

    Stage stage_;
};

TEST_F(RedrawTest, AStillSceneIsDrawnOnceAndThenNotAgain) {
    EXPECT_EQ(frames(), 1);
    EXPECT_EQ(framesOver(30), 0);
    // One tick from SetUp and 30 from the line above.
    EXPECT_EQ(director().getFrameCount(), 31u) << "the frames still run; only drawing stops";
}

TEST_F(RedrawTest, DrawingBetweenFramesAlwaysDrawsAndCountsAsTheLastFrame) {
    // Nothing has changed since SetUp, yet the call draws: asked for directly, it does not check
    // whether a frame is needed.
    director().drawScene();
    EXPECT_EQ(frames(), 2);
    stage_.node->setPositionX(5);
    director().drawScene();
    EXPECT_EQ(framesOver(3), 0) << "the change was drawn already";
}

TEST_F(RedrawTest, ALostScreenIsDrawnOnceMoreAndTheRendererIsTold) {
    director().setScreenLost();
    // The renderer hears of the loss at once, before the next tick draws the replacement frame.
    EXPECT_EQ(counting_.renderer.screensLost, 1);
    EXPECT_EQ(framesOver(3), 1);
    director().stopAnimation();
    director().startAnimation();  // back from the background: the screen may be gone
    EXPECT_EQ(counting_.renderer.screensLost, 2);
    EXPECT_EQ(framesOver(3), 1);
}

TEST_F(RedrawTest, DrawingEveryFrameIsADebugSetting) {
    director().setDrawEveryFrame(true);
    // Nothing changes in these ticks, so the setting alone accounts for the five frames.
    EXPECT_EQ(framesOver(5), 5);
    director().setDrawEveryFrame(false);
    EXPECT_EQ(framesOver(5), 0);
}

struct Change {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    std::function<void(Stage&)> apply;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Change. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class EachChange : public RedrawTest, public testing::WithParamInterface<Change> {};

TEST_P(EachChange, DrawsExactlyOneMoreFrame) {
    GetParam().apply(stage_);
    // Fails both ways: 0 means the change went unnoticed, and more than 1 that the request to draw
    // was not cleared after the first frame.
    EXPECT_EQ(framesOver(5), 1);
}

// Made for the case that puts a program into the cache as "other". No node is told to use it
// there, so the cache itself has to ask for the frame.
engine::ShaderProgram* program() {
    return engine::ShaderProgram::createWithSources(engine::shaders::kPositionTextureColorVertex,
                                                    engine::shaders::kPositionTextureColorFragment);
}

// One change in each entry, run on a fresh stage. The table is built before any test starts, so
// the lambdas capture nothing and reach the shared director or shader cache only when they are
// called. Several entries alter a bare node, which has no picture of its own: a changed property
// is enough, and pixels are not compared.
const Change kChanges[] = {
    {"AddChild", [](Stage& s) { s.child->addChild(Node::create()); }},
    {"RemoveChild", [](Stage& s) { s.node->removeChild(s.child); }},
    {"ReorderChild", [](Stage& s) { s.node->getParent()->reorderChild(s.node, 3); }},
    {"Move", [](Stage& s) { s.child->setPosition(1, 2); }},
    {"Scale", [](Stage& s) { s.child->setScale(2); }},
    {"ScaleY", [](Stage& s) { s.child->setScaleY(0.5f); }},
    {"Rotate", [](Stage& s) { s.child->setRotation(90); }},
    {"Anchor",
     [](Stage& s) {
         s.child->setAnchorPoint({0.5f, 0.5f});
     }},
    {"IgnoreAnchor", [](Stage& s) { s.child->setIgnoreAnchorPointForPosition(true); }},
    {"Resize", [](Stage& s) { s.child->setContentSize(Size(10, 10)); }},
    {"Recolour",
     [](Stage& s) {
         s.child->setColor({255, 0, 0});
     }},
    {"Fade", [](Stage& s) { s.child->setOpacity(128); }},
    {"Hide", [](Stage& s) { s.child->setVisible(false); }},
    {"CascadeOpacity", [](Stage& s) { s.node->setCascadeOpacityEnabled(true); }},
    {"SpriteRectangle", [](Stage& s) { s.sprite->setTextureRect(Rect(4, 4, 4, 4)); }},
    {"SpriteFrame",
     [](Stage& s) {
         // Same texture, but the rectangle starts at (0, 4) instead of (0, 0), so the frame really
         // differs from what is shown.
         s.sprite->setSpriteFrame(engine::SpriteFrame::create(s.sprite->getTexture(), Rect(0, 4, 4, 4)));
     }},
    {"SpriteTexture", [](Stage& s) { s.sprite->setTexture(texture(4)); }},
    {"SpriteFlip", [](Stage& s) { s.sprite->setFlipX(true); }},
    {"SpriteProgram", [](Stage& s) { s.sprite->setShaderProgramName("other"); }},
    {"LabelText", [](Stage& s) { s.label->setString("00:02"); }},
    {"AtlasLabelText", [](Stage& s) { s.digits->setString("02"); }},
    {"TexturePixels",
     [](Stage& s) {
         // The sprite itself stays as it is; the new pixels in its texture alone must lead to a
         // frame.
         s.sprite->getTexture()->fill({0, 0, 0, 255});
     }},
    {"ProgramUniform",
     [](Stage&) {
         // Touches no node at all: a uniform of the shared program changes, and that has to count
         // as a change of the picture.
         engine::ShaderCache::shared()
             .getProgram(engine::ShaderCache::kPositionTextureColor)
             ->setUniformFloat("u_level", 0.5f);
     }},
    {"ProgramReplaced", [](Stage&) { engine::ShaderCache::shared().addProgram(program(), "other"); }},
    {"RenderTextureDrawnInto",
     [](Stage& s) {
         // The target is never added to the scene, yet drawing into it must ask for a frame. The
         // visit has to stand between beginWithClear and end, which direct the drawing into the
         // texture and back.
         engine::RenderTexture* target = engine::RenderTexture::create(4, 4);
         engine::Renderer& renderer = engine::Director::shared().getRenderer();
         target->beginWithClear(renderer, {0, 0, 0, 255});
         s.child->visit(renderer, engine::AffineTransform::identity());
         target->end(renderer);
     }},
    {"SceneReplaced", [](Stage&) { engine::Director::shared().replaceScene(engine::Scene::create()); }},
    {"WindowResized",
     [](Stage&) {
         engine::Director::shared().setDesignResolutionSize(1280, 800, engine::ResolutionPolicy::FixedHeight);
     }},
    {"WindowExposed", [](Stage&) { engine::Director::shared().setNeedsRedraw(); }},
    {"AnimationRestarted",
     [](Stage&) {
         // Two calls, but still only one frame to draw.
         engine::Director::shared().stopAnimation();
         engine::Director::shared().startAnimation();
     }},
};

INSTANTIATE_TEST_SUITE_P(Redraw, EachChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& info) {
                             // Gives names such as
                             // Redraw/EachChange.DrawsExactlyOneMoreFrame/AddChild instead of a
                             // bare index.
                             return std::string(info.param.name);
                         });

// The counterpart of the table above: many of the same setters, but given the value already held.
// A setter that asks for a frame without comparing first fails here.
TEST_F(RedrawTest, SettingWhatIsAlreadyThereDrawsNothing) {
    Node* child = stage_.child;
    child->setPosition(child->getPosition());
    child->setScale(1);
    child->setRotation(0);
    child->setAnchorPoint(child->getAnchorPoint());
    child->setContentSize(child->getContentSize());
    child->setColor(child->getColor());
    child->setOpacity(255);
    child->setVisible(true);
    stage_.sprite->setTextureRect(stage_.sprite->getTextureRect());
    stage_.sprite->setFlipY(false);
    // The same strings as in SetUp; keep the two in step, or these lines become real changes.
    stage_.label->setString("00:01");
    stage_.digits->setString("01");
    EXPECT_EQ(framesOver(5), 0);
}

TEST_F(RedrawTest, ARunningActionDrawsEveryTickUntilItEnds) {
    stage_.child->runAction(engine::MoveBy::create(0.5f, Vec2(100, 0)));
    int ticks = 0;
    // The limit of 100 ends the loop if the action never finishes, and the tick count below then
    // fails.
    while (stage_.child->getNumberOfRunningActions() > 0 && ticks < 100) {
        EXPECT_EQ(framesOver(1), 1) << "tick " << ticks;
        ++ticks;
    }
    // Half a second at 60 ticks a second is 30; one more or less allows for rounding in the summed
    // time.
    EXPECT_NEAR(ticks, 30, 1);
    EXPECT_EQ(framesOver(10), 0);
}

TEST_F(RedrawTest, AFrameAnimationDrawsWhenItsShownFrameChanges) {
    engine::Texture2D* sheet = stage_.sprite->getTexture();
    std::vector<engine::SpriteFrame*> pictures;
    // The sprite starts at (0, 0) and these rectangles lie at y = 4, so even the first picture is
    // a change. Neighbours differ as well, which makes every switch visible.
    for (float x : {0.0f, 4.0f, 0.0f})
        pictures.push_back(engine::SpriteFrame::create(sheet, Rect(x, 4, 4, 4)));
    stage_.sprite->runAction(engine::Animate::create(engine::Animation::create(pictures, 0.25f)));
    // Three pictures of 0.25 seconds last 0.75 seconds, or 45 ticks, of which only the three that
    // switch the picture may draw.
    EXPECT_EQ(framesOver(45), 3) << "three frames shown, each drawn once";
    EXPECT_EQ(framesOver(30), 0);
}

TEST_F(RedrawTest, ATransitionDrawsEveryTickAndTheArrivedSceneOnceMore) {
    engine::Scene* next = engine::Scene::create();
    director().replaceScene(engine::TransitionScene::create(engine::TransitionKind::CrossFade, 0.5f, next));
    int ticks = 0;
    // The director reports the new scene as running only once the transition is over, which ends
    // the loop; the limit guards against one that never ends.
    while (director().getRunningScene() != next && ticks < 100) {
        EXPECT_EQ(framesOver(1), 1) << "tick " << ticks;
        ++ticks;
    }
    // About 30 ticks for the half second, and one for the arrived scene.
    EXPECT_NEAR(ticks, 31, 1);
    EXPECT_EQ(framesOver(10), 0);
}

TEST_F(RedrawTest, ChangesOutsideTheRunningSceneDrawNothing) {
    Node* loose = Node::create();
    loose->addChild(Node::create());
    loose->setPosition(5, 5);

    engine::Scene* waiting = engine::Scene::create();
    // This sprite and the label below belong to a scene the director never runs, so their changes
    // alter nothing on screen.
    engine::Sprite* unseen = engine::Sprite::createWithTexture(texture(4));
    waiting->addChild(unseen);
    unseen->setTextureRect(Rect(0, 0, 2, 2));
    engine::LabelTTF* label = engine::LabelTTF::create("a", gfxtest::kLatinFont, 20);
    waiting->addChild(label);
    label->setString("b");

    // Running (entered by hand) but not the director's scene.
    engine::Scene* aside = engine::Scene::create();
    aside->onEnter();
    aside->addChild(Node::create());
    aside->setScale(2);
    // Matches the onEnter above, so the scene is not left running when the pool lets go of it.
    aside->onExit();

    // Removing draws; what the removed node does afterwards does not.
    engine::RefPtr<Node> keep(stage_.child);
    stage_.node->removeChild(stage_.child, false);
    EXPECT_EQ(framesOver(1), 1);
    stage_.child->setOpacity(10);
    // Would last 0.1 seconds, about 6 ticks, so the 10 ticks below would show its draws if a
    // removed node's action still counted.
    stage_.child->runAction(engine::MoveBy::create(0.1f, Vec2(10, 0)));
    EXPECT_EQ(framesOver(10), 0);
}

}  // namespace
