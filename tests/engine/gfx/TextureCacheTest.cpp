/*
 * Exercises the shared texture cache through its synchronous loads, background loads and
 * prefetches, using small PNGs written to a temporary directory. Tests judge the result by
 * comparing returned pointers with what textureForKey holds, by reading pixels, and by counting
 * log lines. A background load reaches its caller in two steps: the worker does its part, then
 * MainThreadQueue::runPending caches the texture and calls back. The cache and the queue are both
 * process-wide, so the fixture clears them before each test.
 */
#include "engine/gfx/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/gfx/Sprite.h"
#include "tests/engine/gfx/GfxFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace engine {
namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache.removeAllTextures();
        MainThreadQueue::shared().runPending();
        gfxtest::writeSolidPng(dir.path + "red.png", 4, 2, {255, 0, 0, 255});
        gfxtest::writeSolidPng(dir.path + "blue.png", 3, 3, {0, 0, 255, 128});
        // This file exists but holds no image header, so a test can tell a decoding failure from a
        // missing file.
        gfxtest::writeText(dir.path + "broken.png", "not an image at all");
    }

    // What the background loads delivered, in delivery order.
    struct Delivery {
        // Tells a callback that delivered null from one that has not run yet; the texture pointer
        // alone is null in both cases.
        bool arrived = false;
        Texture2D* texture = nullptr;
    };
    // The callback keeps a reference to the delivery, so that object must still be alive when
    // runPending calls it.
    Callback<void(Texture2D*)> into(Delivery& delivery) {
        return [&delivery](Texture2D* texture) {
            delivery.arrived = true;
            delivery.texture = texture;
        };
    }

    TextureCache& cache = TextureCache::shared();
    TemporaryDirectory dir;
};

TEST_F(TextureCacheTest, LoadsOncePerPathAndDecodesPixels) {
    Texture2D* red = cache.addImage(dir.path + "red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 4);
    EXPECT_EQ(red->getPixelsHigh(), 2);
    // (3, 1) is the last texel of the 4 x 2 image, so a wrong row length or a short decode would
    // show here.
    EXPECT_EQ(red->pixelAt(3, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(cache.addImage(dir.path + "red.png"), red);
    EXPECT_EQ(cache.textureForKey(dir.path + "red.png"), red);
    EXPECT_EQ(cache.textureForKey(dir.path + "blue.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingOrUndecodableImageGivesNullAndOneLogLine) {
    for (const char* name : {"absent.png", "broken.png"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name makes the count of one belong to that load alone.
        LogCapture log;
        EXPECT_EQ(cache.addImage(dir.path + name), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
        // A failure leaves no entry behind under the path.
        EXPECT_EQ(cache.textureForKey(dir.path + name), nullptr);
    }
}

TEST_F(TextureCacheTest, BackgroundLoadsCompleteOnlyWhenTheMainThreadRunsPending) {
    Delivery red, blue, broken, absent;
    LogCapture log;
    cache.addImageAsync(dir.path + "red.png", into(red));
    cache.addImageAsync(dir.path + "blue.png", into(blue));
    cache.addImageAsync(dir.path + "broken.png", into(broken));
    cache.addImageAsync(dir.path + "absent.png", into(absent));
    // With the worker finished, the checks below cannot pass merely because decoding is slow: what
    // is still outstanding is the main thread's turn.
    cache.waitForWorker();
    EXPECT_FALSE(red.arrived || blue.arrived || broken.arrived || absent.arrived);
    EXPECT_EQ(cache.textureForKey(dir.path + "red.png"), nullptr) << "cached before its completion ran";

    MainThreadQueue::shared().runPending();
    ASSERT_TRUE(red.arrived && blue.arrived && broken.arrived && absent.arrived);
    ASSERT_NE(red.texture, nullptr);
    EXPECT_EQ(red.texture, cache.textureForKey(dir.path + "red.png"));
    // The colour comes back as it was written, not multiplied by its alpha of 128.
    EXPECT_EQ(blue.texture->pixelAt(0, 0), (Color4B{0, 0, 255, 128}));
    EXPECT_EQ(broken.texture, nullptr);
    EXPECT_EQ(absent.texture, nullptr);
    EXPECT_EQ(log.lines.size(), 2u) << "one line per failed load";
}

TEST_F(TextureCacheTest, CachedTextureStillCompletesLaterOnTheMainThread) {
    Texture2D* red = cache.addImage(dir.path + "red.png");
    Delivery delivery;
    cache.addImageAsync(dir.path + "red.png", into(delivery));
    // Even a texture already in the cache is not delivered from inside addImageAsync, so a caller
    // can finish its own set-up before its callback runs.
    EXPECT_FALSE(delivery.arrived);
    // No waitForWorker comes first: for a cached path the completion must already be queued when
    // addImageAsync returns.
    MainThreadQueue::shared().runPending();
    EXPECT_TRUE(delivery.arrived);
    EXPECT_EQ(delivery.texture, red);
}

TEST_F(TextureCacheTest, LoadFinishedSynchronouslyMeanwhileKeepsOneTexturePerPath) {
    Delivery delivery;
    cache.addImageAsync(dir.path + "red.png", into(delivery));
    cache.waitForWorker();
    // The worker is done but its completion is still queued, so this load fills the cache first.
    // The completion must then hand out this texture and not put a second one in its place.
    Texture2D* loadedNow = cache.addImage(dir.path + "red.png");
    MainThreadQueue::shared().runPending();
    EXPECT_EQ(delivery.texture, loadedNow);
    EXPECT_EQ(cache.textureForKey(dir.path + "red.png"), loadedNow);
}

TEST_F(TextureCacheTest, CancelledCompletionIsNotCalledButTheTextureIsCached) {
    struct Owner {
        int calls = 0;
        void loaded(Texture2D*) { ++calls; }
    } owner, other;
    cache.addImageAsync(dir.path + "red.png", Callback<void(Texture2D*)>(&owner, &Owner::loaded));
    cache.addImageAsync(dir.path + "blue.png", Callback<void(Texture2D*)>(&other, &Owner::loaded));
    // Cancelling goes by the target object given to the Callback. Only the call is dropped; the
    // load goes on and still fills the cache, and other targets keep their calls.
    cache.cancelAsync(&owner);
    cache.waitForWorker();
    MainThreadQueue::shared().runPending();
    EXPECT_EQ(owner.calls, 0);
    EXPECT_EQ(other.calls, 1);
    EXPECT_NE(cache.textureForKey(dir.path + "red.png"), nullptr);
}

TEST_F(TextureCacheTest, RemoveAllTexturesLeavesTexturesThatSpritesHold) {
    RefPtr<Sprite> sprite(Sprite::create(dir.path + "red.png"));
    ASSERT_TRUE(sprite);
    Texture2D* held = sprite->getTexture();
    cache.removeAllTextures();
    EXPECT_EQ(cache.textureForKey(dir.path + "red.png"), nullptr);
    EXPECT_EQ(sprite->getTexture(), held);
    // The cache has given up its own reference, which leaves the count at 1.
    EXPECT_EQ(held->referenceCount(), 1u) << "the sprite's reference is the only one left";
    EXPECT_EQ(held->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    // The held texture is still alive, so its address cannot be reused and differing pointers
    // really mean differing textures.
    EXPECT_NE(cache.addImage(dir.path + "red.png"), held) << "a new load makes a new texture";
}

TEST_F(TextureCacheTest, APrefetchedImageIsTheOneTheNextLoadGives) {
    cache.prefetch(dir.path + "red.png");
    cache.prefetch(dir.path + "red.png");  // once is enough
    Texture2D* red = cache.addImage(dir.path + "red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->pixelAt(3, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(cache.addImage(dir.path + "red.png"), red);

    Delivery blue;
    cache.prefetch(dir.path + "blue.png");
    cache.addImageAsync(dir.path + "blue.png", into(blue));
    EXPECT_FALSE(blue.arrived) << "still delivered on the main thread's turn";
    // There is no waitForWorker here: after a prefetch, running the queue must be enough to
    // deliver the image.
    MainThreadQueue::shared().runPending();
    ASSERT_TRUE(blue.arrived);
    ASSERT_NE(blue.texture, nullptr);
    EXPECT_EQ(blue.texture->getPixelsWide(), 3);
    EXPECT_EQ(cache.textureForKey(dir.path + "blue.png"), blue.texture);
}

TEST_F(TextureCacheTest, APrefetchThatFailsGivesNullAndOneLogLine) {
    for (const char* name : {"absent.png", "broken.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        cache.prefetch(dir.path + name);
        EXPECT_EQ(cache.addImage(dir.path + name), nullptr);
        // The prefetch and the load that picks up its result share one log line; they do not write
        // one each.
        EXPECT_EQ(log.lines.size(), 1u);

        Delivery late;
        // The failure is not remembered: a second round tries again and logs again, which brings
        // this capture to two lines.
        cache.prefetch(dir.path + name);
        cache.addImageAsync(dir.path + name, into(late));
        cache.waitForWorker();  // a missing file is never prefetched: the worker answers
        MainThreadQueue::shared().runPending();
        EXPECT_TRUE(late.arrived);
        EXPECT_EQ(late.texture, nullptr);
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

// Every way the cache loads, each giving the texture of "NAME.png" (nullptr after a failure).
struct LoadPath {
    const char* name;
    Texture2D* (*load)(TextureCache& cache, const std::string& path);
};
// Makes a background load look like a synchronous one. The callback writes to a local variable by
// reference, which works because runPending calls it before this function returns.
Texture2D* deliveredTexture(TextureCache& cache, const std::string& path) {
    Texture2D* delivered = nullptr;
    cache.addImageAsync(path, [&delivered](Texture2D* texture) { delivered = texture; });
    cache.waitForWorker();
    MainThreadQueue::shared().runPending();
    return delivered;
}
// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// LoadPath.
const LoadPath kLoadPaths[] = {
    {"addImage", [](TextureCache& cache, const std::string& path) { return cache.addImage(path); }},
    {"addImageAsync", deliveredTexture},
    {"prefetch then addImage",
     [](TextureCache& cache, const std::string& path) {
         cache.prefetch(path);
         return cache.addImage(path);
     }},
    {"prefetch then addImageAsync",
     [](TextureCache& cache, const std::string& path) {
         cache.prefetch(path);
         return deliveredTexture(cache, path);
     }},
};

TEST_F(TextureCacheTest, EveryLoadDecodesOnTheLoadingThreadUnlessToldNotTo) {
    // Each pixel gets its own colour, so a swapped row or column shows: (5, 3) must be 40 * 5 =
    // 200 and 60 * 3 = 180.
    gfxtest::writePng(dir.path + "grid@2x.png", 6, 4, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), 9, 255};
    });
    for (const bool decode : {true, false}) {
        for (const LoadPath& path : kLoadPaths) {
            SCOPED_TRACE(::testing::Message() << path.name << (decode ? ", decoding" : ", header only"));
            // Without this, every path after the first would find the texture in the cache and
            // load nothing.
            cache.removeAllTextures();
            cache.setDecodeOnLoad(decode);
            Texture2D* grid = path.load(cache, dir.path + "grid@2x.png");
            ASSERT_NE(grid, nullptr);
            // This has to be checked before pixelAt below, which needs the pixels and so must work
            // even when they were left pending.
            EXPECT_EQ(grid->pixelsPending(), !decode);
            // 6 x 4 pixels at the "@2x" density make 3 x 2 units.
            EXPECT_EQ(grid->getContentSize(), Size(3, 2)) << "the density is the name's either way";
            EXPECT_EQ(grid->getPath(), dir.path + "grid@2x.png");
            EXPECT_EQ(grid->pixelAt(5, 3), (Color4B{200, 180, 9, 255}));

            LogCapture log;
            EXPECT_EQ(path.load(cache, dir.path + "broken.png"), nullptr) << "the header is always read";
            EXPECT_EQ(log.lines.size(), 1u);
        }
    }
    // The switch belongs to the shared cache, so it is left on for the tests that follow.
    cache.setDecodeOnLoad(true);
}

}  // namespace
}  // namespace engine
