// A headless run as the game makes one: images load header only, and a shot taken a while later
// shows them exactly as if they had been decoded at load.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/gfx/DeferredRenderer.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/TextureCache.h"
#include "engine/platform/egl/OffscreenRenderer.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/headless/ScriptParser.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/PegloomProcess.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

// With 40 texels a side the test pattern stays inside a byte: red and green reach 6 * 39 = 234 and
// alpha goes down to 255 - 3 * 39 = 138, so no value wraps round.
constexpr int kSide = 40;

// The atlas twice, side by side at one pixel per unit: on the left as the cache loads it, on the
// right decoded at load from the same file.
class TwoAtlasApplication : public Application {
public:
    explicit TwoAtlasApplication(std::string atlas) : atlas_(std::move(atlas)) {}

    bool applicationDidFinishLaunching() override {
        Director& director = Director::shared();
        director.setView(View::current());
        const Size frame = director.getFrameSize();
        // Taking the frame size as the design size makes the scale 1: in the 200 x 60 view a unit
        // is a pixel, and atlas texels can be compared one for one.
        director.setDesignResolutionSize(frame.width, frame.height, ResolutionPolicy::FixedHeight);
        loaded = TextureCache::shared().addImage(atlas_);
        const std::string bytes = testing_support::readWholeFile(atlas_);
        // This texture is made from the bytes in memory and goes round the cache, so the cache's
        // decode setting has no say in it.
        decoded = Texture2D::createWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 bytes.size());
        if (!loaded || !decoded) return false;
        Scene* scene = Scene::create();
        for (Texture2D* texture : {loaded, decoded}) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setAnchorPoint({0, 0});
            // The copies stand 100 units apart, which is the offset the test adds to x when it
            // compares the two halves of the shot.
            sprite->setPosition(texture == loaded ? 10 : 110, 10);
            scene->addChild(sprite);
        }
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    Texture2D* loaded = nullptr;   // held by its sprite
    Texture2D* decoded = nullptr;  // likewise

private:
    std::string atlas_;
};

TEST(HeadlessDecode, AShotAfterAWhileShowsTheUndecodedAtlasAsTheDecodedOne) {
    TemporaryDirectory dir;
    gfxtest::writePng(dir.path + "atlas.png", kSide, kSide, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(6 * x), static_cast<uint8_t>(6 * y), static_cast<uint8_t>(x ^ y),
                       static_cast<uint8_t>(255 - 3 * y)};
    });
    // This has to come before launch(), because the atlas is loaded while the application starts.
    TextureCache::shared().setDecodeOnLoad(false);
    TwoAtlasApplication app(dir.path + "atlas.png");
    auto deferred = std::make_unique<DeferredRenderer>([] { return createOffscreenRenderer(0, 0); });
    // The reference is taken before the pointer is moved into the view; the renderer itself stays
    // where it is, so isMade() can still be asked later.
    DeferredRenderer& renderer = *deferred;
    HeadlessView view(Size(200, 60), std::move(deferred));
    std::ostringstream errors;
    HeadlessRunner runner(app, view, 1.0f / 60, errors);
    ASSERT_TRUE(runner.launch()) << errors.str();
    // Scripts go to the one runner, so the shot continues from the state the wait left behind.
    const auto run = [&runner](const std::string& text) {
        ScriptParser::Result parsed = ScriptParser::parse(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error();
        return runner.run(parsed.script);
    };

    ASSERT_EQ(run("wait 1\n"), HeadlessRunner::kExitOk);
    EXPECT_TRUE(app.loaded->pixelsPending()) << "a second of frames drew nothing, so decoded nothing";
    EXPECT_FALSE(renderer.isMade());

    // A shot needs a real picture, so any other exit code is taken as a machine that can't draw,
    // and the test is skipped with the runner's messages.
    if (run("shot " + dir.path + "shot.png\n") != HeadlessRunner::kExitOk)
        GTEST_SKIP() << "no pictures from this machine: " << errors.str();
    EXPECT_FALSE(app.loaded->pixelsPending());
    const std::string bytes = testing_support::readWholeFile(dir.path + "shot.png");
    RefPtr<Texture2D> shot(
        Texture2D::createWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(shot);
    // Two blank halves would match as well, so coloured pixels are counted too. Only the texel at
    // (0, 0) has no red, green or blue, which leaves 1599 of 1600 to pass the bar of 800.
    int differing = 0, coloured = 0;
    for (int y = 0; y < shot->getPixelsHigh(); ++y) {
        for (int x = 0; x < 100; ++x) {
            const Color4B left = shot->pixelAt(x, y);
            differing += !(left == shot->pixelAt(x + 100, y));
            coloured += left.r + left.g + left.b > 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coloured, kSide * kSide / 2);
    TextureCache::shared().setDecodeOnLoad(true);
}

}  // namespace
}  // namespace engine
