// AnimationFixture: a running director plus four 16 x 16 frames "a0.png" .. "a3.png" of one
// 64 x 16 sheet in the sprite-frame cache.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture2D.h"
#include "tests/support/DirectorFixture.h"

class AnimationFixture : public testing_support::DirectorFixture {
protected:
    // An override has to call this before using frame(), which looks in the cache filled here.
    void SetUp() override {
        DirectorFixture::SetUp();
        // Four bytes a pixel, all 255, so the frames look alike and differ by name and rectangle.
        engine::Texture2D* sheet =
            engine::Texture2D::createWithPixels(64, 16, std::vector<uint8_t>(64 * 16 * 4, 255));
        // Frame i begins at x = 16 * i: "a2.png" covers 32 to 48.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "a" + std::to_string(i) + ".png";
            engine::SpriteFrameCache::shared().addSpriteFrame(
                engine::SpriteFrame::create(sheet, engine::Rect(16.0f * i, 0, 16, 16), name), name);
        }
    }

    // Expects i from 0 to 3, the frames added above.
    static engine::SpriteFrame* frame(int i) {
        return engine::SpriteFrameCache::shared().getSpriteFrameByName("a" + std::to_string(i) + ".png");
    }
};
