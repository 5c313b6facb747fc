// MenuScreenFixture: a running director with the shipped assets for the screens that run without
// input, and a way to show one of them as the running scene.
#pragma once

#include <gtest/gtest.h>

#include "app/SceneWithLayer.h"
#include "engine/io/FileUtils.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/StandInScene.h"

class MenuScreenFixture : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        DirectorFixture::SetUp();
    }

    // Replaces the running scene with the screen's own scene and returns its layer. The screen
    // enters at the end of that frame, so its clock starts with the next one.
    template <typename Screen>
    Screen* show() {
        engine::Scene* screen = Screen::scene();
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        director().replaceScene(screen);
        step();
        return dynamic_cast<Screen*>(screen->getChildByTag(kScreenLayerTag));
    }
    int runningSceneTag() { return director().getRunningScene()->getTag(); }
};
