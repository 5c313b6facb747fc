// The software renderer reports the GL renderer's figures for the same frames: draw calls as runs
// of one texture and program, quads, textures bound and the share drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/gl/GlView.h"
#include "engine/gfx/soft/MemorySurface.h"
#include "engine/gfx/soft/SoftwareView.h"
#include "engine/platform/egl/OffscreenSurface.h"
#include "tests/support/PixelFixture.h"

namespace engine {
namespace {

// The surfaces, the design resolution and the captures share this size, so both renderers are
// given the same geometry to count.
constexpr int kWidth = 160;
constexpr int kHeight = 100;

// A layer, then three sprites of one texture and three taking turns over two, and the
// frames: the first, an unchanged one, one sprite moved, one faded, and a capture.
std::vector<FrameStats> figuresOf(View& view, Renderer& renderer,
                                  const std::function<void(Scene*)>& capture) {
    // The director and the current view are shared by the whole process, so one run must be taken
    // down at the end of this function before the next view is installed.
    Director& director = Director::shared();
    View::setCurrent(&view);
    director.setView(&view);
    director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FixedHeight);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create({20, 40, 60, 255}));
    Texture2D* textures[2] = {testing_support::solid(16, 16, {255, 0, 0, 200}),
                              testing_support::solid(8, 8, {0, 255, 0, 255})};
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 6; ++i) {
        // The index runs 0, 0, 0, 1, 0, 1 for i from 0 to 5. Three sprites in a row can therefore
        // share a draw call, while each of the last three needs one of its own.
        Sprite* sprite = Sprite::createWithTexture(textures[i < 2 ? 0 : i % 2]);
        sprite->setPosition(20.0f + 22 * i, 30.0f + 8 * i);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    std::vector<FrameStats> figures;
    // Each change is made just before its frame is drawn. The first two are empty on purpose:
    // frame 0 draws everything and frame 1 finds nothing changed.
    const std::function<void()> frames[] = {
        [] {},
        [] {},
        [&] { sprites[1]->setPosition(70, 70); },
        [&] { sprites[4]->setOpacity(90); },
    };
    for (const auto& change : frames) {
        change();
        renderer.drawFrame(scene.get());
        figures.push_back(renderer.getFrameStats());
    }
    capture(scene.get());
    figures.push_back(renderer.getFrameStats());
    // The director lets go of the view here, while the caller's view still exists; it is destroyed
    // only after this function returns.
    director.reset();
    director.setView(nullptr);
    View::setCurrent(nullptr);
    return figures;
}

TEST(FrameStatsParity, TheSoftwareRendererCountsAsTheGlRendererDoes) {
    std::string error;
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(kWidth, kHeight, error);
    if (!surface) GTEST_SKIP() << "no EGL context can be made here: " << error;
    std::vector<FrameStats> gl;
    {
        auto renderer = std::make_unique<GlRenderer>(std::move(surface));
        // The reference is taken before the pointer moves into the view. Moving a unique_ptr
        // leaves the object where it is, so the reference stays good for as long as the view owns
        // the renderer.
        GlRenderer& drawn = *renderer;
        GlView view(std::move(renderer));
        gl = figuresOf(view, drawn,
                       [&](Scene* scene) { RefPtr<Texture2D> p(drawn.capture(scene, kWidth, kHeight)); });
    }
    auto renderer = std::make_unique<SoftwareRenderer>(std::make_unique<MemorySurface>(kWidth, kHeight));
    SoftwareRenderer& drawn = *renderer;
    SoftwareView view(std::move(renderer));
    const std::vector<FrameStats> software = figuresOf(
        view, drawn, [&](Scene* scene) { RefPtr<Texture2D> p(drawn.capture(scene, kWidth, kHeight)); });

    // The loop indexes both lists by the GL count, so a difference in length has to end the test
    // here.
    ASSERT_EQ(software.size(), gl.size());
    for (size_t i = 0; i < gl.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(software[i].drawCalls, gl[i].drawCalls);
        EXPECT_EQ(software[i].quads, gl[i].quads);
        EXPECT_EQ(software[i].texturesBound, gl[i].texturesBound);
        EXPECT_FLOAT_EQ(software[i].redrawnShare, gl[i].redrawnShare);
    }
    // Agreement alone would also hold if both renderers counted wrongly in the same way, so two
    // figures are pinned to known values.
    EXPECT_EQ(gl[0].drawCalls, 5u) << "the runs: layer | red red red | green | red | green";
    EXPECT_EQ(gl[1].drawCalls, 0u) << "an unchanged frame draws nothing";
}

}  // namespace
}  // namespace engine
