/*
 * Saves screenshots of seven transition kinds from one picture to another, each at about 0.3 and
 * 0.6 of its progress, 14 images in all.
 */
#include <gtest/gtest.h>
#include "engine/core/Layer.h"
#include "engine/core/TransitionScene.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/FileUtils.h"
#include "tests/support/PixelFixture.h"
namespace engine {
class TmpLook : public testing_support::PixelFixture {};
Scene* pic(const char* f) {
    Scene* s = Scene::create();
    Sprite* sp = Sprite::create(f);
    sp->setAnchorPoint({0,0});
    sp->setScale(160.0f / sp->getContentSize().width);
    s->addChild(sp);
    return s;
}
TEST_F(TmpLook, Shots) {
    FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
    for (int k = 0; k < 7; ++k) for (float p : {0.3f, 0.6f}) {
        // The first picture runs for a step before the transition replaces it, so that the
        // transition has a scene to leave.
        director().replaceScene(pic("title_bg.jpg")); step();
        auto* t = TransitionScene::create(static_cast<TransitionKind>(k), 1.0f, pic("tutorial_bg.jpg"));
        director().replaceScene(t); step();
        while (t->progress() < p) step();
        std::string e;
        renderer().saveScreenshot(scene(), "/tmp/shots/t" + std::to_string(k) + "_" + std::to_string(int(p*10)) + ".png", e);
    }
}
}
