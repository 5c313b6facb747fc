// PopupFixture: a running director with the shipped assets, and the pieces popup tests put under
// a popup: a touch catcher and a button that count what reaches them.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TouchCatcher.h"

namespace popup_testing {

using testing_support::TouchCatcher;

class PopupFixture : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        DirectorFixture::SetUp();
    }

    // A catcher over the whole screen and a 200 x 200 button around the window centre, both
    // registered before any popup, as the board's are.
    void putBoardUnderneath() {
        catcher = TouchCatcher::create();
        scene()->addChild(catcher);
        auto* image = engine::Sprite::create();
        image->setTextureRect({0, 0, 200, 200});
        button = engine::MenuItemSprite::create(image, nullptr, this, &PopupFixture::onButton);
        scene()->addChild(engine::Menu::create({button}));
    }
    void onButton(engine::Ref*) { ++buttonPresses; }

    TouchCatcher* catcher = nullptr;
    engine::MenuItemSprite* button = nullptr;
    int buttonPresses = 0;
};

}  // namespace popup_testing
