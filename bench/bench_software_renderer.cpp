// The software renderer drawing a desktop-sized screen (1280 x 800, one pixel per design unit):
// a full-screen background and 150 sprites of 64 x 64 over it, half of them see-through.
// - BM_SoftwareWholeFrame: every frame drawn and presented whole (the debug setting that draws
//   every frame), what a frame costs at worst.
// - BM_SoftwareOneSpriteMoves: one sprite moves each frame, so only its old and new places are
//   drawn again and presented; the figure the partial redraw is for.
// - BM_SoftwareUnchangedFrame: nothing changes: the record is compared and nothing is drawn.
// On a scaled full-screen picture (1638 x 1024 texels, as the greyed board under a popup or the
// menu's title art), each frame resampled from the texels kept of the frame before:
// - BM_SoftwarePictureUnderAMovingSprite: one sprite moves over it (the popup's star, a bubble).
// - BM_SoftwarePictureFading: its opacity changes every frame.
// - BM_SoftwarePictureFadingOverAColour: the same over an opaque colour (the splash's logos over
//   its background).
// - BM_SoftwareStarTurningOverADimmedPicture: a see-through black over the picture and a sprite
//   turning over that (the result popup's star over the greyed board).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gfx/soft/MemorySurface.h"
#include "engine/gfx/soft/SoftwareView.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kSprites = 150;
constexpr int kSide = 64;

engine::Texture2D* disc(uint8_t alpha) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = 2 * x - kSide + 1, dy = 2 * y - kSide + 1;
            const bool inside = dx * dx + dy * dy < kSide * kSide;
            rgba.insert(rgba.end(), {200, 120, 40, static_cast<uint8_t>(inside ? alpha : 0)});
        }
    }
    return engine::Texture2D::createWithPixels(kSide, kSide, std::move(rgba));
}

engine::Texture2D* picture() {
    constexpr int kPictureWidth = 1638, kPictureHeight = 1024;
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                                     static_cast<uint8_t>((x ^ y) * 3), 255});
    }
    return engine::Texture2D::createWithPixels(kPictureWidth, kPictureHeight, std::move(rgba));
}

// The director's view and scenes, made once for the program.
struct Screen {
    Screen() {
        auto software = std::make_unique<engine::SoftwareRenderer>(
            std::make_unique<engine::MemorySurface>(kWidth, kHeight));
        renderer = software.get();
        view = std::make_unique<engine::SoftwareView>(std::move(software));
        engine::Director& director = engine::Director::shared();
        director.setView(view.get());
        director.setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create({30, 90, 110, 255}));
        engine::Texture2D* textures[2] = {disc(255), disc(128)};
        for (int i = 0; i < kSprites; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(textures[i % 2]);
            sprite->setPosition(static_cast<float>(i * 149 % kWidth), static_cast<float>(i * 83 % kHeight));
            scene->addChild(sprite);
            sprites.push_back(sprite);
        }
        pictureScene = engine::Scene::create();
        engine::Texture2D* art = picture();
        backdrop = engine::Sprite::createWithTexture(art);
        backdrop->setScale(static_cast<float>(kWidth) / art->getPixelsWide());
        backdrop->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        pictureScene->addChild(backdrop);
        star = engine::Sprite::createWithTexture(textures[1]);
        pictureScene->addChild(star);
        fadingScene = engine::Scene::create();
        fadingScene->addChild(engine::LayerColor::create({240, 236, 226, 255}));
        logo = engine::Sprite::createWithTexture(art);
        logo->setScale(backdrop->getScale());
        logo->setPosition(backdrop->getPosition());
        fadingScene->addChild(logo);
        popupScene = engine::Scene::create();
        engine::Sprite* board = engine::Sprite::createWithTexture(art);
        board->setScale(backdrop->getScale());
        board->setPosition(backdrop->getPosition());
        popupScene->addChild(board);
        popupScene->addChild(engine::LayerColor::create({0, 0, 0, 150}));
        popupStar = engine::Sprite::createWithTexture(textures[0]);
        popupStar->setScale(3);
        popupStar->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        popupScene->addChild(popupStar);
        renderer->drawFrame(scene.get());
    }

    engine::SoftwareRenderer* renderer = nullptr;
    std::unique_ptr<engine::SoftwareView> view;
    engine::RefPtr<engine::Scene> scene;
    std::vector<engine::Sprite*> sprites;
    engine::RefPtr<engine::Scene> pictureScene;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* star = nullptr;
    engine::RefPtr<engine::Scene> fadingScene, popupScene;
    engine::Sprite* logo = nullptr;
    engine::Sprite* popupStar = nullptr;
};

Screen& screen() {
    static Screen made;
    return made;
}

void BM_SoftwareWholeFrame(benchmark::State& state) {
    Screen& s = screen();
    engine::Director::shared().setDrawEveryFrame(true);
    for (auto _ : state) s.renderer->drawFrame(s.scene.get());
    engine::Director::shared().setDrawEveryFrame(false);
}
BENCHMARK(BM_SoftwareWholeFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareOneSpriteMoves(benchmark::State& state) {
    Screen& s = screen();
    int step = 0;
    for (auto _ : state) {
        s.sprites[7]->setPositionX(static_cast<float>(100 + step++ % 200));
        s.renderer->drawFrame(s.scene.get());
    }
    state.counters["redrawn_share"] = s.renderer->getFrameStats().redrawnShare;
}
BENCHMARK(BM_SoftwareOneSpriteMoves)->Unit(benchmark::kMillisecond);

void BM_SoftwareUnchangedFrame(benchmark::State& state) {
    Screen& s = screen();
    s.renderer->drawFrame(s.scene.get());
    for (auto _ : state) s.renderer->drawFrame(s.scene.get());
}
BENCHMARK(BM_SoftwareUnchangedFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwarePictureUnderAMovingSprite(benchmark::State& state) {
    Screen& s = screen();
    s.backdrop->setOpacity(255);
    int step = 0;
    for (auto _ : state) {
        s.star->setPosition(static_cast<float>(600 + step % 7), static_cast<float>(400 + step % 5));
        s.star->setRotation(static_cast<float>(step++ % 360));
        s.renderer->drawFrame(s.pictureScene.get());
    }
    state.counters["redrawn_share"] = s.renderer->getFrameStats().redrawnShare;
}
BENCHMARK(BM_SoftwarePictureUnderAMovingSprite)->Unit(benchmark::kMillisecond);

// Frames of `scene` with `picture`'s opacity changing every frame.
void fadeFrames(benchmark::State& state, engine::Scene* scene, engine::Sprite* picture) {
    Screen& s = screen();
    int step = 0;
    for (auto _ : state) {
        picture->setOpacity(static_cast<uint8_t>(55 + step++ % 200));
        s.renderer->drawFrame(scene);
    }
}

void BM_SoftwarePictureFading(benchmark::State& state) {
    fadeFrames(state, screen().pictureScene.get(), screen().backdrop);
}
BENCHMARK(BM_SoftwarePictureFading)->Unit(benchmark::kMillisecond);

void BM_SoftwarePictureFadingOverAColour(benchmark::State& state) {
    fadeFrames(state, screen().fadingScene.get(), screen().logo);
}
BENCHMARK(BM_SoftwarePictureFadingOverAColour)->Unit(benchmark::kMillisecond);

void BM_SoftwareStarTurningOverADimmedPicture(benchmark::State& state) {
    Screen& s = screen();
    int step = 0;
    for (auto _ : state) {
        s.popupStar->setRotation(static_cast<float>(step++ % 360));
        s.renderer->drawFrame(s.popupScene.get());
    }
    state.counters["redrawn_share"] = s.renderer->getFrameStats().redrawnShare;
}
BENCHMARK(BM_SoftwareStarTurningOverADimmedPicture)->Unit(benchmark::kMillisecond);

}  // namespace
